// How facts read from the machine are worded in the report. Pure functions
// over plain values; the text they return is code page 936.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/types.h"

namespace kcreport {

struct OsFacts {
    Text product_name;  // "Windows 7 Ultimate"; may be empty
    Text service_pack;  // "Service Pack 1"; may be empty
    unsigned major = 0, minor = 0, build = 0;
    bool workstation = true;
    bool xp_home = false;  // VER_SUITE_PERSONAL on XP
    bool is_64bit = false;
};
// "Windows 7 Ultimate Service Pack 1 (6.1.7601, 64 位)".
Text os_value(const OsFacts& os);
// The name part of os_value: "Windows 7 Ultimate".
Text os_name(const OsFacts& os);

// Tabs and NULs as blanks, runs of blanks as one, none at either end.
Text tidy_text(const Text& text);

// The brand string with its padding removed, then the core and thread
// counts where known: "Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz (4 核 / 4 线程)".
Text cpu_value(const std::string& brand, unsigned cores, unsigned threads);

// "WDC WD5000AAKX-00ERMA0 (500 GB, SATA)"; "虚拟磁盘" is added for the disk
// of a virtual machine; an unknown size or bus is left out of the brackets.
Text disk_value(const Text& model, std::optional<std::uint64_t> size_bytes, const std::string& bus,
                bool is_virtual);
// Decimal gigabytes as disk makers count them: "500 GB", "7.8 GB".
Text disk_size_text(std::uint64_t bytes);

struct Adapter {
    Text name;
    bool primary = false;
    std::optional<std::uint64_t> memory_bytes;
};
// Primary adapter first, then the others in the order given; one entry per
// name (a card driving two monitors is listed once); nameless entries dropped.
std::vector<Adapter> order_adapters(std::vector<Adapter> adapters);
// "NVIDIA GeForce GTX 1060 6GB (6 GB)", "VGA (256 MB)", or the name alone.
Text adapter_value(const Adapter& adapter);

// "DELL U2412M (24 英寸)"; "(23.8 英寸)" when the size is not whole.
Text monitor_value(const Text& model, unsigned diagonal_tenths_inch);

// Installed memory in MB from the OS total, rounded up to a whole 64 MB:
// the OS keeps some memory for itself and reports less than is fitted.
std::uint64_t installed_mb_from_os_total(std::uint64_t total_bytes);
// "4096 MB".
Text module_size_value(std::uint64_t size_mb);

// Chipset line from the descriptions of the PCI host bridges and ISA
// bridges, host bridges first, duplicates dropped, joined by " / ".
Text chipset_value(const std::vector<Text>& host_bridges, const std::vector<Text>& isa_bridges);

// Board line: maker and model, the maker left out when the model already
// starts with it. Placeholders ("To be filled by O.E.M.") count as empty.
Text board_value(const std::string& maker, const std::string& product);
// True for strings firmware uses when it has nothing to say.
bool is_placeholder(const std::string& text);

// Name of the hypervisor a virtual machine runs on, empty on real hardware.
// `cpuid_vendor` is the 12-character signature of CPUID leaf 0x40000000
// (empty when the hypervisor bit is clear); the firmware strings settle it
// where that signature alone cannot (Hyper-V also runs under a host's own
// Windows).
std::string virtual_machine_name(const std::string& cpuid_vendor, const std::string& system_maker,
                                 const std::string& system_product, const std::string& bios_vendor);

}  // namespace kcreport
