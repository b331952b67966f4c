// SMBIOS table bytes from the firmware-table call, or from WMI on XP.
#include <windows.h>
#include <objbase.h>
#include <wbemcli.h>

#include "base/com_ref.h"
#include "base/dynamic_api.h"
#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/system_dlls.h"

namespace kcreport {
namespace {

constexpr DWORD kRawSmbiosProvider = 0x52534D42;  // 'RSMB'
// Upper bound of 1 MiB for a table from either source, so that a wrong size cannot cause a huge
// allocation.
constexpr UINT kMaxTableBytes = 1u << 20;
// The firmware-table call puts this header before the structures: a calling-method byte, major and
// minor version, a revision byte and a four-byte length.
constexpr std::size_t kRawHeaderSize = 8;

// WMI's class ids (wbemuuid is not linked).
const CLSID kWbemLocatorClass = {0x4590f811, 0x1d3a, 0x11d0, {0x89, 0x1f, 0x00, 0xaa, 0x00, 0x4b, 0x2e, 0x24}};
const IID kWbemLocatorInterface = {0xdc12a687, 0x737f, 0x11cf, {0x88, 0x4d, 0x00, 0xaa, 0x00, 0x4b, 0x2e, 0x24}};
// Limits the wait for the row, so a WMI service that hangs cannot block the report for good.
constexpr long kNextTimeoutMs = 10000;

// The functions for strings, variants and arrays that WMI's interfaces need. The wrappers below
// keep a reference to this object, so it must outlive them.
struct OleAutomation {
    win::unique_hmodule module;
    BSTR(WINAPI* alloc_string)(const OLECHAR*) = nullptr;
    void(WINAPI* free_string)(BSTR) = nullptr;
    HRESULT(WINAPI* clear_variant)(VARIANTARG*) = nullptr;
    HRESULT(WINAPI* lower_bound)(SAFEARRAY*, UINT, LONG*) = nullptr;
    HRESULT(WINAPI* upper_bound)(SAFEARRAY*, UINT, LONG*) = nullptr;
    HRESULT(WINAPI* access_data)(SAFEARRAY*, void**) = nullptr;
    HRESULT(WINAPI* unaccess_data)(SAFEARRAY*) = nullptr;

