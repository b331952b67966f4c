// The thread library of the toolchain calls GetTickCount64, which Windows XP
// lacks. Its import slot is defined here instead of in kernel32's import
// library, so the program still loads on XP: the slot points at a function
// that uses the system's GetTickCount64 where there is one and extends the
// 32-bit tick count otherwise.
#include <windows.h>

namespace {

using TickCount64Fn = ULONGLONG(WINAPI*)();

ULONGLONG extended_tick_count() {
    // The high part grows each time the 32-bit count is seen to wrap; calls
    // come often enough (every wait) that no wrap goes unseen.
    static volatile LONG busy = 0;
    static DWORD last = 0;
    static ULONGLONG wraps = 0;
    while (::InterlockedExchange(&busy, 1) != 0) ::Sleep(0);
    const DWORD now = ::GetTickCount();
    if (now < last) ++wraps;
    last = now;
    const ULONGLONG result = (wraps << 32) | now;
    ::InterlockedExchange(&busy, 0);
    return result;
}

ULONGLONG WINAPI tick_count_64() {
    static const TickCount64Fn native = reinterpret_cast<TickCount64Fn>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("kernel32.dll"), "GetTickCount64")));
    return native ? native() : extended_tick_count();
}

}  // namespace

// The import slot's symbol: stdcall names are decorated in 32-bit code only.
#if defined(_WIN64)
#define HW_GET_TICK_COUNT_64_SLOT "__imp_GetTickCount64"
#else
#define HW_GET_TICK_COUNT_64_SLOT "__imp__GetTickCount64@0"
#endif

extern "C" {
TickCount64Fn hw_import_GetTickCount64 __asm__(HW_GET_TICK_COUNT_64_SLOT) = tick_count_64;
}
