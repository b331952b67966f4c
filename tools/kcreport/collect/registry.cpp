/*
 * Opens keys for querying only and turns their values into text or numbers. A key that failed to
 * open is an empty object whose reads give nothing, so callers can chain open and read and test
 * just the final result.
 */
#include "tools/kcreport/collect/registry.h"

#include <vector>

namespace kcreport {

RegistryKey RegistryKey::open(HKEY root, const std::wstring& path) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(root, path.c_str(), 0, KEY_QUERY_VALUE, &key) != ERROR_SUCCESS) return {};
    return RegistryKey(key);
}

std::optional<std::wstring> RegistryKey::string(const wchar_t* name) const {
    if (!key_) return std::nullopt;
    DWORD type = 0;
    DWORD size = 0;
    if (::RegQueryValueExW(key_.get(), name, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
    // The limit bounds the allocation below, as the size comes from stored data.
    if ((type != REG_SZ && type != REG_EXPAND_SZ) || size == 0 || size > 64 * 1024) return std::nullopt;
    std::vector<wchar_t> buffer(size / sizeof(wchar_t) + 1, L'\0');
    DWORD read = size;
    if (::RegQueryValueExW(key_.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(buffer.data()), &read) !=
        ERROR_SUCCESS) {
        return std::nullopt;
    }
    // The stored value need not end in a terminator; the extra element does.
    std::size_t length = 0;
    std::size_t limit = read / sizeof(wchar_t);
    while (length < limit && buffer[length] != L'\0') ++length;
    return std::wstring(buffer.data(), length);
}

std::optional<std::uint64_t> RegistryKey::number(const wchar_t* name) const {
    if (!key_) return std::nullopt;
    DWORD type = 0;
    std::uint8_t bytes[8] = {};
    DWORD size = sizeof bytes;
    if (::RegQueryValueExW(key_.get(), name, nullptr, &type, bytes, &size) != ERROR_SUCCESS) return std::nullopt;
    // A binary value is taken as a number only when it is as wide as one of the integer types.
    bool fits = (type == REG_DWORD && size == 4) || (type == REG_QWORD && size == 8) ||
                (type == REG_BINARY && (size == 4 || size == 8));
    if (!fits) return std::nullopt;
    std::uint64_t value = 0;
    // Goes from the last byte to the first, as values are stored little-endian: 00 01 00 00 gives
    // 256.
    for (DWORD i = size; i-- > 0;) value = (value << 8) | bytes[i];
    return value;
}

}  // namespace kcreport
