// Read-only access to registry values the report uses.
#pragma once

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "base/registry_key.h"

namespace kcreport {

class RegistryKey {
public:
    RegistryKey() = default;
    explicit RegistryKey(HKEY key) : key_(key) {}
    static RegistryKey open(HKEY root, const std::wstring& path);

    explicit operator bool() const { return static_cast<bool>(key_); }
    // REG_SZ / REG_EXPAND_SZ (not expanded) without its terminator.
    std::optional<std::wstring> string(const wchar_t* name) const;
    std::optional<std::uint64_t> number(const wchar_t* name) const;

private:
    win::unique_hkey key_;
};

}  // namespace kcreport
