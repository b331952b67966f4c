/*
 * Turns the raw bytes of a PE file into its header flags and a flat list of resources, and the
 * bytes of one version resource into a tree of blocks. Both readers go through a bounds-checked
 * view in which a number outside the data reads as zero, so short input tends to fail a signature
 * test or end a loop. Resource addresses are mapped through the section table, which is therefore
 * loaded before the tree is walked. A caller passes a version resource's data from the first
 * reader to the second.
 */
#include "tests/program_resources/pe_resources.h"

#include <algorithm>

namespace {

class Bytes {
public:
    explicit Bytes(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool has(std::size_t offset, std::size_t size) const {
        // The offset is tested first, so the subtraction cannot wrap, as offset + size could.
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint16_t u16(std::size_t offset) const {
        return has(offset, 2) ? std::uint16_t(bytes_[offset] | (bytes_[offset + 1] << 8)) : 0;
    }
    std::uint32_t u32(std::size_t offset) const { return u16(offset) | (std::uint32_t(u16(offset + 2)) << 16); }
    const std::vector<std::uint8_t>& all() const { return bytes_; }

private:
    // Held by reference: the vector must outlive this view.
    const std::vector<std::uint8_t>& bytes_;
};

struct Section {
    std::uint32_t virtual_address, virtual_size, raw_offset, raw_size;
};

}  // namespace

PeFile read_pe_file(const std::vector<std::uint8_t>& file) {
    PeFile result;
    Bytes r(file);
    if (r.u16(0) != 0x5A4D) return result;
    const std::uint32_t pe = r.u32(0x3C);
    if (r.u32(pe) != 0x00004550) return result;
    const std::size_t optional = pe + 24;
    const std::uint16_t magic = r.u16(optional);
    if (magic != 0x10B && magic != 0x20B) return result;
    result.pe32_plus = magic == 0x20B;
    // Offset 70 serves both layouts; they differ in length only further on, hence the two
    // directory offsets below.
    result.dll_characteristics = r.u16(optional + 70);
    const std::size_t directories = optional + (result.pe32_plus ? 112 : 96);
    const std::uint32_t resource_rva = r.u32(directories + 2 * 8);

    std::vector<Section> sections;
    const std::size_t table = optional + r.u16(pe + 20);
    for (std::uint16_t i = 0; i < r.u16(pe + 6); ++i) {
        const std::size_t s = table + i * 40u;
        sections.push_back({r.u32(s + 12), r.u32(s + 8), r.u32(s + 20), r.u32(s + 16)});
    }
    auto to_offset = [&](std::uint32_t rva) -> std::size_t {
        // An RVA of 0x3010 in a section at 0x3000 with raw offset 0x800 gives 0x810. An address in
        // no section gives the file's size, where has() refuses any non-empty range.
        for (const Section& s : sections)
            if (rva >= s.virtual_address && rva < s.virtual_address + std::max(s.virtual_size, s.raw_size))
                return rva - s.virtual_address + s.raw_offset;
        return file.size();
    };

    // Three levels of IMAGE_RESOURCE_DIRECTORY: type, name, language. An
    // entry's offset (from the tree's start) has its top bit set when it
    // leads to a directory; an entry named by text has its name's top bit set.
    const std::size_t root = to_offset(resource_rva);
    // A zero RVA means no resources and still a valid file; a nonzero one must lead to a readable
    // root directory.
    if (resource_rva != 0 && !r.has(root, 16)) return result;
    auto entries = [&](std::size_t directory, auto&& each) {
        const unsigned count = r.u16(directory + 12) + r.u16(directory + 14);
        // The count comes from the file, so the walk also stops at the first entry that would run
        // past its end.
        for (unsigned i = 0; i < count && r.has(directory + 16 + i * 8u, 8); ++i) {
            const std::size_t entry = directory + 16 + i * 8u;
            each(r.u32(entry), r.u32(entry + 4));
        }
    };
    if (resource_rva != 0) {
        entries(root, [&](std::uint32_t type, std::uint32_t type_next) {
            if ((type & 0x80000000u) || !(type_next & 0x80000000u)) return;
            entries(root + (type_next & 0x7FFFFFFFu), [&](std::uint32_t name, std::uint32_t name_next) {
                if ((name & 0x80000000u) || !(name_next & 0x80000000u)) return;
                entries(root + (name_next & 0x7FFFFFFFu), [&](std::uint32_t language, std::uint32_t data_entry) {
                    if (data_entry & 0x80000000u) return;
                    const std::size_t entry = root + data_entry;
                    // The data entry holds an RVA, unlike the tree's own offsets from the root, so
                    // it needs the section mapping.
                    const std::size_t at = to_offset(r.u32(entry));
                    const std::uint32_t size = r.u32(entry + 4);
                    if (!r.has(at, size)) return;
                    result.resources.push_back(
                        {type, name, language, std::vector<std::uint8_t>(file.begin() + at, file.begin() + at + size)});
                });
            });
        });
    }
    result.valid = true;
    return result;
}

namespace {

std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t(3); }

std::u16string text_at(const Bytes& r, std::size_t offset, std::size_t end) {
    std::u16string text;
    for (; offset + 2 <= end && r.u16(offset) != 0; offset += 2) text += char16_t(r.u16(offset));
    return text;
}

// wLength, wValueLength (in characters for a text value), wType (1: text),
// the key, then the value and the children, each on a 4-byte boundary.
VersionBlock read_block(const Bytes& r, std::size_t at, std::size_t limit, int depth) {
    VersionBlock block;
    const std::size_t end = std::min(limit, at + r.u16(at));
    if (!r.has(at, 6) || end <= at + 6 || depth > 4) return block;
    block.text = r.u16(at + 4) == 1;
    block.key = text_at(r, at + 6, end);
    // For VS_VERSION_INFO, 15 characters and a terminator take 32 bytes: 6 + 32 = 38, aligned to
    // 40.
    std::size_t p = align4(at + 6 + 2 * (block.key.size() + 1));
    const std::size_t value_size = r.u16(at + 2) * (block.text ? 2u : 1u);
    if (p + value_size > end) return VersionBlock{};
    block.value.assign(r.all().begin() + p, r.all().begin() + p + value_size);
    if (block.text) block.text_value = text_at(r, p, p + value_size);
    // Children are confined to this block's end. A zero length would not advance p, so it ends the
    // loop.
    for (p = align4(p + value_size); p + 6 < end;) {
        const std::size_t length = r.u16(p);
        if (length == 0) break;
        block.children.push_back(read_block(r, p, end, depth + 1));
        p = align4(p + length);
    }
    return block;
}

}  // namespace

VersionBlock read_version_info(const std::vector<std::uint8_t>& bytes) {
    Bytes r(bytes);
    VersionBlock root = read_block(r, 0, bytes.size(), 0);
    // A block that could not be read has an empty key, so it is turned away here too.
    if (root.key != u"VS_VERSION_INFO") return VersionBlock{};
    return root;
}
