// Ownership of an open registry key.
#pragma once

#include <windows.h>

#include "base/win_handles.h"

namespace win {

namespace detail {
struct RegistryKeyHandle {
    using Handle = HKEY;
    static Handle invalid() { return nullptr; }
    static void close(Handle key) { ::RegCloseKey(key); }
};
}  // namespace detail

using unique_hkey = unique_any<detail::RegistryKeyHandle>;

}  // namespace win
