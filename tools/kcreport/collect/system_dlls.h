// Loading code the tool does not import: the work folder is writable by
// other users, so nothing may ever be loaded from it. Functions of a loaded
// DLL are looked up with base/dynamic_api.h.
#pragma once

#include <windows.h>

#include "base/win_handles.h"

namespace kcreport::sys {

// Limits the DLL search of this process to System32 where the system allows
// it, and takes the current folder out of the search everywhere else.
void restrict_dll_search();

// Loads a DLL from the system folder by its full path; `file_name` is ASCII.
win::unique_hmodule load_system_library(const char* file_name);

}  // namespace kcreport::sys
