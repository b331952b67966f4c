// Readers of the machine's hardware facts, each from the fastest source the
// running Windows offers. None of them needs administrator rights.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "tools/kcreport/collect/setup_api.h"
#include "tools/kcreport/report/report_text.h"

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

struct MonitorFacts {
    Text model;
    unsigned diagonal_tenths_inch = 0;
};
// The active monitor of the primary adapter, from its EDID where one is
// stored, else by its device string.
std::optional<MonitorFacts> read_primary_monitor(const SetupApi& setup);

struct ChipsetFacts {
    std::vector<Text> host_bridges;
    std::vector<Text> isa_bridges;
};
ChipsetFacts read_chipset(const SetupApi& setup);

// One report line per physical disk: "model (size GB, bus)". Without access
// to any physical drive (Wine), one line per fixed volume instead.
std::vector<Text> read_disks();

struct OsMemory {
    std::optional<std::uint64_t> installed_kb;  // GetPhysicallyInstalledSystemMemory
    std::uint64_t total_bytes = 0;              // what the OS manages
};
OsMemory read_os_memory();

}  // namespace kcreport
