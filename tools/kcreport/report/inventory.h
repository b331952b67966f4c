// Everything one run learns about the machine, in plain values: the INI
// report and the JSON output are both written from this, so they always
// tell the same facts. Text fields are code page 936.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"
#include "tools/kcreport/report/report_text.h"
#include "tools/kcreport/report/windows11.h"

namespace kcreport {

struct BiosFacts {
    Text vendor, version, release_date;
};

// A firmware product record (system or board). Strings as the firmware
// gives them, converted; placeholders are not removed here.
struct ProductFacts {
    Text maker, product, version, serial;
    Text uuid;  // systems only; empty when the firmware has none
};

struct MonitorFacts {
    Text model;
    unsigned diagonal_tenths_inch = 0;  // 0: not told
    bool primary = false;               // the one the INI report names
    // False when the EDID only stands in for the primary monitor's own,
    // which could not be matched.
    bool edid_matched = true;
};

struct DiskFacts {
    Text model;  // may be a stand-in name ("本地磁盘 C:") when the device told none
    std::optional<std::uint64_t> size_bytes;
    std::string bus;  // "SATA", "NVMe" ...; empty when unknown
    bool is_virtual = false;
    Text serial;
};

struct ModuleFacts {
    std::optional<std::uint64_t> size_kb;  // nothing: the firmware does not know
    Text maker;                             // normalized; empty when unknown
    Text type;                              // "DDR4"; empty when not told
    unsigned speed_mhz = 0;                 // 0: not told
    Text locator;
    Text part_number;  // raw; may be a placeholder
    Text serial;
};

struct OsMemory {
    std::optional<std::uint64_t> installed_kb;  // GetPhysicallyInstalledSystemMemory
    std::uint64_t total_bytes = 0;              // what the OS manages
};

struct Inventory {
    OsFacts os;

    Text cpu_brand;  // CPUID brand, else the registry's, else the firmware's
    unsigned cpu_cores = 0;
    unsigned cpu_threads = 0;

    std::optional<BiosFacts> bios;
    std::optional<ProductFacts> system;
    std::optional<ProductFacts> board;
    ProductFacts registry_board;  // what Vista and later copy to the registry at boot
    // Nothing: cannot tell; empty: real hardware; else the hypervisor's name.
    std::optional<std::string> virtual_machine;

    std::vector<Text> host_bridges;
    std::vector<Text> isa_bridges;
    std::vector<Adapter> adapters;      // primary first, one per name
    std::vector<MonitorFacts> monitors;  // the primary adapter's first
    std::vector<DiskFacts> disks;
    std::vector<ModuleFacts> modules;  // installed modules the firmware lists
    OsMemory os_memory;
    // Read only for the JSON output and "/win11".
    std::optional<Windows11Facts> windows11;

    // Parts whose reading failed, by their ids ("disks", "memory" ...); the
    // report still holds what the other parts found.
    std::vector<std::string> failed_parts;
};

// The installed memory: the sum of the modules the firmware lists, else
// what the system says is installed; nothing when neither tells.
std::optional<std::uint64_t> installed_memory_bytes(const Inventory& inventory);

// The ids of the parts the tool reads, in the order it reads them.
const std::vector<std::string>& inventory_part_ids();
// The Chinese name of a part for the INI report and the console.
Text part_display_name(const std::string& id);
// The failed parts' names joined by "、"; empty for a complete run.
Text failed_parts_text(const Inventory& inventory);

}  // namespace kcreport

namespace kcreport {

// Runs `read`, one part's reader; when it throws, the part is named in
// inventory.failed_parts and the run goes on with the next part.
template <class Reader>
void read_part(Inventory& inventory, const char* id, Reader&& read) {
    try {
        read();
    } catch (...) {
        inventory.failed_parts.push_back(id);
    }
}

}  // namespace kcreport
