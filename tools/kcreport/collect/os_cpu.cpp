// Operating system version and edition, processor brand and counts.
#include <windows.h>
#include <cpuid.h>

#include <cstring>
#include <vector>

#include "base/dynamic_api.h"
#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/registry.h"
#include "tools/kcreport/collect/wide_text.h"

namespace kcreport {

OsFacts read_os_facts() {
    OsFacts os;
    OSVERSIONINFOEXW version{};
    // Both version calls read this size to learn which form of the structure they were handed, so
    // it must be set before either one.
    version.dwOSVersionInfoSize = sizeof version;
    // RtlGetVersion tells the truth where GetVersionEx answers what the
    // program's manifest asks for.
    using RtlGetVersionFn = LONG(WINAPI*)(OSVERSIONINFOEXW*);
    auto rtl_get_version = win::loaded_module_function<RtlGetVersionFn>("ntdll.dll", "RtlGetVersion");
    bool known = rtl_get_version && rtl_get_version(&version) == 0;
    if (!known) {
        // Starts from zeros again, so nothing a failed first call wrote can mix with the second
        // call's answer.
        version = OSVERSIONINFOEXW{};
        version.dwOSVersionInfoSize = sizeof version;
        known = ::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&version)) != FALSE;
    }
    if (known) {
        os.major = version.dwMajorVersion;
        os.minor = version.dwMinorVersion;
        // Keeps the low word, since Windows 9x packs the version number into the high one:
        // 0x040A08AE gives build 2222.
        os.build = version.dwBuildNumber & 0xFFFF;
        os.service_pack = to_report_text(version.szCSDVersion, wcsnlen(version.szCSDVersion, 128));
        // Zero is what the cleared structure holds when the call did not fill the field, and it
        // counts as a workstation.
        os.workstation = version.wProductType == VER_NT_WORKSTATION || version.wProductType == 0;
        os.xp_home = (version.wSuiteMask & VER_SUITE_PERSONAL) != 0;
    }
    // A key that cannot be opened comes back empty and its string() gives nothing, so product_name
    // then simply stays as it was.
    RegistryKey current = RegistryKey::open(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion");
    if (auto name = current.string(L"ProductName")) os.product_name = to_report_text(*name);

    // A 64-bit process runs only on a 64-bit Windows; a 32-bit one asks
    // whether it runs under WOW64 (IsWow64Process came with XP SP2).
    if constexpr (sizeof(void*) == 8) {
        os.is_64bit = true;
    } else {
        using IsWow64ProcessFn = BOOL(WINAPI*)(HANDLE, PBOOL);
        auto is_wow64 = win::loaded_module_function<IsWow64ProcessFn>("kernel32.dll", "IsWow64Process");
        BOOL wow64 = FALSE;
        os.is_64bit = is_wow64 && is_wow64(::GetCurrentProcess(), &wow64) && wow64;
    }
    return os;
}

namespace {

// Asks for the size first, then for the entries. One entry describes one core, and its affinity
// mask has one bit for each logical processor of that core.
void processor_counts(CpuFacts& cpu) {
    using GetLogicalProcessorInformationFn = BOOL(WINAPI*)(PSYSTEM_LOGICAL_PROCESSOR_INFORMATION, PDWORD);
    auto get_info =
        win::loaded_module_function<GetLogicalProcessorInformationFn>("kernel32.dll", "GetLogicalProcessorInformation");
    DWORD size = 0;
    if (get_info && !get_info(nullptr, &size) && ::GetLastError() == ERROR_INSUFFICIENT_BUFFER && size > 0) {
        // The division rounds down, so one entry is added to hold any remainder; size is then set
        // to the real capacity.
        std::vector<SYSTEM_LOGICAL_PROCESSOR_INFORMATION> entries(size / sizeof(SYSTEM_LOGICAL_PROCESSOR_INFORMATION) +
                                                                  1);
        size = static_cast<DWORD>(entries.size() * sizeof entries[0]);
        if (get_info(entries.data(), &size)) {
            std::size_t count = size / sizeof entries[0];
            for (std::size_t i = 0; i < count; ++i) {
                if (entries[i].Relationship != RelationProcessorCore) continue;
                ++cpu.cores;
                // Clearing the lowest set bit on each pass counts the bits: 1010 becomes 1000,
                // then 0, which makes two threads.
                for (ULONG_PTR mask = entries[i].ProcessorMask; mask; mask &= mask - 1) ++cpu.threads;
            }
        }
    }
    if (cpu.threads == 0) {
        SYSTEM_INFO info{};
        ::GetSystemInfo(&info);
        // Zero cores means "not told", which lets the report fall back on the firmware's core
        // counts.
        cpu.cores = 0;
        cpu.threads = info.dwNumberOfProcessors;
    }
}

}  // namespace

CpuFacts read_cpu_facts() {
    CpuFacts cpu;
    unsigned a = 0, b = 0, c = 0, d = 0;
    unsigned highest_extended = __get_cpuid_max(0x80000000, nullptr);
    // The brand takes three leaves of 16 bytes, 48 in all; the 49th byte stays zero and ends the
    // string.
    if (highest_extended >= 0x80000004) {
        char brand[49] = {};
        for (unsigned leaf = 0; leaf < 3; ++leaf) {
            __cpuid(0x80000002 + leaf, a, b, c, d);
            unsigned words[4] = {a, b, c, d};
            std::memcpy(brand + leaf * 16, words, sizeof words);
        }
        cpu.brand = firmware_to_report_text(brand);
    }
    // This also holds for an empty string, so a missing brand and one of blanks alone both lead to
    // the registry.
    if (cpu.brand.find_first_not_of(' ') == std::string::npos) {
        cpu.brand.clear();
        RegistryKey processor =
            RegistryKey::open(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");
        if (auto name = processor.string(L"ProcessorNameString")) cpu.brand = to_report_text(*name);
    }
    // Bit 31 of ECX tells that a hypervisor is present. The leaf is then read without the range
    // check of __get_cpuid, which would compare 0x40000000 with the highest basic leaf and refuse
    // it.
    if (__get_cpuid(1, &a, &b, &c, &d) && (c & (1u << 31))) {
        __cpuid(0x40000000, a, b, c, d);
        char vendor[13] = {};
        std::memcpy(vendor, &b, 4);
        std::memcpy(vendor + 4, &c, 4);
        std::memcpy(vendor + 8, &d, 4);
        cpu.hypervisor_vendor = vendor;
    }
    processor_counts(cpu);
    return cpu;
}

}  // namespace kcreport
