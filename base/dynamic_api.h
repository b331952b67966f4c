// Functions of system DLLs that older Windows versions lack, looked up at
// run time so the program still loads there.
#pragma once

#include <windows.h>

namespace win {

// The function `name` of an already loaded system module, or nullptr.
template <typename Function>
Function loaded_module_function(const char* module, const char* name) {
    HMODULE handle = ::GetModuleHandleA(module);
    if (!handle) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(handle, name)));
}

}  // namespace win
