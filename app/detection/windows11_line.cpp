/*
 * Turns the report's verdicts on one machine into wording for the user, either a single line or a
 * tip with a row per check. Reading walks a fixed table of checks and asks the report for each, so
 * the table decides both the order of the results and the words used. The line then takes the
 * checks that share the overall verdict, ranks them and drops names from the end until the
 * caller's measure accepts the text. The tip skips ranking and keeps the table's order.
 */
#include "app/detection/windows11_line.h"

#include <algorithm>
#include <iterator>

namespace detection {

const char kWindows11Section[] = "Windows 11";

namespace {

const char kLineStart[] = "Windows 11：";
const char kEllipsis[] = "…";
const char kNameSeparator[] = "、";

// The id serves twice: as the stem of the report keys and as the link by which rank_of finds a
// check's rank again.
struct CheckNames {
    const char* id;
    const char* short_name;
    const char* name;
    int rank;  // place among the line's names: the most often decisive first
};

// In the report's order.
const CheckNames kChecks[] = {
    {"cpu_64bit", "64 位处理器", "64 位处理器", 3},
    {"cpu_instructions", "SSE4.2/POPCNT", "SSE4.2 和 POPCNT", 4},
    {"cpu_cores", "双核处理器", "处理器核心数", 7},
    {"cpu_mhz", "1 GHz 主频", "处理器频率", 8},
    {"memory", "4 GB 内存", "内存", 5},
    {"system_disk", "64 GB 系统盘", "系统盘容量", 6},
    {"firmware", "UEFI 启动", "固件类型", 2},
    {"secure_boot", "安全启动", "安全启动", 1},
    {"tpm", "TPM 2.0", "TPM", 0},
    {"display", "显示器", "显示器", 9},
};

// Exact, case-sensitive match. A missing key reads as empty and gives nullopt, which stays
// distinct from a reported "unknown".
std::optional<CheckVerdict> verdict_of(const Text& id) {
    if (id == "ok") return CheckVerdict::ok;
    if (id == "fail") return CheckVerdict::fail;
    if (id == "unknown") return CheckVerdict::unknown;
    return std::nullopt;
}

int rank_of(const Windows11Check& check) {
    for (const CheckNames& names : kChecks)
        if (check.id == names.id) return names.rank;
    // An id outside the table sorts after every known one: ten entries hold ranks 0 to 9, so it
    // gets 10.
    return int(std::size(kChecks));
}

const char* verdict_word(CheckVerdict verdict) {
    switch (verdict) {
    case CheckVerdict::ok: return "通过";
    case CheckVerdict::fail: return "不通过";
    case CheckVerdict::unknown: break;
    }
    return "未知";
}

// "不满足（" / "无法确定（"; the names follow.
Text opening(CheckVerdict verdict) {
    return Text(kLineStart) + (verdict == CheckVerdict::fail ? "不满足" : "无法确定") + "（";
}

// The line with the first `count` of the names, "…" when some are left out.
Text line_with(CheckVerdict verdict, const std::vector<const Windows11Check*>& named, std::size_t count) {
    // With two of three failed names this gives "Windows 11：不满足（TPM 2.0、安全启动…）"; with a count of 0
    // only "…" stands between the brackets.
    Text line = opening(verdict);
    for (std::size_t i = 0; i < count; ++i) line += (i ? kNameSeparator : "") + named[i]->short_name;
    if (count < named.size()) line += kEllipsis;
    return line + "）";
}

}  // namespace

std::optional<Windows11Result> read_windows11_result(const ReportReader& read) {
    const std::optional<CheckVerdict> verdict = verdict_of(read(kWindows11Section, "verdict"));
    if (!verdict) return std::nullopt;
    Windows11Result result;
    result.verdict = *verdict;
    for (const CheckNames& names : kChecks) {
        const std::optional<CheckVerdict> check_verdict =
            verdict_of(read(kWindows11Section, Text(names.id) + "|verdict"));
        // A check the report leaves out or words differently is dropped, not counted as unknown.
        if (!check_verdict) continue;
        result.checks.push_back(
            {names.id, names.short_name, names.name, read(kWindows11Section, Text(names.id) + "|value"), *check_verdict});
    }
    return result;
}

// The pointers lead into result.checks, so they hold only while the result lives and its checks
// are not changed.
std::vector<const Windows11Check*> checks_named(const Windows11Result& result, CheckVerdict verdict) {
    std::vector<const Windows11Check*> named;
    for (const Windows11Check& check : result.checks)
        if (check.verdict == verdict) named.push_back(&check);
    std::stable_sort(named.begin(), named.end(),
                     [](const Windows11Check* a, const Windows11Check* b) { return rank_of(*a) < rank_of(*b); });
    return named;
}

Text windows11_line(const Windows11Result& result, const LineFits& fits) {
    if (result.verdict == CheckVerdict::ok) return Text(kLineStart) + "可以安装";
    const std::vector<const Windows11Check*> named = checks_named(result, result.verdict);
    // A verdict the checks do not bear out (a tool that judged more than
    // hwcheck knows of) is told without names.
    if (named.empty()) return Text(kLineStart) + (result.verdict == CheckVerdict::fail ? "不满足" : "无法确定");
    // Tries the full list first, then one name fewer each time, so the first text that fits is
    // also the longest.
    for (std::size_t count = named.size(); count > 0; --count) {
        const Text line = line_with(result.verdict, named, count);
        if (fits(line)) return line;
    }
    // Not even one name fitted; this shortest form is returned without asking fits.
    return line_with(result.verdict, named, 0);
}

Text windows11_line(const Windows11Result& result) {
    return windows11_line(result, [](const Text&) { return true; });
}

Text windows11_tip(const Windows11Result& result) {
    Text tip = "Windows 11 的硬件要求：";
    for (const Windows11Check& check : result.checks)
        tip += "\r\n" + check.name + "：" + (check.value.empty() ? Text("未能读取") : check.value) + "，" +
               verdict_word(check.verdict);
    return tip + "\r\n注：未核对微软公布的支持处理器型号列表。";
}

}  // namespace detection
