// The INI report's "[Windows 11]" section as the tool writes it and as
// hwcheck reads it back: the line and its tip from the same facts, and the
// sections before it unchanged.
#include <gtest/gtest.h>

#include <map>

#include "app/detection/report_ini.h"
#include "app/detection/windows11_line.h"
#include "tools/kcreport/report/ini_report.h"

namespace kcreport {
namespace {

Windows11Facts meets_all() {
    Windows11Facts f;
    f.cpu_64bit = f.sse4_2 = f.popcnt = true;
    f.cpu_cores = 4;
    f.cpu_mhz = 3100;
    f.installed_memory_bytes = 8ull << 30;
    f.system_disk_bytes = 256000000000ull;
    f.firmware = FirmwareType::Uefi;
    f.secure_boot = true;
    f.tpm = TpmState::Version20;
    f.display_diagonal_tenths_inch = 240;
    f.display_width = 1920, f.display_height = 1080;
    return f;
}

Inventory machine(std::optional<Windows11Facts> windows11) {
    Inventory inv;
    inv.os.product_name = "Windows 10 Pro";
    inv.os.major = 10, inv.os.build = 19045, inv.os.is_64bit = true;
    inv.cpu_brand = "Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz";
    inv.cpu_cores = inv.cpu_threads = 4;
    inv.os_memory = OsMemory{8388608, 8500000000ull};
    inv.failed_parts = {"disks"};  // the status section comes before the new one
    inv.windows11 = windows11;
    return inv;
}

std::optional<detection::Windows11Result> read_back(const Inventory& inv) {
    const detection::ReportIni ini(ini_report(inv).render());
    return detection::read_windows11_result(
        [&](const Text& section, const Text& key) { return ini.value(section, key); });
}

TEST(Windows11Section, ComesLastAndLeavesTheOtherSectionsAsTheyWere) {
    const Text before = ini_report(machine(std::nullopt)).render();
    const Text after = ini_report(machine(meets_all())).render();
    ASSERT_GT(after.size(), before.size());
    EXPECT_EQ(after.substr(0, before.size()), before);
    EXPECT_EQ(after.substr(before.size(), 16), "\r\n[Windows 11]\r\n");  // a blank line between sections
    EXPECT_EQ(before.find("Windows 11"), Text::npos);
    EXPECT_FALSE(read_back(machine(std::nullopt)));
}

TEST(Windows11Section, ReadBackAsTheLineAndTipForEachVerdict) {
    Windows11Facts wine = meets_all();  // as under Wine: legacy BIOS, no TPM, Secure Boot not told
    wine.firmware = FirmwareType::Bios;
    wine.secure_boot.reset();
    wine.tpm = TpmState::Absent;
    Windows11Facts unread = meets_all();
    unread.tpm = TpmState::Unknown;
    unread.display_diagonal_tenths_inch = 0, unread.display_width = 0, unread.display_height = 0;
    struct Case {
        Windows11Facts facts;
        const char* line;
    };
    const Case cases[] = {
        {meets_all(), "Windows 11：可以安装"},
        {wine, "Windows 11：不满足（TPM 2.0、安全启动、UEFI 启动）"},
        {unread, "Windows 11：无法确定（TPM 2.0、显示器）"},
    };
    for (const Case& c : cases) {
        const auto result = read_back(machine(c.facts));
        ASSERT_TRUE(result) << c.line;
        EXPECT_EQ(detection::windows11_line(*result), c.line);
        // Every requirement comes back, with the tool's own wording of its value.
        ASSERT_EQ(result->checks.size(), windows11_requirements().size()) << c.line;
        for (std::size_t i = 0; i < result->checks.size(); ++i) {
            const Requirement r = windows11_requirements()[i];
            EXPECT_EQ(result->checks[i].id, requirement_id(r));
            EXPECT_EQ(result->checks[i].value, requirement_value_text(r, c.facts));
            EXPECT_EQ(int(result->checks[i].verdict), int(requirement_verdict(r, c.facts))) << requirement_id(r);
        }
    }
    const auto wine_result = read_back(machine(wine));
    ASSERT_TRUE(wine_result);
    EXPECT_NE(detection::windows11_tip(*wine_result).find("安全启动：未开启（传统 BIOS 启动），不通过"), Text::npos);
}

}  // namespace
}  // namespace kcreport
