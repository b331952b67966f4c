#include "app/detection/pumping_delay.h"

#include "base/win_handles.h"

#include <windows.h>

namespace detection {

namespace {

// One wait of a relative due time in 100-nanosecond units.
void wait_pumping(LONGLONG hundred_nanoseconds) {
    win::unique_handle timer(::CreateWaitableTimerA(nullptr, FALSE, nullptr));
    LARGE_INTEGER due;
    due.QuadPart = -hundred_nanoseconds;
    if (!timer || !::SetWaitableTimer(timer.get(), &due, 0, nullptr, nullptr, FALSE)) {
        ::Sleep(static_cast<DWORD>(hundred_nanoseconds / 10000));
        return;
    }
    bool quit = false;
    WPARAM quit_code = 0;
    HANDLE handle = timer.get();
    while (::MsgWaitForMultipleObjects(1, &handle, FALSE, INFINITE, QS_ALLINPUT) == WAIT_OBJECT_0 + 1) {
        MSG message;
        while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quit_code = message.wParam;
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageA(&message);
        }
    }
    // The caller's own loop must still see a quit request.
    if (quit) ::PostQuitMessage(static_cast<int>(quit_code));
}

}  // namespace

void pumping_delay(unsigned amount, DelayUnit unit) {
    unsigned long long repeats = 1;
    LONGLONG per_wait = static_cast<LONGLONG>(amount) * 10000;
    switch (unit) {
    case DelayUnit::milliseconds: break;
    case DelayUnit::microseconds: per_wait = static_cast<LONGLONG>(amount) * 10; break;
    case DelayUnit::seconds: repeats = 1000; break;
    case DelayUnit::minutes: repeats = 60000; break;
    case DelayUnit::hours: repeats = 3600000; break;
    case DelayUnit::days: repeats = 86400000; break;
    }
    for (unsigned long long i = 0; i < repeats; ++i) wait_pumping(per_wait);
}

}  // namespace detection
