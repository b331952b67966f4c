// Readers of the machine's hardware facts, each from the fastest source the
// running Windows offers. None of them needs administrator rights.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "tools/kcreport/collect/setup_api.h"
#include "tools/kcreport/report/inventory.h"

namespace kcreport {

struct SmbiosBytes {
    ByteBuffer table;  // the structure table without any header
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
};
// GetSystemFirmwareTable('RSMB') where the system has it (XP SP3 does not),
// otherwise WMI's MSSMBios_RawSMBiosTables.
std::optional<SmbiosBytes> read_smbios();
std::optional<SmbiosBytes> read_smbios_from_firmware_table();
// How far the WMI route got: a caller that finds no table can tell a
// missing WMI class from a row without data.
enum class WmiSmbiosStep { NotStarted, ComReady, RowRead, TableRead };
std::optional<SmbiosBytes> read_smbios_from_wmi(WmiSmbiosStep* reached = nullptr);

OsFacts read_os_facts();

struct CpuFacts {
    Text brand;                     // CPUID brand string, else the registry's name
    std::string hypervisor_vendor;  // CPUID 0x40000000 signature when the hypervisor bit is set
    unsigned cores = 0;             // 0: not told by the system
    unsigned threads = 0;
};
CpuFacts read_cpu_facts();

std::vector<Adapter> read_display_adapters();

// The active monitors, each from its EDID where one is stored, else by its
// device string. The one marked primary is the primary adapter's active
// monitor (or, when its EDID cannot be matched, the first EDID stored).
std::vector<MonitorFacts> read_monitors(const SetupApi& setup);

struct ChipsetFacts {
    std::vector<Text> host_bridges;
    std::vector<Text> isa_bridges;
};
ChipsetFacts read_chipset(const SetupApi& setup);

// The physical disks. Without access to any physical drive (Wine), one
// entry per fixed volume instead. Entries with nothing to tell are left out.
std::vector<DiskFacts> read_disks();

OsMemory read_os_memory();

struct SystemDiskSize {
    std::optional<std::uint64_t> disk_bytes;    // the disk holding the Windows folder
    std::optional<std::uint64_t> volume_bytes;  // its volume
};
SystemDiskSize read_system_disk_size();

// The Windows 11 facts the inventory does not hold, read now; the rest is
// taken from `inventory`.
Windows11Facts read_windows11_facts(const Inventory& inventory);

}  // namespace kcreport
