/*
 * Builds the report by collecting firmware, processor, device and memory facts and writing them as
 * keys of two sections. The firmware table is parsed once, and its facts are shared by the system
 * and memory steps, while the devices are read on their own. Where the firmware is silent, values
 * come from the registry or the operating system, so a machine without a readable table still gets
 * a report.
 */
#include "tools/kcreport/collect/report_builder.h"

#include <cstdio>

#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/registry.h"
#include "tools/kcreport/collect/wide_text.h"
#include "tools/kcreport/parsers/smbios.h"

namespace kcreport {
namespace {

const char kSummary[] = "系统摘要";
const char kDmi[] = "DMI";
const char kUnknownMaker[] = "未知";

// Builds keys such as prefix, 2, suffix. The result is cut at 127 bytes, so prefix and suffix must
// stay short.
Text numbered(const char* prefix, std::size_t number, const char* suffix = "") {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s%u%s", prefix, static_cast<unsigned>(number), suffix);
    return buffer;
}

Text fw(const std::string& bytes) { return firmware_to_report_text(bytes); }

void add_system_facts(IniDocument& report, const smbios::Facts& firmware, const CpuFacts& cpu) {
    report.set(kSummary, "计算机|操作系统", os_value(read_os_facts()));

    // Sources are tried from the most exact to the least: the board record, the system record,
    // then the registry. The next one is asked only while board_value has given an empty text.
    Text board;
    if (firmware.board) board = board_value(fw(firmware.board->manufacturer), fw(firmware.board->product));
    if (board.empty() && firmware.system) {
        board = board_value(fw(firmware.system->manufacturer), fw(firmware.system->product));
    }
    if (board.empty()) {
        // Vista and later copy the board strings here at boot.
        RegistryKey bios = RegistryKey::open(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\BIOS");
        board = board_value(to_report_text(bios.string(L"BaseBoardManufacturer").value_or(L"")),
                            to_report_text(bios.string(L"BaseBoardProduct").value_or(L"")));
    }
    report.set(kSummary, "主板|主板名称", board);
    if (firmware.system) {
        report.set(kSummary, "计算机|系统型号",
                   board_value(fw(firmware.system->manufacturer), fw(firmware.system->product)));
    }
    if (firmware.bios) {
        Text bios = fw(firmware.bios->vendor) + " " + fw(firmware.bios->version);
        if (!firmware.bios->release_date.empty()) bios += " (" + fw(firmware.bios->release_date) + ")";
        report.set(kSummary, "主板|BIOS", bios);
    }

    unsigned cores = cpu.cores;
    unsigned threads = cpu.threads;
    // The firmware's counts are per socket, so they are added up: two sockets of 8 cores give 16.
    if (cores == 0) {
        for (const smbios::Processor& socket : firmware.processors) cores += socket.cores;
    }
    Text brand = cpu.brand;
    // The first socket's version string stands in for the whole machine.
    if (brand.empty() && !firmware.processors.empty()) brand = fw(firmware.processors.front().version);
    report.set(kSummary, "主板|处理器名称", cpu_value(brand, cores, threads));

    std::string system_maker = firmware.system ? firmware.system->manufacturer : "";
    std::string system_product = firmware.system ? firmware.system->product : "";
    std::string bios_vendor = firmware.bios ? firmware.bios->vendor : "";
    // With neither a system record nor a hypervisor signature there is nothing to judge by, so the
    // key is left out instead of answering "no".
    if (firmware.system || !cpu.hypervisor_vendor.empty()) {
        std::string hypervisor =
            virtual_machine_name(cpu.hypervisor_vendor, system_maker, system_product, bios_vendor);
        report.set(kSummary, "计算机|虚拟机", hypervisor.empty() ? Text("否") : "是 (" + hypervisor + ")");
    }
}

void add_devices(IniDocument& report) {
    SetupApi setup = SetupApi::load();
    ChipsetFacts chipset = read_chipset(setup);
    report.set(kSummary, "主板|主板芯片组", chipset_value(chipset.host_bridges, chipset.isa_bridges));

    std::vector<Adapter> adapters = read_display_adapters();
    // Keys count from 1, while the vector counts from 0.
    for (std::size_t i = 0; i < adapters.size(); ++i) {
        report.set(kSummary, numbered("显示设备|3D 加速器", i + 1), adapter_value(adapters[i]));
    }
    if (auto monitor = read_primary_monitor(setup)) {
        report.set(kSummary, "显示设备|显示器1", monitor_value(monitor->model, monitor->diagonal_tenths_inch));
    }

    std::vector<Text> disks = read_disks();
    for (std::size_t i = 0; i < disks.size(); ++i) {
        report.set(kSummary, numbered("存储设备|硬盘驱动器", i + 1), disks[i]);
    }
}

void add_memory(IniDocument& report, const smbios::Facts& firmware) {
    // Modules without a size add nothing, so a sum of zero means the firmware gave no usable size
    // and the operating system has to be asked.
    std::uint64_t known_mb = 0;
    for (const smbios::MemoryModule& module : firmware.modules) {
        if (module.size_kb) known_mb += *module.size_kb / 1024;
    }
    if (known_mb == 0) {
        // VirtualBox, Wine and some laptops list no modules: one module of
        // the installed memory keeps the total right.
        OsMemory os = read_os_memory();
        // Rounds up to whole megabytes, so 8388000 KB becomes 8192 MB and not 8191. Without an
        // installed size, the figure is derived from the memory the system can use.
        std::uint64_t mb = os.installed_kb ? (*os.installed_kb + 1023) / 1024 : installed_mb_from_os_total(os.total_bytes);
        // Without any figure the section gets no memory keys at all.
        if (mb == 0) return;
        report.set(kDmi, "内存设备1|内存设备|大小", module_size_value(mb));
        report.set(kDmi, "内存设备1|内存设备|制造商", kUnknownMaker);
        return;
    }
    std::size_t number = 0;
    for (const smbios::MemoryModule& module : firmware.modules) {
        // Counts before the size is tested, so a module without a size still takes a number, and
        // the keys written for one module share it.
        ++number;
        if (module.size_kb) {
            std::uint64_t mb = (*module.size_kb + 1023) / 1024;
            report.set(kDmi, numbered("内存设备", number, "|内存设备|大小"), module_size_value(mb));
        }
        // The maker is normalized on the firmware's raw bytes and only then converted to report
        // text.
        Text maker = fw(smbios::normalize_memory_maker(module.maker));
        report.set(kDmi, numbered("内存设备", number, "|内存设备|制造商"), maker.empty() ? Text(kUnknownMaker) : maker);
        report.set(kDmi, numbered("内存设备", number, "|内存设备|类型"), module.type_name);
        if (module.speed_mhz) {
            report.set(kDmi, numbered("内存设备", number, "|内存设备|速度"), numbered("", module.speed_mhz, " MT/s"));
        }
        report.set(kDmi, numbered("内存设备", number, "|内存设备|位置"), fw(module.device_locator));
        if (!is_placeholder(module.part_number)) {
            report.set(kDmi, numbered("内存设备", number, "|内存设备|型号"), fw(module.part_number));
        }
    }
}

}  // namespace

IniDocument build_report() {
    IniDocument report;
    // Stays empty when no table can be read; the steps below take that as "firmware told nothing"
    // and use their other sources.
    smbios::Facts firmware;
    std::optional<SmbiosBytes> smbios_bytes = read_smbios();
    if (smbios_bytes) {
        smbios::Table table = smbios::parse_table(smbios_bytes->table.data(), smbios_bytes->table.size(),
                                                  smbios_bytes->major, smbios_bytes->minor);
        firmware = smbios::extract_facts(table);
    }
    add_system_facts(report, firmware, read_cpu_facts());
    add_devices(report);
    add_memory(report, firmware);
    return report;
}

}  // namespace kcreport
