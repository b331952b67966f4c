/*
 * Binds the device functions at run time and wraps a device information set in an owner that lists
 * devices and reads their properties. A caller loads the API, opens a list, calls next with a
 * rising index until it gives false, and passes the filled device record to the property readers.
 * When binding fails, lists come out empty, so that loop ends at once.
 */
#include "tools/kcreport/collect/setup_api.h"

#include <utility>

#include "base/dynamic_api.h"
#include "tools/kcreport/collect/system_dlls.h"

namespace kcreport {

SetupApi SetupApi::load() {
    SetupApi api;
    api.module_ = sys::load_system_library("setupapi.dll");
    api.enum_device_info_ = win::module_function<EnumDeviceInfoFn>(api.module_.get(), "SetupDiEnumDeviceInfo");
    api.get_property_ = win::module_function<GetPropertyFn>(api.module_.get(), "SetupDiGetDeviceRegistryPropertyW");
    api.open_dev_reg_key_ = win::module_function<OpenDevRegKeyFn>(api.module_.get(), "SetupDiOpenDevRegKey");
    api.destroy_list_ = win::module_function<DestroyListFn>(api.module_.get(), "SetupDiDestroyDeviceInfoList");
    // This pointer is set last and only when the other four are there. It is the one tested later,
    // so the list's methods can call the others unchecked.
    if (api.enum_device_info_ && api.get_property_ && api.open_dev_reg_key_ && api.destroy_list_) {
        api.get_class_devs_ = win::module_function<GetClassDevsFn>(api.module_.get(), "SetupDiGetClassDevsW");
    }
    return api;
}

// The list keeps a pointer to this object, which must therefore stay alive and in place as long as
// the list does.
SetupApi::DeviceList SetupApi::present_devices(const GUID* guid, const wchar_t* enumerator) const {
    if (!get_class_devs_) return DeviceList(*this, INVALID_HANDLE_VALUE);
    // Without a class GUID the call needs the all-classes flag, or it has nothing to select by.
    DWORD flags = DIGCF_PRESENT | (guid ? 0 : DIGCF_ALLCLASSES);
    return DeviceList(*this, get_class_devs_(guid, enumerator, nullptr, flags));
}

SetupApi::DeviceList::~DeviceList() {
    if (list_ != INVALID_HANDLE_VALUE && list_ != nullptr) api_->destroy_list_(list_);
}

// The source is left with the invalid handle, so the set is destroyed once.
SetupApi::DeviceList::DeviceList(DeviceList&& other) noexcept
    : api_(other.api_), list_(std::exchange(other.list_, INVALID_HANDLE_VALUE)) {}

bool SetupApi::DeviceList::next(SP_DEVINFO_DATA& device, DWORD index) const {
    if (list_ == INVALID_HANDLE_VALUE || list_ == nullptr) return false;
    // The system checks cbSize on each call, so the record is rebuilt even when the caller reuses
    // it.
    device = SP_DEVINFO_DATA{};
    device.cbSize = sizeof device;
    return api_->enum_device_info_(list_, index, &device) != FALSE;
}

std::vector<wchar_t> SetupApi::DeviceList::raw_property(SP_DEVINFO_DATA& device, DWORD property,
                                                        DWORD expected_type) const {
    DWORD type = 0;
    DWORD size = 0;
    // Asked without a buffer, this call only serves to learn the size. Its result is ignored, and
    // a size of zero means there is no such property.
    api_->get_property_(list_, &device, property, &type, nullptr, 0, &size);
    if (size == 0 || size > 64 * 1024) return {};
    // Two extra terminators make even a cut multi-string end properly.
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 2, L'\0');
    if (!api_->get_property_(list_, &device, property, &type, reinterpret_cast<BYTE*>(buffer.data()), size,
                             nullptr) ||
        type != expected_type) {
        return {};
    }
    return buffer;
}

std::optional<std::wstring> SetupApi::DeviceList::text_property(SP_DEVINFO_DATA& device, DWORD property) const {
    std::vector<wchar_t> buffer = raw_property(device, property, REG_SZ);
    if (buffer.empty()) return std::nullopt;
    return std::wstring(buffer.data());
}

std::vector<std::wstring> SetupApi::DeviceList::multi_text_property(SP_DEVINFO_DATA& device, DWORD property) const {
    std::vector<wchar_t> buffer = raw_property(device, property, REG_MULTI_SZ);
    std::vector<std::wstring> texts;
    // Steps over each text and its terminator until an empty text: in "AB", "C" the entries start
    // at 0 and 3, and the zero at 5 ends the loop.
    for (const wchar_t* entry = buffer.data(); !buffer.empty() && *entry; entry += texts.back().size() + 1) {
        texts.emplace_back(entry);
    }
    return texts;
}

HKEY SetupApi::DeviceList::open_device_key(SP_DEVINFO_DATA& device) const {
    HKEY key = api_->open_dev_reg_key_(list_, &device, DICS_FLAG_GLOBAL, 0, DIREG_DEV, KEY_QUERY_VALUE);
    // Failure is reported as INVALID_HANDLE_VALUE, not null, and is mapped here. A key that is
    // returned belongs to the caller, who must close it.
    return key == INVALID_HANDLE_VALUE ? nullptr : key;
}

}  // namespace kcreport
