// Functions of system DLLs that older Windows versions lack, looked up at
// run time so the program still loads there.
#pragma once

#include <windows.h>

namespace win {

// The function `name` exported by `module`, or nullptr (also when module is null).
template <typename Function>
Function module_function(HMODULE module, const char* name) {
    if (!module) return nullptr;
    return reinterpret_cast<Function>(reinterpret_cast<void*>(::GetProcAddress(module, name)));
}

// The function `name` of an already loaded system module (kernel32, ntdll ...),
// or nullptr when it is not loaded or this Windows does not have the function.
template <typename Function>
Function loaded_module_function(const char* module, const char* name) {
    return module_function<Function>(::GetModuleHandleA(module), name);
}

}  // namespace win
