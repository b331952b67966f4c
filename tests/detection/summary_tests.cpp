/*
 * Feeds small in-memory reports through the summary code and checks the two text columns, the
 * memory total and the Windows edition recommended from them. A report is a map from section and
 * key to value, and summarize wraps it in the lookup callback that summarize_report calls for
 * whatever it needs. The parameterized suites vary one input at a time: module sizes for the
 * memory line, and processors, name and memory for the edition. The last tests pin the number and
 * search helpers on their own.
 */
#include "app/detection/summary.h"

#include <gtest/gtest.h>

#include <map>

namespace {

using Report = std::map<std::pair<Text, Text>, Text>;

detection::ReportSummary summarize(const Report& report) {
    // An absent key reads as an empty Text, so a test lists just the keys it cares about. The
    // lambda borrows the report, which therefore has to outlive the call.
    return detection::summarize_report([&](const Text& section, const Text& key) {
        auto found = report.find({section, key});
        return found == report.end() ? Text() : found->second;
    });
}

const Text S = "系统摘要";
const Text M = "DMI";

Text size_key(int n) { return "内存设备" + std::to_string(n) + "|内存设备|大小"; }
Text maker_key(int n) { return "内存设备" + std::to_string(n) + "|内存设备|制造商"; }

TEST(Summary, WorkedExample) {
    const Report report = {
        {{S, "计算机|操作系统"}, "OS"},
        {{S, "主板|处理器名称"}, "CPU"},
        {{S, "主板|主板名称"}, "B"},
        {{S, "主板|主板芯片组"}, "C"},
        {{S, "显示设备|3D 加速器1"}, "G"},
        {{S, "显示设备|显示器1"}, "M"},
        {{S, "存储设备|硬盘驱动器1"}, "D1"},
        {{S, "存储设备|硬盘驱动器2"}, "Kingston DataTraveler USB Device"},
        {{M, size_key(1)}, "2048 MB"},
        {{M, maker_key(1)}, "M1"},
        {{M, size_key(2)}, "2048 MB"},
        {{M, maker_key(2)}, "M2"},
    };
    const detection::ReportSummary summary = summarize(report);
    // The second disk is dropped because its name contains "USB". Each module is 2048 / 1024 = 2
    // GB, and the total is 4096 / 1024 = 4 GB.
    EXPECT_EQ(summary.values,
              "OS\r\n\r\nCPU\r\n\r\nB C\r\n\r\nG\r\n\r\nM\r\n\r\nD1\r\n\r\n4 GB (M1 2GB ，M2 2GB )");
    EXPECT_EQ(summary.captions,
              "操作系统：\r\n\r\n处理器：\r\n\r\n主板：\r\n\r\n显卡1：\r\n\r\n显示器：\r\n\r\n硬盘1：\r\n\r\n内存：");
    EXPECT_EQ(summary.total_mb, 4096);
    // The processor count is not part of the summary, so the test supplies 4. With 4096 MB that
    // still lands on the 32-bit side of the limit.
    EXPECT_EQ(detection::recommendation_text(detection::recommend_edition(4, summary.cpu_name, summary.total_mb)),
              "检测结果：建议装(Win7 32位系统 或 Win8 32位系统)");
}

TEST(Summary, EmptyReportKeepsTheBoardEntryAndAnEmptyMemoryLine) {
    const detection::ReportSummary summary = summarize({});
    // The board entry joins name and chipset with a space, so two empty values leave that single
    // space. Other empty entries vanish from both columns.
    EXPECT_EQ(summary.values, " \r\n\r\n0 MB ()");
    EXPECT_EQ(summary.captions, "主板：\r\n\r\n内存：");
    EXPECT_EQ(summary.total_mb, 0);
}

TEST(Summary, SkippedDisksLeaveGapsInTheNumbering) {
    const Report report = {
        {{S, "存储设备|硬盘驱动器1"}, "WDC WD10EZEX"},
        {{S, "存储设备|硬盘驱动器2"}, "SanDisk Cruzer usb Device"},
        {{S, "存储设备|硬盘驱动器3"}, "Samsung SSD 860 (250 GB, SATA)"},
        {{S, "存储设备|硬盘驱动器4"}, "Generic uSb Flash"},
    };
    const detection::ReportSummary summary = summarize(report);
    // The caption number is the report's slot, not a running count: slots 2 and 4 are dropped, and
    // slot 3 stays 3.
    EXPECT_EQ(summary.captions, "主板：\r\n\r\n硬盘1：\r\n\r\n硬盘3：\r\n\r\n内存：");
    EXPECT_EQ(summary.values.find("usb"), Text::npos);
}

struct MemoryCase {
    std::vector<const char*> sizes;
    std::int32_t total;
    Text line;  // the memory value at the end of the values column
};

class MemoryLine : public ::testing::TestWithParam<MemoryCase> {};

TEST_P(MemoryLine, ListsModulesAndTheTotal) {
    Report report;
    int n = 1;
    for (const char* size : GetParam().sizes) {
        report[{M, size_key(n)}] = size;
        report[{M, maker_key(n)}] = "K" + std::to_string(n);
        ++n;
    }
    const detection::ReportSummary summary = summarize(report);
    EXPECT_EQ(summary.total_mb, GetParam().total);
    const Text values = summary.values;
    // The memory entry is the last one, so everything after the final line break is that entry.
    EXPECT_EQ(values.substr(values.rfind("\r\n") + 2), GetParam().line);
}

// Sizes above 1024 MB turn into GB: 1025 / 1024 = 1.0009765625, while 1024 stays in MB. Modules
// without a positive size are not listed, yet a negative one still counts in the total: -512 +
// 1024 = 512. Listed modules keep their slot, hence K3.
INSTANTIATE_TEST_SUITE_P(
    Modules, MemoryLine,
    ::testing::Values(
        MemoryCase{{"1024 MB"}, 1024, "1024 MB (K1 1024MB )"},
        MemoryCase{{"1025 MB"}, 1025, "1.0009765625 GB (K1 1.0009765625GB )"},
        MemoryCase{{"1024 MB", "512 MB"}, 1536, "1.5 GB (K1 1024MB ，K2 512MB )"},
        MemoryCase{{"2047"}, 2047, "1.9990234375 GB (K1 1.9990234375GB )"},
        MemoryCase{{"", "Unknown", "  4096 MB (DDR4)"}, 4096, "4 GB (K3 4GB )"},
        MemoryCase{{"-512 MB", "1024 MB"}, 512, "512 MB (K2 1024MB )"},
        MemoryCase{{"99999999999999 MB", "99999999999999 MB"}, 2147483647,
                   "2097151.999023 GB (K1 2097151.999023GB ，K2 2097151.999023GB )"}));

TEST(Summary, HugeModulesClampInsteadOfOverflowing) {
    const Report report = {{{M, size_key(1)}, "99999999999999 MB"}, {{M, size_key(2)}, "99999999999999 MB"}};
    EXPECT_EQ(summarize(report).total_mb, 2147483647);
}

struct EditionCase {
    int processors;
    const char* cpu;
    std::int32_t total_mb;
    const char* edition;
};

class Edition : public ::testing::TestWithParam<EditionCase> {};

TEST_P(Edition, FollowsProcessorsNameAndMemory) {
    EXPECT_EQ(detection::recommend_edition(GetParam().processors, GetParam().cpu, GetParam().total_mb),
              GetParam().edition);
}

// One processor or none settles the edition alone. Two need a fitting name, matched without case,
// before memory matters. From there 4096 MB gives 32-bit and 4097 MB gives 64-bit.
INSTANTIATE_TEST_SUITE_P(
    Recommendation, Edition,
    ::testing::Values(EditionCase{4, "Intel Core i5", 4096, "Win7 32位系统 或 Win8 32位系统"},
                      EditionCase{4, "Intel Core i5", 4097, "Win7 64位系统 或 Win8 64位系统"},
                      EditionCase{2, "Intel Core 2 Duo E8400", 8192, "WinXP 家用版系统"},
                      EditionCase{2, "intel pentium g4560", 8192, "Win7 64位系统 或 Win8 64位系统"},
                      EditionCase{2, "AMD A6-5400K APU", 2048, "Win7 32位系统 或 Win8 32位系统"},
                      EditionCase{2, "", 8192, "WinXP 家用版系统"},
                      EditionCase{1, "AMD A6-5400K APU", 8192, "WinXP 急速版系统"},
                      EditionCase{0, "", 0, "WinXP 急速版系统"}));

TEST(TextHelpers, NumberConversions) {
    EXPECT_EQ(detection::format_real(2), "2");
    EXPECT_EQ(detection::format_real(1.5), "1.5");
    EXPECT_EQ(detection::format_real(2047 / 1024.0), "1.9990234375");
    EXPECT_EQ(detection::text_to_whole("  4096 MB"), 4096);
    EXPECT_EQ(detection::text_to_whole("1023.9 MB"), 1023);
    EXPECT_EQ(detection::text_to_whole("-7.9"), -7);
    EXPECT_EQ(detection::text_to_whole("MB 4096"), 0);
    EXPECT_EQ(detection::text_to_whole(""), 0);
    // Reading stops at the first character that is not part of a plain decimal, so the exponent is
    // ignored.
    EXPECT_EQ(detection::text_to_whole("1e9"), 1);
}

TEST(TextHelpers, CaseBlindSearchKeepsToCharacterBoundaries) {
    EXPECT_TRUE(detection::contains_ascii_nocase("Generic USB Disk", "usb"));
    EXPECT_TRUE(detection::contains_ascii_nocase("移动硬盘 uSb", "USB"));
    EXPECT_FALSE(detection::contains_ascii_nocase("SATA Disk", "USB"));
    // "\x81U" is one double-byte character whose trail byte happens to be 'U'.
    EXPECT_FALSE(detection::contains_ascii_nocase("\x81USB", "USB"));
    EXPECT_TRUE(detection::contains_ascii_nocase("\x81UUSB", "USB"));
}

}  // namespace
