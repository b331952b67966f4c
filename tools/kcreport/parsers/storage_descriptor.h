// Reader for the STORAGE_DEVICE_DESCRIPTOR that IOCTL_STORAGE_QUERY_PROPERTY
// returns: a fixed header whose offsets point at strings in the same buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kcreport::storage {

// STORAGE_BUS_TYPE values.
enum class Bus : std::uint32_t {
    Unknown = 0, Scsi = 1, Atapi = 2, Ata = 3, Ieee1394 = 4, Ssa = 5, Fibre = 6, Usb = 7, Raid = 8,
    Iscsi = 9, Sas = 10, Sata = 11, Sd = 12, Mmc = 13, Virtual = 14, FileBackedVirtual = 15,
    Spaces = 16, Nvme = 17, Scm = 18, Ufs = 19,
};

struct Device {
    std::string vendor;    // trimmed; may be empty
    std::string product;   // trimmed; may be empty
    std::string revision;  // trimmed; may be empty
    std::string serial;    // trimmed; may be empty (offset 0 or -1: none)
    Bus bus = Bus::Unknown;
    bool removable = false;
    // Vendor and product as one model name, without the "ATA" pseudo vendor
    // that SCSI translation puts in front of ATA disks.
    std::string model() const;
};

// Nothing when the buffer is shorter than the fixed header.
std::optional<Device> parse_device_descriptor(const std::uint8_t* data, std::size_t size);

// "SATA", "USB", "NVMe" ...; empty for Unknown or codes past the table.
const char* bus_name(Bus bus);

// Bus or model name shows a disk of a virtual machine or a virtual disk file.
bool is_virtual_disk(const Device& device);

}  // namespace kcreport::storage
