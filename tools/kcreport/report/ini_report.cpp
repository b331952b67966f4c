/*
 * Turns an Inventory into the INI report by handing its facts, group by group, to
 * IniDocument::set. Many facts are passed without a check for emptiness, since set drops an empty
 * value and render leaves out a section without entries. Sections and keys come out in the order
 * they are first set, so moving a call moves bytes in the file.
 */
#include "tools/kcreport/report/ini_report.h"

#include <cstdio>

namespace kcreport {
namespace {

const char kSummary[] = "系统摘要";
const char kDmi[] = "DMI";
const char kStatus[] = "报告状态";
const char kUnknownMaker[] = "未知";

// Makes numbered keys and also values with a unit: an empty prefix, 3200 and " MT/s" give "3200
// MT/s". snprintf cuts a result longer than 127 bytes.
Text numbered(const char* prefix, std::size_t number, const char* suffix = "") {
    char buffer[128];
    std::snprintf(buffer, sizeof buffer, "%s%u%s", prefix, static_cast<unsigned>(number), suffix);
    return buffer;
}

void add_system_facts(IniDocument& report, const Inventory& inv) {
    report.set(kSummary, "计算机|操作系统", os_value(inv.os));

    Text board;
    // Three sources in order of preference, each tried only when the one before gave an empty
    // board_value: the board record, the system record, the registry copy.
    if (inv.board) board = board_value(inv.board->maker, inv.board->product);
    if (board.empty() && inv.system) board = board_value(inv.system->maker, inv.system->product);
    if (board.empty()) board = board_value(inv.registry_board.maker, inv.registry_board.product);
    report.set(kSummary, "主板|主板名称", board);
    if (inv.system) report.set(kSummary, "计算机|系统型号", board_value(inv.system->maker, inv.system->product));
    if (inv.bios) {
        Text bios = inv.bios->vendor + " " + inv.bios->version;
        if (!inv.bios->release_date.empty()) bios += " (" + inv.bios->release_date + ")";
        report.set(kSummary, "主板|BIOS", bios);
    }

    report.set(kSummary, "主板|处理器名称", cpu_value(inv.cpu_brand, inv.cpu_cores, inv.cpu_threads));
    // When this cannot be told the key is left out, which a reader can tell apart from "否".
    if (inv.virtual_machine) {
        const std::string& hypervisor = *inv.virtual_machine;
        report.set(kSummary, "计算机|虚拟机", hypervisor.empty() ? Text("否") : "是 (" + hypervisor + ")");
    }
}

void add_devices(IniDocument& report, const Inventory& inv) {
    report.set(kSummary, "主板|主板芯片组", chipset_value(inv.host_bridges, inv.isa_bridges));
    for (std::size_t i = 0; i < inv.adapters.size(); ++i) {
        report.set(kSummary, numbered("显示设备|3D 加速器", i + 1), adapter_value(inv.adapters[i]));
    }
    // The key's number is fixed, so only the first primary monitor is written, and none when no
    // monitor is marked primary.
    for (const MonitorFacts& monitor : inv.monitors) {
        if (!monitor.primary) continue;
        report.set(kSummary, "显示设备|显示器1", monitor_value(monitor.model, monitor.diagonal_tenths_inch));
        break;
    }
    // Counts only disks that get a line, so their keys run without gaps; adapters are numbered by
    // their position in the list.
    std::size_t number = 0;
    for (const DiskFacts& disk : inv.disks) {
        Text line = disk_value(disk.model, disk.size_bytes, disk.bus, disk.is_virtual);
        if (!line.empty()) report.set(kSummary, numbered("存储设备|硬盘驱动器", ++number), line);
    }
}

void add_memory(IniDocument& report, const Inventory& inv) {
    std::uint64_t known_mb = 0;
    for (const ModuleFacts& module : inv.modules) {
        if (module.size_kb) known_mb += *module.size_kb / 1024;
    }
    // Modules that are listed but tell no size end up here too; their makers and types are then
    // not written.
    if (known_mb == 0) {
        // VirtualBox, Wine and some laptops list no modules: one module of
        // the installed memory keeps the total right.
        const OsMemory& os = inv.os_memory;
        std::uint64_t mb =
            os.installed_kb ? (*os.installed_kb + 1023) / 1024 : installed_mb_from_os_total(os.total_bytes);
        if (mb == 0) return;
        report.set(kDmi, "内存设备1|内存设备|大小", module_size_value(mb));
        report.set(kDmi, "内存设备1|内存设备|制造商", kUnknownMaker);
        return;
    }
    std::size_t number = 0;
    for (const ModuleFacts& module : inv.modules) {
        // Counted even when the size is unknown, so all keys of one module share a number and its
        // maker still appears.
        ++number;
        if (module.size_kb) {
            // Rounds up to whole megabytes: 8388000 KB gives 8192, where plain division would give
            // 8191.
            std::uint64_t mb = (*module.size_kb + 1023) / 1024;
            report.set(kDmi, numbered("内存设备", number, "|内存设备|大小"), module_size_value(mb));
        }
        report.set(kDmi, numbered("内存设备", number, "|内存设备|制造商"),
                   module.maker.empty() ? Text(kUnknownMaker) : module.maker);
        report.set(kDmi, numbered("内存设备", number, "|内存设备|类型"), module.type);
        if (module.speed_mhz) {
            report.set(kDmi, numbered("内存设备", number, "|内存设备|速度"), numbered("", module.speed_mhz, " MT/s"));
        }
        report.set(kDmi, numbered("内存设备", number, "|内存设备|位置"), module.locator);
        if (!is_placeholder(module.part_number)) {
            report.set(kDmi, numbered("内存设备", number, "|内存设备|型号"), module.part_number);
        }
    }
}

// The verdicts come from the same functions the JSON output calls, so both formats judge a machine
// alike.
void add_windows11(IniDocument& report, const Windows11Facts& facts) {
    report.set(kWindows11Section, kWindows11VerdictKey, verdict_id(windows11_verdict(facts)));
    for (Requirement r : windows11_requirements()) {
        const Text id = requirement_id(r);
        report.set(kWindows11Section, id + kWindows11CheckVerdictSuffix, verdict_id(requirement_verdict(r, facts)));
        report.set(kWindows11Section, id + kWindows11CheckValueSuffix, requirement_value_text(r, facts));
    }
}

}  // namespace

IniDocument ini_report(const Inventory& inventory) {
    IniDocument report;
    add_system_facts(report, inventory);
    add_devices(report, inventory);
    add_memory(report, inventory);
    // Only a run where a part failed has this section, so hwcheck's keys
    // and a complete report's bytes stay as they always were.
    report.set(kStatus, "未能读取", failed_parts_text(inventory));
    // Last, in a section of its own: the sections above keep their bytes,
    // and a reader that knows nothing of it finds what it always found.
    if (inventory.windows11) add_windows11(report, *inventory.windows11);
    return report;
}

}  // namespace kcreport
