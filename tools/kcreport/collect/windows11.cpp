// The facts behind the Windows 11 check that the inventory does not hold:
// processor features, clock, how the system was booted, Secure Boot, the
// TPM and the primary display's mode. Whatever a Windows version cannot
// tell stays unset, so the check says "unknown" instead of guessing.
#include <windows.h>
#include <cpuid.h>

#include "base/dynamic_api.h"
#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/registry.h"
#include "tools/kcreport/collect/system_dlls.h"

namespace kcreport {
namespace {

void read_cpu_features(Windows11Facts& facts, bool os_is_64bit) {
    unsigned a = 0, b = 0, c = 0, d = 0;
    if (__get_cpuid(1, &a, &b, &c, &d)) {
        facts.sse4_2 = (c & (1u << 20)) != 0;
        facts.popcnt = (c & (1u << 23)) != 0;
    }
    // A 64-bit Windows runs only on a 64-bit processor; otherwise the
    // long-mode bit tells.
    if (os_is_64bit) {
        facts.cpu_64bit = true;
    } else if (__get_cpuid(0x80000001, &a, &b, &c, &d)) {
        facts.cpu_64bit = (d & (1u << 29)) != 0;
    }
}

unsigned read_cpu_mhz() {
    RegistryKey processor = RegistryKey::open(HKEY_LOCAL_MACHINE, L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0");
    std::optional<std::uint64_t> mhz = processor.number(L"~MHz");
    return mhz && *mhz < 1000000 ? static_cast<unsigned>(*mhz) : 0;
}

// GetFirmwareType (Windows 8) knows; before it, reading any firmware
// variable fails with ERROR_INVALID_FUNCTION on a system started from a
// legacy BIOS and with another error on UEFI.
FirmwareType read_firmware_type() {
    enum : int { kTypeBios = 1, kTypeUefi = 2 };  // FIRMWARE_TYPE
    using GetFirmwareTypeFn = BOOL(WINAPI*)(int*);
    auto get_type = win::loaded_module_function<GetFirmwareTypeFn>("kernel32.dll", "GetFirmwareType");
    int type = 0;
    if (get_type && get_type(&type)) {
        if (type == kTypeBios) return FirmwareType::Bios;
        if (type == kTypeUefi) return FirmwareType::Uefi;
    }
    using GetVariableFn = DWORD(WINAPI*)(LPCSTR, LPCSTR, PVOID, DWORD);
    auto get_variable = win::loaded_module_function<GetVariableFn>("kernel32.dll", "GetFirmwareEnvironmentVariableA");
    if (!get_variable) return FirmwareType::Unknown;
    if (get_variable("", "{00000000-0000-0000-0000-000000000000}", nullptr, 0)) return FirmwareType::Uefi;
    switch (::GetLastError()) {
        case ERROR_INVALID_FUNCTION: return FirmwareType::Bios;
        // The variable store exists; reading it is refused or finds nothing.
        case ERROR_NOACCESS:
        case ERROR_PRIVILEGE_NOT_HELD:
        case ERROR_ACCESS_DENIED:
        case ERROR_ENVVAR_NOT_FOUND:
        case ERROR_INSUFFICIENT_BUFFER: return FirmwareType::Uefi;
        default: return FirmwareType::Unknown;
    }
}

std::optional<bool> read_secure_boot() {
    RegistryKey state = RegistryKey::open(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet\\Control\\SecureBoot\\State");
    std::optional<std::uint64_t> enabled = state.number(L"UEFISecureBootEnabled");
    if (!enabled) return std::nullopt;
    return *enabled != 0;
}

// Tbsi_GetDeviceInfo came with Windows 8.
TpmState read_tpm() {
    struct TpmDeviceInfo {
        UINT32 struct_version;
        UINT32 tpm_version;  // 1: 1.2, 2: 2.0
        UINT32 interface_type;
        UINT32 implementation_revision;
    };
    constexpr UINT32 kTbsSuccess = 0;
    constexpr UINT32 kTpmNotFound = 0x8028400F;  // TBS_E_TPM_NOT_FOUND
    using GetDeviceInfoFn = UINT32(WINAPI*)(UINT32, PVOID);
    win::unique_hmodule tbs = sys::load_system_library("tbs.dll");
    auto get_info = win::module_function<GetDeviceInfoFn>(tbs.get(), "Tbsi_GetDeviceInfo");
    if (!get_info) return TpmState::Unknown;
    TpmDeviceInfo info{};
    UINT32 result = get_info(sizeof info, &info);
    if (result == kTpmNotFound) return TpmState::Absent;
    if (result != kTbsSuccess) return TpmState::Unknown;
    if (info.tpm_version == 2) return TpmState::Version20;
    if (info.tpm_version == 1) return TpmState::Version12;
    return TpmState::Unknown;
}

void read_display(Windows11Facts& facts, const std::vector<MonitorFacts>& monitors) {
    for (const MonitorFacts& monitor : monitors) {
        if (monitor.primary && monitor.edid_matched) facts.display_diagonal_tenths_inch = monitor.diagonal_tenths_inch;
    }
    // Without this, Windows scales what a program unaware of the DPI setting
    // is told about the screen; this tool opens no window it would blur.
    using SetDpiAwareFn = BOOL(WINAPI*)();
    if (auto set_aware = win::loaded_module_function<SetDpiAwareFn>("user32.dll", "SetProcessDPIAware")) set_aware();
    DEVMODEW mode{};
    mode.dmSize = sizeof mode;
    if (::EnumDisplaySettingsW(nullptr, ENUM_CURRENT_SETTINGS, &mode) &&
        (mode.dmFields & (DM_PELSWIDTH | DM_PELSHEIGHT)) == (DM_PELSWIDTH | DM_PELSHEIGHT)) {
        facts.display_width = mode.dmPelsWidth;
        facts.display_height = mode.dmPelsHeight;
    }
}

}  // namespace

Windows11Facts read_windows11_facts(const Inventory& inventory) {
    Windows11Facts facts;
    read_cpu_features(facts, inventory.os.is_64bit);
    facts.cpu_cores = inventory.cpu_cores;
    facts.cpu_mhz = read_cpu_mhz();
    facts.installed_memory_bytes = installed_memory_bytes(inventory);
    facts.os_memory_bytes = inventory.os_memory.total_bytes;
    SystemDiskSize disk = read_system_disk_size();
    facts.system_disk_bytes = disk.disk_bytes;
    facts.system_volume_bytes = disk.volume_bytes;
    facts.firmware = read_firmware_type();
    facts.secure_boot = read_secure_boot();
    facts.tpm = read_tpm();
    read_display(facts, inventory.monitors);
    return facts;
}

}  // namespace kcreport
