/*
 * Turns the bytes of a storage device descriptor into a Device and derives report values from it.
 * parse_device_descriptor checks the fixed header, narrows the view to the claimed size and
 * follows the string offsets through string_at, which gives an empty string where no complete one
 * can be read. The naming and virtual-disk checks then need just the parsed values, not the
 * buffer.
 */
#include "tools/kcreport/parsers/storage_descriptor.h"

#include <cctype>
#include <cstring>

#include "tools/kcreport/parsers/byte_reader.h"

namespace kcreport::storage {
namespace {

// Offsets of STORAGE_DEVICE_DESCRIPTOR's fields.
constexpr std::size_t kSizeField = 4;
constexpr std::size_t kRemovableField = 10;
constexpr std::size_t kVendorOffsetField = 12;
constexpr std::size_t kProductOffsetField = 16;
constexpr std::size_t kRevisionOffsetField = 20;
constexpr std::size_t kSerialOffsetField = 24;
constexpr std::size_t kBusTypeField = 28;
constexpr std::size_t kFixedSize = 36;  // up to RawPropertiesLength included

std::string trim(std::string text) {
    auto blank = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
    while (!text.empty() && blank(static_cast<unsigned char>(text.back()))) text.pop_back();
    std::size_t first = 0;
    while (first < text.size() && blank(static_cast<unsigned char>(text[first]))) ++first;
    return text.substr(first);
}

// The NUL-terminated string at `offset`; empty for offset 0 (none), an
// offset inside the fixed header, past the buffer, or without a terminator.
std::string string_at(const ByteView& buffer, std::uint32_t offset) {
    // The offset is unsigned, so -1 arrives as 0xFFFFFFFF and fails the upper bound.
    if (offset < kFixedSize || offset >= buffer.size()) return {};
    const std::uint8_t* begin = buffer.data() + offset;
    const void* nul = std::memchr(begin, 0, buffer.size() - offset);
    if (!nul) return {};
    return trim(std::string(reinterpret_cast<const char*>(begin), static_cast<const std::uint8_t*>(nul) - begin));
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::optional<Device> parse_device_descriptor(const std::uint8_t* data, std::size_t size) {
    ByteView buffer(data, size);
    // Past this point the fixed fields are known to be present, which the dereferences below
    // depend on.
    if (!buffer.holds(0, kFixedSize)) return std::nullopt;
    // The descriptor's own size field may claim less than was returned.
    std::uint32_t claimed = *buffer.u32(kSizeField);
    // A claim below kFixedSize is ignored, so narrowing cannot cut into the header fields. With
    // 1024 bytes returned and 120 claimed, a string offset of 200 gives an empty string.
    if (claimed >= kFixedSize && claimed < buffer.size()) buffer = buffer.sub(0, claimed);

    Device device;
    device.vendor = string_at(buffer, *buffer.u32(kVendorOffsetField));
    device.product = string_at(buffer, *buffer.u32(kProductOffsetField));
    device.revision = string_at(buffer, *buffer.u32(kRevisionOffsetField));
    device.serial = string_at(buffer, *buffer.u32(kSerialOffsetField));
    // A value not listed in Bus is kept as its number, and bus_name answers it with its default
    // case.
    device.bus = static_cast<Bus>(*buffer.u32(kBusTypeField));
    device.removable = *buffer.u8(kRemovableField) != 0;
    return device;
}

std::string Device::model() const {
    std::string maker = vendor;
    // The whole vendor must be "ATA", in any case; a longer name that starts with it is kept.
    if (upper(maker) == "ATA") maker.clear();
    if (maker.empty()) return product;
    if (product.empty()) return maker;
    // Some devices repeat the vendor at the start of the product id.
    if (upper(product).compare(0, maker.size(), upper(maker)) == 0) return product;
    return maker + " " + product;
}

const char* bus_name(Bus bus) {
    switch (bus) {
        case Bus::Scsi: return "SCSI";
        case Bus::Atapi: return "ATAPI";
        case Bus::Ata: return "ATA";
        case Bus::Ieee1394: return "IEEE 1394";
        case Bus::Ssa: return "SSA";
        case Bus::Fibre: return "Fibre Channel";
        case Bus::Usb: return "USB";
        case Bus::Raid: return "RAID";
        case Bus::Iscsi: return "iSCSI";
        case Bus::Sas: return "SAS";
        case Bus::Sata: return "SATA";
        case Bus::Sd: return "SD";
        case Bus::Mmc: return "MMC";
        case Bus::Virtual: return "Virtual";
        case Bus::FileBackedVirtual: return "File Backed Virtual";
        case Bus::Spaces: return "Storage Spaces";
        case Bus::Nvme: return "NVMe";
        case Bus::Scm: return "SCM";
        case Bus::Ufs: return "UFS";
        // The result is an empty string, not null, so it can go straight into text.
        default: return "";
    }
}

bool is_virtual_disk(const Device& device) {
    if (device.bus == Bus::Virtual || device.bus == Bus::FileBackedVirtual) return true;
    // Joining the fields with a blank lets a marker span both: vendor "Msft" and product "Virtual
    // Disk" contain "MSFT VIRTUAL".
    std::string name = upper(device.vendor + " " + device.product);
    static const char* const kHypervisorModels[] = {
        "VBOX", "VMWARE", "QEMU", "VIRTUAL DISK", "VIRTUAL HD", "XEN", "RED HAT VIRTIO", "VIRTIO",
        "PARALLELS", "MSFT VIRTUAL",
    };
    // The name has been upper-cased, so new markers must be in capitals to match.
    for (const char* marker : kHypervisorModels) {
        if (name.find(marker) != std::string::npos) return true;
    }
    return false;
}

}  // namespace kcreport::storage
