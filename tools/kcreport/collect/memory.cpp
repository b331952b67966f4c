// What the OS knows about the machine's memory, for firmware that lists no
// memory modules.
#include <windows.h>

#include "base/dynamic_api.h"
#include "tools/kcreport/collect/machine_facts.h"

namespace kcreport {

// Fills two separate measures: installed_kb stays unset when its call is absent, fails or answers
// zero, while total_bytes comes from the first of two calls that works.
OsMemory read_os_memory() {
    OsMemory memory;
    using InstalledMemoryFn = BOOL(WINAPI*)(PULONGLONG);
    auto installed = win::loaded_module_function<InstalledMemoryFn>("kernel32.dll", "GetPhysicallyInstalledSystemMemory");
    ULONGLONG kilobytes = 0;
    if (installed && installed(&kilobytes) && kilobytes > 0) memory.installed_kb = kilobytes;

    using MemoryStatusExFn = BOOL(WINAPI*)(LPMEMORYSTATUSEX);
    auto status_ex = win::loaded_module_function<MemoryStatusExFn>("kernel32.dll", "GlobalMemoryStatusEx");
    MEMORYSTATUSEX status{};
    // The call fails unless the structure's size is filled in first.
    status.dwLength = sizeof status;
    if (status_ex && status_ex(&status)) {
        memory.total_bytes = status.ullTotalPhys;
    } else {
        // The older call comes second because its byte count is only 32 bits wide in a 32-bit
        // process.
        MEMORYSTATUS old_status{};
        old_status.dwLength = sizeof old_status;
        ::GlobalMemoryStatus(&old_status);
        memory.total_bytes = old_status.dwTotalPhys;
    }
    return memory;
}

}  // namespace kcreport
