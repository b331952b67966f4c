/*
 * Checks how the "[Windows 11]" section of a report becomes one line of text and a longer tip. The
 * section helper builds a full report with every check passing except those named, and read passes
 * it through the same kind of lookup callback the program uses. The parsed result then goes to
 * windows11_line, which can be given a predicate that says whether a candidate line fits, or to
 * windows11_tip.
 */
#include "app/detection/windows11_line.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using detection::CheckVerdict;
using Report = std::map<std::pair<Text, Text>, Text>;

// The order of the checks in the tip, which differs from the order in which the line names them.
const char* const kIds[] = {"cpu_64bit", "cpu_instructions", "cpu_cores", "cpu_mhz",     "memory",
                            "system_disk", "firmware",       "secure_boot", "tpm",       "display"};

// A "[Windows 11]" section: the verdict, every check ok unless `judged`
// says otherwise, each with a value.
Report section(const char* verdict, const std::map<Text, const char*>& judged = {}) {
    Report report{{{"Windows 11", "verdict"}, verdict}};
    for (const char* id : kIds) {
        const auto found = judged.find(id);
        report[{"Windows 11", Text(id) + "|verdict"}] = found == judged.end() ? "ok" : found->second;
        report[{"Windows 11", Text(id) + "|value"}] = Text("value of ") + id;
    }
    return report;
}

// Gives no result at all when the overall verdict is absent or unknown, so callers test it before
// use.
std::optional<detection::Windows11Result> read(const Report& report) {
    return detection::read_windows11_result([&](const Text& s, const Text& k) {
        const auto found = report.find({s, k});
        return found == report.end() ? Text() : found->second;
    });
}

TEST(Windows11Line, TextForEachVerdict) {
    struct Case {
        const char* verdict;
        std::map<Text, const char*> judged;
        const char* line;
    };
    // Only checks that share the overall verdict are named: with "fail", a failed memory check
    // appears and an unknown display does not.
    const Case cases[] = {
        {"ok", {}, "Windows 11：可以安装"},
        // Named most often decisive first, not in the report's order.
        {"fail", {{"firmware", "fail"}, {"secure_boot", "fail"}, {"tpm", "fail"}},
         "Windows 11：不满足（TPM 2.0、安全启动、UEFI 启动）"},
        {"fail", {{"memory", "fail"}, {"display", "unknown"}}, "Windows 11：不满足（4 GB 内存）"},
        {"unknown", {{"display", "unknown"}, {"cpu_instructions", "unknown"}},
         "Windows 11：无法确定（SSE4.2/POPCNT、显示器）"},
        // A verdict no check of those known bears out: no names.
        {"fail", {}, "Windows 11：不满足"},
    };
    for (const Case& c : cases) {
        const auto result = read(section(c.verdict, c.judged));
        ASSERT_TRUE(result) << c.line;
        EXPECT_EQ(detection::windows11_line(*result), c.line);
    }
}

TEST(Windows11Line, NoLineWithoutAVerdictItKnows) {
    EXPECT_FALSE(read({}));
    EXPECT_FALSE(read(section("maybe")));
    Report no_verdict = section("ok");
    no_verdict.erase({"Windows 11", "verdict"});
    EXPECT_FALSE(read(no_verdict));
}

TEST(Windows11Line, NamesThatDoNotFitAreCutAtANameWithAnEllipsis) {
    const auto result = read(section("fail", {{"tpm", "fail"}, {"secure_boot", "fail"}, {"firmware", "fail"}}));
    ASSERT_TRUE(result);
    std::vector<Text> tried;
    // Builds a predicate that accepts lines up to a byte count and records each candidate, so the
    // test can also see what was tried first. The size is in bytes, and a Chinese character counts
    // for more than one.
    auto shorter_than = [&](std::size_t bytes) {
        return [&tried, bytes](const Text& line) {
            tried.push_back(line);
            return line.size() <= bytes;
        };
    };
    const Text two = "Windows 11：不满足（TPM 2.0、安全启动…）";
    EXPECT_EQ(detection::windows11_line(*result, shorter_than(two.size())), two);
    EXPECT_EQ(tried.front(), "Windows 11：不满足（TPM 2.0、安全启动、UEFI 启动）");  // the whole line first
    // One byte less than the two-name line needs, so the second name goes as a whole and is never
    // split.
    EXPECT_EQ(detection::windows11_line(*result, shorter_than(two.size() - 1)), "Windows 11：不满足（TPM 2.0…）");
    // Not even one name fits: the ellipsis alone.
    EXPECT_EQ(detection::windows11_line(*result, shorter_than(10)), "Windows 11：不满足（…）");
}

TEST(Windows11Line, TipListsEveryCheckWithItsValueAndVerdict) {
    Report report = section("fail", {{"tpm", "fail"}, {"display", "unknown"}});
    report[{"Windows 11", "tpm|value"}] = "没有找到 TPM";
    report.erase({"Windows 11", "display|value"});
    report.erase({"Windows 11", "cpu_mhz|verdict"});  // a check not judged is not listed
    const auto result = read(report);
    ASSERT_TRUE(result);
    // A check without a value stays in the list with a text saying it could not be read, as for
    // the display. A check without a verdict is left out, as for cpu_mhz. The last line has no
    // line break after it.
    EXPECT_EQ(detection::windows11_tip(*result),
              "Windows 11 的硬件要求：\r\n"
              "64 位处理器：value of cpu_64bit，通过\r\n"
              "SSE4.2 和 POPCNT：value of cpu_instructions，通过\r\n"
              "处理器核心数：value of cpu_cores，通过\r\n"
              "内存：value of memory，通过\r\n"
              "系统盘容量：value of system_disk，通过\r\n"
              "固件类型：value of firmware，通过\r\n"
              "安全启动：value of secure_boot，通过\r\n"
              "TPM：没有找到 TPM，不通过\r\n"
              "显示器：未能读取，未知\r\n"
              "注：未核对微软公布的支持处理器型号列表。");
}

}  // namespace
