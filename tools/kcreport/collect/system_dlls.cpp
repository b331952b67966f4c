#include "tools/kcreport/collect/system_dlls.h"

#include "base/dynamic_api.h"

#include <string>

namespace kcreport::sys {
namespace {
constexpr DWORD kSearchSystem32 = 0x00000800;  // LOAD_LIBRARY_SEARCH_SYSTEM32
}

void restrict_dll_search() {
    using SetDefaultDllDirectoriesFn = BOOL(WINAPI*)(DWORD);
    using SetDllDirectoryFn = BOOL(WINAPI*)(LPCSTR);
    if (auto set_default = win::loaded_module_function<SetDefaultDllDirectoriesFn>("kernel32.dll", "SetDefaultDllDirectories")) {
        set_default(kSearchSystem32);
    }
    // XP SP1 and later: an empty string removes the current folder from the search.
    if (auto set_directory = win::loaded_module_function<SetDllDirectoryFn>("kernel32.dll", "SetDllDirectoryA")) {
        set_directory("");
    }
}

win::unique_hmodule load_system_library(const char* file_name) {
    // Wide, like every path of the tool: the system folder's name is not
    // bound to the ANSI code page either.
    wchar_t folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryW(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::wstring path(folder, length);
    if (path.back() != L'\\') path += L'\\';
    for (const char* c = file_name; *c; ++c) path += static_cast<wchar_t>(static_cast<unsigned char>(*c));
    // With a full path, the altered search also looks for the DLL's own
    // imports in the system folder first.
    return win::unique_hmodule(::LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace kcreport::sys
