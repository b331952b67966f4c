/*
 * Extracts a PE image's imported functions, grouped by DLL, along with its OS and subsystem
 * versions, from bytes held in memory. Reader makes little-endian reads that give zero or an empty
 * string past the end, so a short file fails a signature test or ends a loop. read_pe_imports goes
 * through the DOS header, PE header, optional header and section table before the imports, because
 * import addresses are RVAs that need the sections to become file offsets.
 */
#include "tests/imports/pe_imports.h"

#include <algorithm>
#include <cctype>
#include <cstring>

namespace {

class Reader {
public:
    explicit Reader(const std::vector<std::uint8_t>& bytes) : bytes_(bytes) {}
    bool has(std::size_t offset, std::size_t size) const {
        // Subtracting from the size, rather than adding to the offset, keeps a huge offset from
        // wrapping round.
        return offset <= bytes_.size() && size <= bytes_.size() - offset;
    }
    std::uint32_t u32(std::size_t offset) const {
        if (!has(offset, 4)) return 0;
        const std::uint8_t* p = &bytes_[offset];
        return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
    }
    std::uint64_t u64(std::size_t offset) const {
        return has(offset, 8) ? u32(offset) | (static_cast<std::uint64_t>(u32(offset + 4)) << 32) : 0;
    }
    std::uint16_t u16(std::size_t offset) const {
        return has(offset, 2) ? static_cast<std::uint16_t>(bytes_[offset] | (bytes_[offset + 1] << 8)) : 0;
    }
    std::string text(std::size_t offset) const {
        std::string out;
        while (offset < bytes_.size() && bytes_[offset] && out.size() < 256) out += static_cast<char>(bytes_[offset++]);
        return out;
    }

private:
    const std::vector<std::uint8_t>& bytes_;
};

struct Section {
    std::uint32_t virtual_address, virtual_size, raw_offset, raw_size;
};

}  // namespace

PeImports read_pe_imports(const std::vector<std::uint8_t>& file) {
    PeImports result;
    Reader r(file);
    if (r.u16(0) != 0x5A4D) return result;
    const std::uint32_t pe = r.u32(0x3C);
    if (r.u32(pe) != 0x00004550) return result;
    const std::uint16_t section_count = r.u16(pe + 6);
    const std::uint16_t optional_size = r.u16(pe + 20);
    const std::size_t optional = pe + 24;
    // PE32 and PE32+ differ in where the data directories start and in the
    // width of an import thunk, whose top bit marks an import by ordinal.
    const std::uint16_t magic = r.u16(optional);
    if (magic != 0x10B && magic != 0x20B) return result;
    result.pe32_plus = magic == 0x20B;
    const std::size_t directories = optional + (result.pe32_plus ? 112 : 96);
    const std::size_t thunk_size = result.pe32_plus ? 8 : 4;
    const std::uint64_t by_ordinal = result.pe32_plus ? 1ull << 63 : 1ull << 31;
    auto thunk_at = [&](std::size_t offset) { return result.pe32_plus ? r.u64(offset) : r.u32(offset); };
    result.os_major = r.u16(optional + 40);
    result.os_minor = r.u16(optional + 42);
    result.subsystem_major = r.u16(optional + 48);
    result.subsystem_minor = r.u16(optional + 50);
    const std::uint32_t import_rva = r.u32(directories + 8);

    std::vector<Section> sections;
    // The section table starts where the optional header ends, and that header's size comes from
    // the file.
    const std::size_t table = optional + optional_size;
    for (std::uint16_t i = 0; i < section_count; ++i) {
        const std::size_t s = table + i * 40u;
        sections.push_back({r.u32(s + 12), r.u32(s + 8), r.u32(s + 20), r.u32(s + 16)});
    }
    auto to_offset = [&](std::uint32_t rva) -> std::size_t {
        for (const Section& s : sections) {
            // The larger size counts, so data past a small virtual size still maps. With a section
            // at 0x2000 and raw data at 0x600, RVA 0x2010 gives 0x610.
            const std::uint32_t size = std::max(s.virtual_size, s.raw_size);
            if (rva >= s.virtual_address && rva < s.virtual_address + size) return rva - s.virtual_address + s.raw_offset;
        }
        // An unmapped RVA becomes the end of the file, where has() fails and text() is empty, so
        // callers need no separate check.
        return file.size();
    };

    for (std::size_t descriptor = to_offset(import_rva); r.has(descriptor, 20); descriptor += 20) {
        // The first field may be zero; the thunks at offset 16 then name the imports.
        const std::uint32_t lookup = r.u32(descriptor) ? r.u32(descriptor) : r.u32(descriptor + 16);
        const std::uint32_t name_rva = r.u32(descriptor + 12);
        // A descriptor without a name ends the table.
        if (!name_rva) break;
        std::string dll = r.text(to_offset(name_rva));
        std::transform(dll.begin(), dll.end(), dll.begin(), [](unsigned char c) { return std::tolower(c); });
        // Descriptors that repeat a DLL share one set, and a DLL without thunks still gets an
        // entry.
        auto& names = result.functions[dll];
        for (std::size_t thunk = to_offset(lookup); r.has(thunk, thunk_size) && thunk_at(thunk); thunk += thunk_size) {
            const std::uint64_t entry = thunk_at(thunk);
            // The low 16 bits hold an ordinal, so 0x80000011 in PE32 gives "#17". Otherwise the
            // entry is the RVA of a two-byte hint with the name behind it.
            names.insert(entry & by_ordinal ? "#" + std::to_string(entry & 0xFFFF)
                                            : r.text(to_offset(static_cast<std::uint32_t>(entry)) + 2));
        }
    }
    result.valid = true;
    return result;
}
