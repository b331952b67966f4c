// The result look's line on Windows 11, from the report's "[Windows 11]"
// section (written by the report tool): whether the machine can take it,
// which checks stand in the way, and a tip with every check. Plain C++.
#pragma once

#include "app/detection/summary.h"
#include "base/types.h"

#include <functional>
#include <optional>
#include <vector>

namespace detection {

extern const char kWindows11Section[];  // "Windows 11"

enum class CheckVerdict { ok, fail, unknown };

struct Windows11Check {
    Text id;          // the report's key stem ("tpm")
    Text short_name;  // the line's name for it ("TPM 2.0")
    Text name;        // the tip's name for it ("TPM")
    Text value;       // the value read, as the report words it
    CheckVerdict verdict = CheckVerdict::unknown;
};

struct Windows11Result {
    CheckVerdict verdict = CheckVerdict::unknown;
    std::vector<Windows11Check> checks;  // the report's order; only checks it judged
};

// Nothing when the report has no verdict it knows: the line is not shown.
std::optional<Windows11Result> read_windows11_result(const ReportReader& read);

// The checks with this verdict, most often decisive first (TPM, Secure
// Boot, firmware, then the processor, memory, disk and display).
std::vector<const Windows11Check*> checks_named(const Windows11Result& result, CheckVerdict verdict);

// Whether a text fits the line's room, in the line's font.
using LineFits = std::function<bool(const Text& line)>;

// "Windows 11：可以安装", "Windows 11：不满足（TPM 2.0、安全启动）" or
// "Windows 11：无法确定（TPM 2.0、显示器）". Names that do not all fit
// are cut after the last whole one that does, ending in "…".
Text windows11_line(const Windows11Result& result, const LineFits& fits);
// The line with every name, for the clipboard.
Text windows11_line(const Windows11Result& result);

// One line per check, "TPM：没有找到 TPM（不通过）", after a heading; CRLF
// between lines.
Text windows11_tip(const Windows11Result& result);

}  // namespace detection
