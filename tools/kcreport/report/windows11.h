// Whether the machine meets the hardware requirements of Windows 11, from
// facts read beforehand. Plain C++: each requirement is judged "ok", "fail"
// or "unknown", and "unknown" is the answer whenever the facts do not settle
// it; nothing is assumed. Microsoft's list of supported processor models is
// not checked.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "base/types.h"

namespace kcreport {

enum class Verdict { Ok, Fail, Unknown };
enum class FirmwareType { Unknown, Bios, Uefi };
enum class TpmState { Unknown, Absent, Version12, Version20 };

struct Windows11Facts {
    std::optional<bool> cpu_64bit;  // long mode (CPUID), or running a 64-bit Windows
    std::optional<bool> sse4_2;
    std::optional<bool> popcnt;
    unsigned cpu_cores = 0;  // physical cores; 0: not told
    unsigned cpu_mhz = 0;    // 0: not told
    std::optional<std::uint64_t> installed_memory_bytes;
    std::uint64_t os_memory_bytes = 0;  // what the OS manages: never more than is installed
    std::optional<std::uint64_t> system_disk_bytes;
    std::optional<std::uint64_t> system_volume_bytes;  // never more than its disk holds
    FirmwareType firmware = FirmwareType::Unknown;     // how this Windows was booted
    std::optional<bool> secure_boot;
    TpmState tpm = TpmState::Unknown;
    unsigned display_diagonal_tenths_inch = 0;  // primary display's EDID; 0: not told
    unsigned display_width = 0;                 // its current mode; 0: not told
    unsigned display_height = 0;
};

// In the order the console table lists them.
enum class Requirement {
    Cpu64Bit,
    CpuInstructions,
    CpuCores,
    CpuSpeed,
    Memory,
    SystemDisk,
    Firmware,
    SecureBoot,
    Tpm,
    Display,
};
const std::vector<Requirement>& windows11_requirements();

// The JSON name ("cpu_64bit" ...), the console's Chinese name, and the
// console's wording of the value read (code page 936).
const char* requirement_id(Requirement requirement);
Text requirement_name(Requirement requirement);
Text requirement_value_text(Requirement requirement, const Windows11Facts& facts);

Verdict requirement_verdict(Requirement requirement, const Windows11Facts& facts);
// "ok" only when every requirement is ok, "fail" when any fails, else "unknown".
Verdict windows11_verdict(const Windows11Facts& facts);
std::vector<Requirement> requirements_judged(const Windows11Facts& facts, Verdict verdict);
const char* verdict_id(Verdict verdict);  // "ok", "fail", "unknown"

// "kcreport /win11": one line per requirement (name, value read, 通过 /
// 不通过 / 未知) and the conclusion; CRLF lines, code page 936.
Text windows11_table(const Windows11Facts& facts);

// Exit code of "kcreport /win11": 0 all met, 4 some not met, 5 none failed
// but some could not be read.
constexpr int kExitRequirementNotMet = 4;
constexpr int kExitRequirementUnknown = 5;
int windows11_exit_code(Verdict verdict);

// The thresholds.
constexpr std::uint64_t kMinMemoryBytes = 4ull << 30;          // 4 GiB
constexpr std::uint64_t kMinSystemDiskBytes = 64000000000ull;  // 64 GB as disks are sold
constexpr unsigned kMinCpuMhz = 1000;
constexpr unsigned kMinCpuCores = 2;
constexpr unsigned kMinDiagonalTenthsInch = 90;
constexpr unsigned kMinDisplayLongSide = 1280;
constexpr unsigned kMinDisplayShortSide = 720;

}  // namespace kcreport
