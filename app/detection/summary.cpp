/*
 * Builds the summary shown to the user from single report values and picks the system edition to
 * recommend. summarize_report fetches values through the reader it is given and appends to two
 * texts, values and captions, which need matching line breaks to stay level side by side. The
 * processor name and memory total it returns as well are what recommend_edition decides on,
 * together with the processor count; recommendation_text wraps that answer in a sentence.
 */
#include "app/detection/summary.h"

#include "base/gbk.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace detection {

const char kSummarySection[] = "系统摘要";
const char kMemorySection[] = "DMI";

namespace {

const char kCrLf[] = "\r\n";
const int kModuleSlots = 6;
const int kDiskSlots = 5;
const int kGraphicsSlots = 2;

// The cast matters for double-byte text: a char above 127 may be negative, which tolower does not
// accept.
char fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Cuts toward zero. Not-a-number and out-of-range values are caught first, because casting them to
// an integer is undefined.
std::int32_t clamp_to_int32(double value) {
    if (std::isnan(value)) return 0;
    const double low = std::numeric_limits<std::int32_t>::min();
    const double high = std::numeric_limits<std::int32_t>::max();
    if (value <= low) return std::numeric_limits<std::int32_t>::min();
    if (value >= high) return std::numeric_limits<std::int32_t>::max();
    return static_cast<std::int32_t>(std::trunc(value));
}

class SummaryBuilder {
public:
    // The value gets its two line breaks here, while the caption must bring its own two; otherwise
    // the rows after it no longer line up.
    void add(const Text& value, const Text& caption) {
        summary.values += value + kCrLf + kCrLf;
        summary.captions += caption;
    }
    ReportSummary summary;
};

}  // namespace

Text format_real(double value) {
    char buffer[64];
    // This format drops trailing zeros: 8.0 gives "8" and 1.5 gives "1.5".
    std::snprintf(buffer, sizeof buffer, "%.13g", value);
    return buffer;
}

// "8192 MB" gives 8192 and "1.9" gives 1; an empty text, or one that does not begin with a number,
// gives 0.
std::int32_t text_to_whole(const Text& text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t')) ++i;
    // strtod needs a terminated, bounded copy of the number's characters.
    std::size_t end = i;
    if (end < text.size() && (text[end] == '+' || text[end] == '-')) ++end;
    while (end < text.size() &&
           (std::isdigit(static_cast<unsigned char>(text[end])) || text[end] == '.'))
        ++end;
    const Text number = text.substr(i, end - i);
    return clamp_to_int32(std::strtod(number.c_str(), nullptr));
}

bool contains_ascii_nocase(const Text& haystack, const Text& needle) {
    if (needle.empty()) return true;
    for (std::size_t start = 0; start + needle.size() <= haystack.size();) {
        std::size_t k = 0;
        while (k < needle.size() && fold(haystack[start + k]) == fold(needle[k])) ++k;
        if (k == needle.size()) return true;
        // Moves by whole characters, so a match cannot begin at the trail byte of a double-byte
        // character.
        start += gbk::char_length(haystack, start);
    }
    return false;
}

ReportSummary summarize_report(const ReportReader& read) {
    const Text s = kSummarySection;
    SummaryBuilder out;

    const Text os = read(s, "计算机|操作系统");
    if (!os.empty()) out.add(os, "操作系统：\r\n\r\n");

    // Stored even when empty, since the recommendation reads it later; only the row is left out.
    out.summary.cpu_name = read(s, "主板|处理器名称");
    if (!out.summary.cpu_name.empty()) out.add(out.summary.cpu_name, "处理器：\r\n\r\n");

    // Added without a test, unlike its neighbours: with both values missing, the row holds a
    // single space.
    out.add(read(s, "主板|主板名称") + " " + read(s, "主板|主板芯片组"), "主板：\r\n\r\n");

    for (int i = 1; i <= kGraphicsSlots; ++i) {
        const Text graphics = read(s, "显示设备|3D 加速器" + std::to_string(i));
        if (!graphics.empty()) out.add(graphics, "显卡" + std::to_string(i) + "：\r\n\r\n");
    }

    const Text monitor = read(s, "显示设备|显示器1");
    if (!monitor.empty()) out.add(monitor, "显示器：\r\n\r\n");

    for (int j = 1; j <= kDiskSlots; ++j) {
        const Text disk = read(s, "存储设备|硬盘驱动器" + std::to_string(j));
        // Disks with USB in their name are left out, but the others keep their numbers: if disk 1
        // is skipped, the next row can be 硬盘2.
        if (!disk.empty() && !contains_ascii_nocase(disk, "USB"))
            out.add(disk, "硬盘" + std::to_string(j) + "：\r\n\r\n");
    }

    Text modules;
    double total = 0;
    for (int k = 1; k <= kModuleSlots; ++k) {
        const Text prefix = "内存设备" + std::to_string(k) + "|内存设备|";
        const std::int32_t size = text_to_whole(read(kMemorySection, prefix + "大小"));
        // Clamped after each module, so the running total stays within 32 bits however large the
        // reported sizes are.
        total = clamp_to_int32(total + size);
        if (size <= 0) continue;
        const Text maker = read(kMemorySection, prefix + "制造商");
        // A module of 1024 MB is still written in MB; 2048 becomes "2GB".
        if (size <= 1024)
            modules += maker + " " + std::to_string(size) + "MB ，";
        else
            modules += maker + " " + format_real(size / 1024.0) + "GB ，";
    }
    out.summary.total_mb = clamp_to_int32(total);
    // Memory is the last row, so neither its caption nor its value carries closing line breaks.
    out.summary.captions += "内存：";

    const std::int32_t total_mb = out.summary.total_mb;
    const Text amount = total_mb <= 1024 ? std::to_string(total_mb) + " MB ("
                                         : format_real(total_mb / 1024.0) + " GB (";
    // The comma is two bytes in code page 936, and the space before it stays: a single 8192 MB
    // module of maker X gives "8 GB (X 8GB )".
    if (modules.size() >= 2) modules.resize(modules.size() - 2);  // the last "，"
    out.summary.values += amount + modules + ")";
    return out.summary;
}

// The processor count decides first. Memory matters for more than two processors, or for exactly
// two with a listed name. A total of exactly 4096 MB still gets the 32-bit choice, and so does 0
// when no size could be read.
Text recommend_edition(int logical_processors, const Text& cpu_name, std::int32_t total_mb) {
    const Text by_memory = total_mb > 4096 ? "Win7 64位系统 或 Win8 64位系统"
                                           : "Win7 32位系统 或 Win8 32位系统";
    if (logical_processors > 2) return by_memory;
    if (logical_processors < 2) return "WinXP 急速版系统";
    static const char* const kCapableDualCores[] = {"APU", "A4", "A6", "Pentium G"};
    for (const char* name : kCapableDualCores) {
        // The name may stand anywhere in the processor's name, in upper or lower case; an empty
        // processor name matches none.
        if (contains_ascii_nocase(cpu_name, name)) return by_memory;
    }
    return "WinXP 家用版系统";
}

Text recommendation_text(const Text& edition) { return "检测结果：建议装(" + edition + ")"; }

}  // namespace detection
