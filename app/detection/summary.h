// The report summary: two text columns, the memory line and the recommended
// Windows edition, computed from the report's values.
#pragma once

#include "base/types.h"

#include <cstdint>
#include <functional>

namespace detection {

extern const char kSummarySection[];  // "系统摘要"
extern const char kMemorySection[];   // "DMI"

// Reads one report value; a missing key reads as empty Text.
using ReportReader = std::function<Text(const Text& section, const Text& key)>;

struct ReportSummary {
    Text values;    // right-hand column
    Text captions;  // left-hand column
    Text cpu_name;
    std::int32_t total_mb = 0;
};

ReportSummary summarize_report(const ReportReader& read);

// The edition for a machine with this many logical processors, processor
// name and memory.
Text recommend_edition(int logical_processors, const Text& cpu_name, std::int32_t total_mb);

// "检测结果：建议装(" + edition + ")"
Text recommendation_text(const Text& edition);

// Number conversions of the summary: a real with at most 13 significant
// digits and no trailing zeros; the leading decimal number of a text,
// truncated toward zero and clamped to the 32-bit range.
Text format_real(double value);
std::int32_t text_to_whole(const Text& text);

// Whether needle occurs in haystack, ASCII letters compared without regard
// to case, matching only at character boundaries of the GBK text.
bool contains_ascii_nocase(const Text& haystack, const Text& needle);

}  // namespace detection
