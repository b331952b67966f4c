// The few SetupAPI calls the report needs, bound at run time from the
// system folder's setupapi.dll.
#pragma once

#include <windows.h>
#include <setupapi.h>

#include <optional>
#include <string>
#include <vector>

#include "base/win_handles.h"

namespace kcreport {

class SetupApi {
public:
    static SetupApi load();
    explicit operator bool() const { return get_class_devs_ != nullptr; }

    class DeviceList;
    // Present devices of a setup class (`guid`) or of an enumerator ("PCI").
    DeviceList present_devices(const GUID* guid, const wchar_t* enumerator) const;

private:
    friend class DeviceList;
    using GetClassDevsFn = HDEVINFO(WINAPI*)(const GUID*, PCWSTR, HWND, DWORD);
    using EnumDeviceInfoFn = BOOL(WINAPI*)(HDEVINFO, DWORD, PSP_DEVINFO_DATA);
    using GetPropertyFn = BOOL(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, PDWORD, PBYTE, DWORD, PDWORD);
    using OpenDevRegKeyFn = HKEY(WINAPI*)(HDEVINFO, PSP_DEVINFO_DATA, DWORD, DWORD, DWORD, REGSAM);
    using DestroyListFn = BOOL(WINAPI*)(HDEVINFO);

    win::unique_hmodule module_;
    GetClassDevsFn get_class_devs_ = nullptr;
    EnumDeviceInfoFn enum_device_info_ = nullptr;
    GetPropertyFn get_property_ = nullptr;
    OpenDevRegKeyFn open_dev_reg_key_ = nullptr;
    DestroyListFn destroy_list_ = nullptr;
};

// Owns one device information set.
class SetupApi::DeviceList {
public:
    DeviceList(const SetupApi& api, HDEVINFO list) : api_(&api), list_(list) {}
    ~DeviceList();
    DeviceList(const DeviceList&) = delete;
    DeviceList& operator=(const DeviceList&) = delete;
    DeviceList(DeviceList&& other) noexcept;

    bool next(SP_DEVINFO_DATA& device, DWORD index) const;
    std::optional<std::wstring> text_property(SP_DEVINFO_DATA& device, DWORD property) const;
    std::vector<std::wstring> multi_text_property(SP_DEVINFO_DATA& device, DWORD property) const;
    // The device's hardware key (DIREG_DEV), read-only; null when it has none.
    HKEY open_device_key(SP_DEVINFO_DATA& device) const;

private:
    std::vector<wchar_t> raw_property(SP_DEVINFO_DATA& device, DWORD property, DWORD expected_type) const;

    const SetupApi* api_;
    HDEVINFO list_;
};

}  // namespace kcreport
