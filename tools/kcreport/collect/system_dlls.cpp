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
    char folder[MAX_PATH];
    UINT length = ::GetSystemDirectoryA(folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return {};
    std::string path(folder, length);
    if (path.back() != '\\') path += '\\';
    path += file_name;
    // With a full path, the altered search also looks for the DLL's own
    // imports in the system folder first.
    return win::unique_hmodule(::LoadLibraryExA(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
}

}  // namespace kcreport::sys
