// Loading code the tool does not import: the work folder is writable by
// other users, so nothing may ever be loaded from it.
#pragma once

#include <windows.h>

#include "base/win_handles.h"

namespace kcreport::sys {

// Limits the DLL search of this process to System32 where the system allows
// it, and takes the current folder out of the search everywhere else.
void restrict_dll_search();

// Loads a DLL from the system folder by its full path.
win::unique_hmodule load_system_library(const char* file_name);

// An export of an already loaded system module (kernel32, ntdll ...), or
// null when this Windows does not have it.
template <typename Function>
Function module_function(const char* module, const char* name) {
    HMODULE handle = ::GetModuleHandleA(module);
    return handle ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(handle, name))) : nullptr;
}

template <typename Function>
Function library_function(const win::unique_hmodule& library, const char* name) {
    return library ? reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(library.get(), name)))
                   : nullptr;
}

}  // namespace kcreport::sys
