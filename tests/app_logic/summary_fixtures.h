// Reports of the sizes a summary comes in (7, 9 and 12 entries), with and
// without long values, and the summary texts they give.
#pragma once

#include "app/detection/summary.h"

#include <map>

namespace summary_fixtures {

using Report = std::map<Text, Text>;  // key -> value; memory keys start with "内存设备"

inline Text mem_size(int n) { return "内存设备" + std::to_string(n) + "|内存设备|大小"; }
inline Text mem_maker(int n) { return "内存设备" + std::to_string(n) + "|内存设备|制造商"; }

inline detection::ReportSummary summarize(const Report& report) {
    return detection::summarize_report([&](const Text&, const Text& key) {
        const auto found = report.find(key);
        return found == report.end() ? Text() : found->second;
    });
}

inline const Text kLongSlots =
    " (PCI Express x16 插槽 1, PCI Express x1 插槽 2, PCI Express x1 插槽 3, PCI 插槽 4, M.2 插槽 1, M.2 插槽 2, "
    "SATA 端口 1-6, USB 3.2 Gen2 接口 x4, 前置 USB 2.0 接口 x2, HD 音频接口, TPM 接口, 串口)";

// No "USB" in it: disks named so are left out of the summary.
inline const Text kLongDisk =
    "Samsung SSD 970 EVO Plus 1TB NVMe M.2 PCIe Gen3 x4 2280 MZ-V7S1T0BW 固件 2B2QEXM7 "
    "(1000 GB, NVMe, 序列号已隐藏, 分区 C: D: E: F:)";

// 7 entries: one of each kind and the memory line.
inline Report seven_entries() {
    return {{"计算机|操作系统", "Microsoft Windows 7 旗舰版 Service Pack 1 (6.1.7601, 64 位)"},
            {"主板|处理器名称", "Intel(R) Core(TM) i5-3470 CPU @ 3.20GHz (4 核, 4 线程)"},
            {"主板|主板名称", "Lenovo ThinkCentre M92p"},
            {"主板|主板芯片组", "Intel Q77"},
            {"显示设备|3D 加速器1", "Intel HD Graphics 2500"},
            {"显示设备|显示器1", "Lenovo LT2252p (22 英寸)"},
            {"存储设备|硬盘驱动器1", "ST500DM002-1BD142 (500 GB, SATA)"},
            {mem_size(1), "4096 MB"},
            {mem_maker(1), "Samsung"}};
}

// 9 entries: two graphics adapters, two disks (a third on USB, skipped) and
// two memory modules.
inline Report nine_entries() {
    Report report = seven_entries();
    report["显示设备|3D 加速器2"] = "NVIDIA GeForce GTX 1050 Ti (4 GB)";
    report["存储设备|硬盘驱动器2"] = "Samsung SSD 860 EVO 500GB (500 GB, SATA)";
    report["存储设备|硬盘驱动器3"] = "SanDisk Cruzer Blade USB Device (16 GB, USB)";
    report[mem_size(2)] = "4096 MB";
    report[mem_maker(2)] = "Kingston";
    return report;
}

// 12 entries: every slot of the summary filled, six memory modules.
inline Report twelve_entries() {
    Report report = nine_entries();
    report["存储设备|硬盘驱动器3"] = "WDC WD20EZRZ-00Z5HB0 (2000 GB, SATA)";
    report["存储设备|硬盘驱动器4"] = "TOSHIBA DT01ACA100 (1000 GB, SATA)";
    report["存储设备|硬盘驱动器5"] = "HGST HTS541010A9E680 (1000 GB, SATA)";
    for (int n = 3; n <= 6; ++n) {
        report[mem_size(n)] = "8192 MB";
        report[mem_maker(n)] = "Micron Technology";
    }
    return report;
}

// Board names with their slot lists and long disk models.
inline Report with_long_values(Report report) {
    report["主板|主板名称"] += kLongSlots;
    for (const char* key : {"存储设备|硬盘驱动器1", "存储设备|硬盘驱动器2"})
        if (report.count(key))
            report[key] = kLongDisk;
    return report;
}

}  // namespace summary_fixtures
