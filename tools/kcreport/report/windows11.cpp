/*
 * Judges facts already read from the machine against the hardware minimums of Windows 11 and words
 * the outcome as a table, a conclusion and an exit code. A fact may be missing, as an empty
 * optional, a zero or an Unknown value, and then counts as unknown, not as failed, unless another
 * reading settles it. requirement_verdict() judges one item, requirements_judged() collects the
 * items with a given verdict, and windows11_verdict() draws the overall result from those lists.
 * requirement_value_text() words the same facts on its own, so a change in how a fact is read
 * belongs in both.
 */
#include "tools/kcreport/report/windows11.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>

namespace kcreport {
namespace {

const char kNotRead[] = "未能读取";
constexpr std::uint64_t kGiB = 1ull << 30;
constexpr std::uint64_t kGB = 1000000000ull;

// Both known and true: ok; either known and false: fail; else unknown.
Verdict both(std::optional<bool> first, std::optional<bool> second) {
    if ((first && !*first) || (second && !*second)) return Verdict::Fail;
    if (first && second) return Verdict::Ok;
    return Verdict::Unknown;
}

// For a fact that is itself the answer: empty is unknown, and the value inside decides between ok
// and fail.
Verdict known(std::optional<bool> met) { return met ? (*met ? Verdict::Ok : Verdict::Fail) : Verdict::Unknown; }

// Judged when told (non-zero), unknown otherwise.
Verdict at_least(std::uint64_t value, std::uint64_t minimum) {
    if (value == 0) return Verdict::Unknown;
    return value >= minimum ? Verdict::Ok : Verdict::Fail;
}

// A size read as `exact` that is known to be at least `floor` (the memory
// the OS manages, the system volume): a floor that meets the minimum
// settles it even where the exact reading is missing or says less.
Verdict at_least(std::optional<std::uint64_t> exact, std::uint64_t floor, std::uint64_t minimum) {
    if (floor >= minimum) return Verdict::Ok;
    // A floor below the minimum proves nothing, as the real size may be larger, so only an exact
    // reading can fail. With a minimum of 64, a floor of 50 alone is unknown, an exact 60 beside
    // it fails, and a floor of 64 is ok whatever the exact reading says.
    if (exact && *exact) return at_least(*exact, minimum);
    return Verdict::Unknown;
}

Verdict display_verdict(const Windows11Facts& f) {
    // Left empty when the diagonal is 0, so that both() sees a missing reading and not a display
    // of no size.
    std::optional<bool> size_met;
    if (f.display_diagonal_tenths_inch) size_met = f.display_diagonal_tenths_inch >= kMinDiagonalTenthsInch;
    std::optional<bool> mode_met;
    // One side without the other cannot be judged, so both must be told.
    if (f.display_width && f.display_height) {
        // A display turned upright counts the same.
        unsigned long_side = std::max(f.display_width, f.display_height);
        unsigned short_side = std::min(f.display_width, f.display_height);
        mode_met = long_side >= kMinDisplayLongSide && short_side >= kMinDisplayShortSide;
    }
    // One known shortfall is enough: a panel that is too small fails even when its resolution was
    // not read.
    return both(size_met, mode_met);
}

// printf-style text; the values here are short.
Text formatted(const char* format, ...) {
    char buffer[64];
    va_list arguments;
    va_start(arguments, format);
    // Text beyond 63 bytes is cut, which could split a Chinese character, so only short formats
    // belong here. The arguments must match the format exactly, as nothing converts them on the
    // way in.
    std::vsnprintf(buffer, sizeof buffer, format, arguments);
    va_end(arguments);
    return buffer;
}

// Cut, not rounded, to one decimal: a size just under a threshold never
// reads as the threshold itself.
Text size_text(std::uint64_t bytes, std::uint64_t unit) {
    auto whole = static_cast<unsigned long long>(bytes / unit);
    // The remainder counted in tenths of the unit: 63990000000 bytes in units of 1000000000 leave
    // 990000000, which is 9 tenths, so the text is "63.9 GB" and not "64 GB".
    auto tenth = static_cast<unsigned>(bytes % unit / (unit / 10));
    return tenth ? formatted("%llu.%u GB", whole, tenth) : formatted("%llu GB", whole);
}

Text sized(std::optional<std::uint64_t> exact, std::uint64_t floor, std::uint64_t unit) {
    // An exact size below the floor contradicts it and is not shown: 250 GB read for a disk whose
    // volume has 500 GB gives "至少 500 GB". A zero counts as not read, for either value.
    if (exact && *exact && *exact >= floor) return size_text(*exact, unit);
    if (floor) return "至少 " + size_text(floor, unit);
    return kNotRead;
}

Text instructions_text(const Windows11Facts& f) {
    Text missing;
    if (f.sse4_2 && !*f.sse4_2) missing = "SSE4.2";
    // Text() around the literal makes this a string concatenation; two plain literals could not be
    // added.
    if (f.popcnt && !*f.popcnt) missing += (missing.empty() ? "" : " 和 ") + Text("POPCNT");
    if (!missing.empty()) return "缺少 " + missing;
    // Reached when neither is known to be missing. Saying that both are supported takes both
    // readings, whereas a single one known to be missing was already named above, in step with
    // both().
    return f.sse4_2 && f.popcnt ? Text("都支持") : Text(kNotRead);
}

Text display_text(const Windows11Facts& f) {
    unsigned tenths = f.display_diagonal_tenths_inch;
    bool mode_told = f.display_width && f.display_height;
    if (!tenths && !mode_told) return kNotRead;
    // Whole sizes go without a decimal: 240 tenths read "24 英寸" and 238 read "23.8 英寸". When only
    // the size or only the resolution is known, the other half is worded as unknown instead of
    // dropping the line.
    Text size = !tenths         ? Text("尺寸未知")
                : tenths % 10   ? formatted("%u.%u 英寸", tenths / 10, tenths % 10)
                                : formatted("%u 英寸", tenths / 10);
    return size + "，" + (mode_told ? formatted("%ux%u", f.display_width, f.display_height) : Text("分辨率未知"));
}

Text joined_names(const std::vector<Requirement>& requirements) {
    Text names;
    // The separator goes before each name but the first, so an empty list gives an empty text.
    for (Requirement r : requirements) names += (names.empty() ? "" : "、") + requirement_name(r);
    return names;
}

void append_padded(Text& out, const Text& text, std::size_t width) {
    // Code page 936 takes one console column per byte: two for a Chinese
    // character, one for ASCII.
    out += text;
    // Longer text is kept whole and pushes the rest of its row to the right; the test also keeps
    // the subtraction from wrapping around.
    if (text.size() < width) out.append(width - text.size(), ' ');
}

}  // namespace

const std::vector<Requirement>& windows11_requirements() {
    // This order is the order of the table rows and of the names in the conclusion. A requirement
    // left out here is never judged or shown, even if the switches below handle it. The list is
    // built once and lives until the program ends, so the reference stays valid.
    static const std::vector<Requirement> all = {
        Requirement::Cpu64Bit, Requirement::CpuInstructions, Requirement::CpuCores, Requirement::CpuSpeed,
        Requirement::Memory,   Requirement::SystemDisk,      Requirement::Firmware, Requirement::SecureBoot,
        Requirement::Tpm,      Requirement::Display,
    };
    return all;
}

const char* requirement_id(Requirement requirement) {
    switch (requirement) {
        case Requirement::Cpu64Bit: return "cpu_64bit";
        case Requirement::CpuInstructions: return "cpu_instructions";
        case Requirement::CpuCores: return "cpu_cores";
        case Requirement::CpuSpeed: return "cpu_mhz";
        case Requirement::Memory: return "memory";
        case Requirement::SystemDisk: return "system_disk";
        case Requirement::Firmware: return "firmware";
        case Requirement::SecureBoot: return "secure_boot";
        case Requirement::Tpm: return "tpm";
        case Requirement::Display: return "display";
    }
    // Reached only for a value without a case above.
    return "";
}

Text requirement_name(Requirement requirement) {
    switch (requirement) {
        case Requirement::Cpu64Bit: return "64 位处理器";
        case Requirement::CpuInstructions: return "SSE4.2 和 POPCNT";
        case Requirement::CpuCores: return "处理器核心数";
        case Requirement::CpuSpeed: return "处理器频率";
        case Requirement::Memory: return "内存";
        case Requirement::SystemDisk: return "系统盘容量";
        case Requirement::Firmware: return "固件类型";
        case Requirement::SecureBoot: return "安全启动";
        case Requirement::Tpm: return "TPM";
        case Requirement::Display: return "显示器";
    }
    return "";
}

Text requirement_value_text(Requirement requirement, const Windows11Facts& f) {
    switch (requirement) {
        case Requirement::Cpu64Bit: return f.cpu_64bit ? Text(*f.cpu_64bit ? "支持" : "不支持") : Text(kNotRead);
        case Requirement::CpuInstructions: return instructions_text(f);
        case Requirement::CpuCores: return f.cpu_cores ? formatted("%u 核", f.cpu_cores) : Text(kNotRead);
        case Requirement::CpuSpeed: return f.cpu_mhz ? formatted("%u MHz", f.cpu_mhz) : Text(kNotRead);
        case Requirement::Memory: return sized(f.installed_memory_bytes, f.os_memory_bytes, kGiB);
        // A missing volume size becomes a floor of 0, which sized() takes as no floor at all.
        case Requirement::SystemDisk: return sized(f.system_disk_bytes, f.system_volume_bytes.value_or(0), kGB);
        case Requirement::Firmware:
            switch (f.firmware) {
                case FirmwareType::Uefi: return "UEFI";
                case FirmwareType::Bios: return "传统 BIOS";
                // Leaves the inner switch only; the return after it words the missing reading.
                case FirmwareType::Unknown: break;
            }
            return kNotRead;
        case Requirement::SecureBoot:
            // A flag that was read comes first; the firmware type is consulted only in its
            // absence, as in requirement_verdict().
            if (f.secure_boot) return *f.secure_boot ? "已开启" : "未开启";
            return f.firmware == FirmwareType::Bios ? Text("未开启（传统 BIOS 启动）") : Text(kNotRead);
        case Requirement::Tpm:
            switch (f.tpm) {
                case TpmState::Version20: return "TPM 2.0";
                case TpmState::Version12: return "TPM 1.2";
                case TpmState::Absent: return "没有找到 TPM";
                case TpmState::Unknown: break;
            }
            return kNotRead;
        case Requirement::Display: return display_text(f);
    }
    return kNotRead;
}

Verdict requirement_verdict(Requirement requirement, const Windows11Facts& f) {
    switch (requirement) {
        case Requirement::Cpu64Bit: return known(f.cpu_64bit);
        case Requirement::CpuInstructions: return both(f.sse4_2, f.popcnt);
        // A core count of 0 means it was not read, so it ends as unknown and not as too few.
        case Requirement::CpuCores: return at_least(f.cpu_cores, kMinCpuCores);
        case Requirement::CpuSpeed: return at_least(f.cpu_mhz, kMinCpuMhz);
        case Requirement::Memory: return at_least(f.installed_memory_bytes, f.os_memory_bytes, kMinMemoryBytes);
        case Requirement::SystemDisk:
            return at_least(f.system_disk_bytes, f.system_volume_bytes.value_or(0), kMinSystemDiskBytes);
        case Requirement::Firmware:
            // Tested first, because the next line turns everything other than UEFI into a failure.
            if (f.firmware == FirmwareType::Unknown) return Verdict::Unknown;
            return f.firmware == FirmwareType::Uefi ? Verdict::Ok : Verdict::Fail;
        case Requirement::SecureBoot:
            // Started from a legacy BIOS, Secure Boot cannot be on.
            if (!f.secure_boot && f.firmware == FirmwareType::Bios) return Verdict::Fail;
            return known(f.secure_boot);
        case Requirement::Tpm:
            // Must be ruled out before the line below, where TPM 1.2 and an absent TPM both fail.
            if (f.tpm == TpmState::Unknown) return Verdict::Unknown;
            return f.tpm == TpmState::Version20 ? Verdict::Ok : Verdict::Fail;
        case Requirement::Display: return display_verdict(f);
    }
    return Verdict::Unknown;
}

Verdict windows11_verdict(const Windows11Facts& facts) {
    // Failures are looked for first, so one failed item decides the result however many others are
    // unknown. Ok is left only when both lists are empty, that is, when each requirement was read
    // and met.
    if (!requirements_judged(facts, Verdict::Fail).empty()) return Verdict::Fail;
    if (!requirements_judged(facts, Verdict::Unknown).empty()) return Verdict::Unknown;
    return Verdict::Ok;
}

std::vector<Requirement> requirements_judged(const Windows11Facts& facts, Verdict verdict) {
    std::vector<Requirement> found;
    for (Requirement r : windows11_requirements()) {
        // Judged anew from the facts on each call; the result keeps the order of
        // windows11_requirements().
        if (requirement_verdict(r, facts) == verdict) found.push_back(r);
    }
    return found;
}

const char* verdict_id(Verdict verdict) {
    switch (verdict) {
        case Verdict::Ok: return "ok";
        case Verdict::Fail: return "fail";
        case Verdict::Unknown: break;
    }
    return "unknown";
}

Text windows11_table(const Windows11Facts& facts) {
    const Text kHeading[3] = {"项目", "读到的值", "结果"};
    // The widths start from the headings, so a column is never narrower than its title.
    std::size_t name_width = kHeading[0].size();
    std::size_t value_width = kHeading[1].size();
    for (Requirement r : windows11_requirements()) {
        name_width = std::max(name_width, requirement_name(r).size());
        // Measured with the same functions that fill the rows below, so no cell can outgrow its
        // column.
        value_width = std::max(value_width, requirement_value_text(r, facts).size());
    }
    // Two blanks remain after the longest cell. In code page 936 the longest name, "SSE4.2 和
    // POPCNT", takes 16 bytes, which makes that column 18 wide.
    name_width += 2;
    value_width += 2;

    Text table = "Windows 11 硬件要求检查\r\n\r\n";
    append_padded(table, kHeading[0], name_width);
    append_padded(table, kHeading[1], value_width);
    // The last column needs no padding, as nothing follows it on the line.
    table += kHeading[2] + "\r\n";
    // Indexed by the number of the enumerator, so the words must stand in the order in which
    // Verdict declares its values; reordering the enum alone would print wrong results.
    static const char* const kResults[] = {"通过", "不通过", "未知"};  // by Verdict
    for (Requirement r : windows11_requirements()) {
        append_padded(table, requirement_name(r), name_width);
        append_padded(table, requirement_value_text(r, facts), value_width);
        table += kResults[static_cast<int>(requirement_verdict(r, facts))];
        table += "\r\n";
    }
    table += "\r\n";
    switch (windows11_verdict(facts)) {
        case Verdict::Ok:
            table += "结论：满足 Windows 11 的全部硬件要求。\r\n";
            break;
        case Verdict::Fail:
            table += "结论：不满足 Windows 11 的硬件要求（不通过：" +
                     joined_names(requirements_judged(facts, Verdict::Fail)) + "）。\r\n";
            break;
        case Verdict::Unknown:
            table += "结论：没有发现不满足的要求，但有几项未能读取（" +
                     joined_names(requirements_judged(facts, Verdict::Unknown)) + "），无法断定。\r\n";
            break;
    }
    table += "注：未核对微软公布的支持处理器型号列表。\r\n";
    return table;
}

int windows11_exit_code(Verdict verdict) {
    switch (verdict) {
        case Verdict::Ok: return 0;
        case Verdict::Fail: return kExitRequirementNotMet;
        // Shares the return below with any value outside the enum, so neither can end as 0, the
        // code for a machine that meets everything.
        case Verdict::Unknown: break;
    }
    return kExitRequirementUnknown;
}

}  // namespace kcreport