    // True only when every function was found, which is why the code after a successful load calls
    // them without further tests.
    bool load() {
        module = sys::load_system_library("oleaut32.dll");
        alloc_string = win::module_function<decltype(alloc_string)>(module.get(), "SysAllocString");
        free_string = win::module_function<decltype(free_string)>(module.get(), "SysFreeString");
        clear_variant = win::module_function<decltype(clear_variant)>(module.get(), "VariantClear");
        lower_bound = win::module_function<decltype(lower_bound)>(module.get(), "SafeArrayGetLBound");
        upper_bound = win::module_function<decltype(upper_bound)>(module.get(), "SafeArrayGetUBound");
        access_data = win::module_function<decltype(access_data)>(module.get(), "SafeArrayAccessData");
        unaccess_data = win::module_function<decltype(unaccess_data)>(module.get(), "SafeArrayUnaccessData");
        return alloc_string && free_string && clear_variant && lower_bound && upper_bound && access_data &&
               unaccess_data;
    }
};

// A BSTR made and freed through the run-time bound oleaut32.
class OwnedBstr {
public:
    // The allocation gives null when memory runs out; the destructor then has nothing to free.
    OwnedBstr(const OleAutomation& ole, const wchar_t* text) : ole_(ole), text_(ole.alloc_string(text)) {}
    ~OwnedBstr() { if (text_) ole_.free_string(text_); }
    OwnedBstr(const OwnedBstr&) = delete;
    OwnedBstr& operator=(const OwnedBstr&) = delete;
    BSTR get() const { return text_; }

private:
    const OleAutomation& ole_;
    BSTR text_;
};

class OwnedVariant {
public:
    // Starts as VT_EMPTY, so clearing it is valid even if no value was ever stored.
    explicit OwnedVariant(const OleAutomation& ole) : ole_(ole) { value_.vt = VT_EMPTY; }
    ~OwnedVariant() { ole_.clear_variant(&value_); }
    OwnedVariant(const OwnedVariant&) = delete;
    OwnedVariant& operator=(const OwnedVariant&) = delete;
    VARIANT* get() { return &value_; }

private:
    const OleAutomation& ole_;
    VARIANT value_{};
};

// WMI may deliver a small integer in different variant types. Only the low byte is kept, and other
// types, including an empty variant, give nothing.
std::optional<std::uint8_t> small_number(VARIANT* value) {
    switch (value->vt) {
        case VT_UI1: return value->bVal;
        case VT_I2: return static_cast<std::uint8_t>(value->iVal);
        case VT_I4: return static_cast<std::uint8_t>(value->lVal);
        default: return std::nullopt;
    }
}

}  // namespace

std::optional<SmbiosBytes> read_smbios_from_firmware_table() {
    using GetFirmwareTableFn = UINT(WINAPI*)(DWORD, DWORD, PVOID, DWORD);
    auto get_table = win::loaded_module_function<GetFirmwareTableFn>("kernel32.dll", "GetSystemFirmwareTable");
    if (!get_table) return std::nullopt;
    UINT size = get_table(kRawSmbiosProvider, 0, nullptr, 0);
    // A size of 8 or less would be a header without any structures, and zero is how the call
    // reports failure.
    if (size <= kRawHeaderSize || size > kMaxTableBytes) return std::nullopt;
    ByteBuffer raw(size);
    UINT got = get_table(kRawSmbiosProvider, 0, raw.data(), size);
    // The second answer is checked again: a result above size means the buffer was too small and
    // was not filled.
    if (got <= kRawHeaderSize || got > size) return std::nullopt;

    SmbiosBytes bytes;
    bytes.major = raw[1];
    bytes.minor = raw[2];
    // Little-endian, so the bytes 34 12 00 00 give 0x1234, or 4660.
    std::uint32_t length = raw[4] | (raw[5] << 8) | (raw[6] << 16) | (static_cast<std::uint32_t>(raw[7]) << 24);
    std::size_t available = got - kRawHeaderSize;
    // The header's length is cut to the bytes really received, which keeps the copy below inside
    // the buffer.
    if (length > available) length = static_cast<std::uint32_t>(available);
    bytes.table.assign(raw.begin() + kRawHeaderSize, raw.begin() + kRawHeaderSize + length);
    return bytes;
}

// Queries WMI for the row holding the raw table and copies its bytes out. `reached` is moved
// forward at each stage, so after an empty result it still shows where the attempt stopped.
std::optional<SmbiosBytes> read_smbios_from_wmi(WmiSmbiosStep* reached) {
    WmiSmbiosStep ignored;
    // A local stands in when the caller passes null, so the steps can be recorded without testing
    // the pointer each time.
    WmiSmbiosStep& step = reached ? *reached : ignored;
    step = WmiSmbiosStep::NotStarted;
    win::unique_hmodule ole32 = sys::load_system_library("ole32.dll");
    auto initialize = win::module_function<HRESULT(WINAPI*)(LPVOID, DWORD)>(ole32.get(), "CoInitializeEx");
    auto uninitialize = win::module_function<void(WINAPI*)()>(ole32.get(), "CoUninitialize");
    auto create_instance = win::module_function<HRESULT(WINAPI*)(REFCLSID, LPUNKNOWN, DWORD, REFIID, LPVOID*)>(
        ole32.get(), "CoCreateInstance");
    auto set_blanket = win::module_function<HRESULT(WINAPI*)(IUnknown*, DWORD, DWORD, OLECHAR*, DWORD, DWORD,
                                                              RPC_AUTH_IDENTITY_HANDLE, DWORD)>(
        ole32.get(), "CoSetProxyBlanket");
    OleAutomation ole;
    if (!initialize || !uninitialize || !create_instance || !set_blanket || !ole.load()) return std::nullopt;

    // A failure does not end the attempt, because the thread may already run COM in another mode.
    // The result is kept for the matching call at the end.
    HRESULT init = initialize(nullptr, COINIT_MULTITHREADED);
    step = WmiSmbiosStep::ComReady;
    std::optional<SmbiosBytes> result;
    {
        // The inner block makes these objects release their interfaces and strings before COM is
        // uninitialized below; released later, they would call into a COM that is already shut
        // down.
        win::ComRef<IWbemLocator> locator;
        win::ComRef<IWbemServices> services;
        win::ComRef<IEnumWbemClassObject> rows;
        win::ComRef<IWbemClassObject> row;
        OwnedBstr ns(ole, L"root\\WMI");
        OwnedBstr language(ole, L"WQL");
        OwnedBstr query(ole, L"SELECT * FROM MSSMBios_RawSMBiosTables");
        ULONG returned = 0;
        // Each call needs the object the one before it produced, so the chain stops at the first
        // failure. The query returns before it has run, so a missing class may show up only in
        // Next. Next also has success codes for a timeout and for no more rows, hence the exact
        // comparison and the count.
        bool connected =
            SUCCEEDED(create_instance(kWbemLocatorClass, nullptr, CLSCTX_INPROC_SERVER, kWbemLocatorInterface,
                                      reinterpret_cast<void**>(locator.out()))) &&
            SUCCEEDED(locator->ConnectServer(ns.get(), nullptr, nullptr, nullptr, 0, nullptr, nullptr,
                                             services.out())) &&
            SUCCEEDED(set_blanket(services.get(), RPC_C_AUTHN_WINNT, RPC_C_AUTHZ_NONE, nullptr,
                                  RPC_C_AUTHN_LEVEL_CALL, RPC_C_IMP_LEVEL_IMPERSONATE, nullptr, EOAC_NONE)) &&
            SUCCEEDED(services->ExecQuery(language.get(), query.get(),
                                          WBEM_FLAG_FORWARD_ONLY | WBEM_FLAG_RETURN_IMMEDIATELY, nullptr,
                                          rows.out())) &&
            rows->Next(kNextTimeoutMs, 1, row.out(), &returned) == WBEM_S_NO_ERROR && returned == 1;
        if (connected) {
            step = WmiSmbiosStep::RowRead;
            OwnedVariant data(ole), major(ole), minor(ole);
            // The type is checked before parray is used, since other variant types keep different
            // data in the same union.
            bool read = SUCCEEDED(row->Get(L"SMBiosData", 0, data.get(), nullptr, nullptr)) &&
                        data.get()->vt == (VT_ARRAY | VT_UI1) && data.get()->parray != nullptr;
            // The versions are optional: if either read fails, its variant stays empty and the
            // number becomes 0.
            row->Get(L"SmbiosMajorVersion", 0, major.get(), nullptr, nullptr);
            row->Get(L"SmbiosMinorVersion", 0, minor.get(), nullptr, nullptr);
            LONG low = 0, high = -1;
            void* bytes = nullptr;
            SAFEARRAY* array = read ? data.get()->parray : nullptr;
            // Both bounds are inclusive, so 0 and 2047 mean 2048 bytes. The difference is one less
            // than the count, which is why it must stay strictly below the limit.
            if (array && SUCCEEDED(ole.lower_bound(array, 1, &low)) && SUCCEEDED(ole.upper_bound(array, 1, &high)) &&
                high >= low && static_cast<unsigned long>(high - low) < kMaxTableBytes &&
                SUCCEEDED(ole.access_data(array, &bytes))) {
                const std::uint8_t* begin = static_cast<const std::uint8_t*>(bytes);
                SmbiosBytes table;
                // Copied while the array is locked, because the pointer is valid only until
                // unaccess_data and the array goes away with its variant.
                table.table.assign(begin, begin + (high - low + 1));
                table.major = small_number(major.get()).value_or(0);
                table.minor = small_number(minor.get()).value_or(0);
                ole.unaccess_data(array);
                result = std::move(table);
                step = WmiSmbiosStep::TableRead;
            }
        }
    }
    // Only a successful initialization may be undone. Otherwise this would take away a COM setup
    // that belongs to other code on the thread.
    if (SUCCEEDED(init)) uninitialize();
    // COM may still hold code of these libraries; they stay loaded until exit.
    ole32.release();
    ole.module.release();
    return result;
}

// Where the firmware-table call exists, its answer is final: if it gives no table, the result is
// empty and WMI is not asked.
std::optional<SmbiosBytes> read_smbios() {
    if (auto table = read_smbios_from_firmware_table()) return table;
    using GetFirmwareTableFn = UINT(WINAPI*)(DWORD, DWORD, PVOID, DWORD);
    // WMI takes seconds; only systems without the firmware-table call use it.
    if (win::loaded_module_function<GetFirmwareTableFn>("kernel32.dll", "GetSystemFirmwareTable")) return std::nullopt;
    return read_smbios_from_wmi();
}

}  // namespace kcreport
