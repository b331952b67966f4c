#include "app/detection/pumping_delay.h"

#include "base/win_handles.h"

#include <windows.h>

namespace detection {

bool PumpingTimer::wait(long long hundred_nanoseconds, HANDLE also) {
    if (!timer_) timer_.reset(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
    LARGE_INTEGER due;
    due.QuadPart = -hundred_nanoseconds;
    if (!timer_ || !::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
        const DWORD milliseconds = static_cast<DWORD>(hundred_nanoseconds / 10000);
        return also ? ::WaitForSingleObject(also, milliseconds) == WAIT_OBJECT_0 : (::Sleep(milliseconds), false);
    }
    bool quit = false;
    WPARAM quit_code = 0;
    HANDLE handles[2] = {timer_.get(), also};
    const DWORD count = also ? 2 : 1;
    DWORD woken;
    while ((woken = ::MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT)) == WAIT_OBJECT_0 + count) {
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            if (message.message == WM_QUIT) {
                quit = true;
                quit_code = message.wParam;
                continue;
            }
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
    }
    // The caller's own loop must still see a quit request.
    if (quit) ::PostQuitMessage(static_cast<int>(quit_code));
    return also && woken == WAIT_OBJECT_0 + 1;
}

void pumping_delay(unsigned amount, DelayUnit unit) {
    unsigned long long repeats = 1;
    long long per_wait = static_cast<long long>(amount) * 10000;
    switch (unit) {
    case DelayUnit::milliseconds: break;
    case DelayUnit::microseconds: per_wait = static_cast<long long>(amount) * 10; break;
    case DelayUnit::seconds: repeats = 1000; break;
    case DelayUnit::minutes: repeats = 60000; break;
    case DelayUnit::hours: repeats = 3600000; break;
    case DelayUnit::days: repeats = 86400000; break;
    }
    PumpingTimer timer;
    for (unsigned long long i = 0; i < repeats; ++i) timer.wait(per_wait);
}

}  // namespace detection
