/*
 * Lets time pass while the calling thread goes on dispatching its messages. PumpingTimer::wait
 * arms its timer and sleeps on the timer, the caller's extra handles and the message queue
 * together; pumping_delay turns an amount and a unit into a row of such waits on one timer.
 */
#include "app/detection/pumping_delay.h"

#include "base/win_handles.h"

#include <windows.h>

#include <iterator>

namespace detection {

int PumpingTimer::wait(long long hundred_nanoseconds, std::initializer_list<HANDLE> also) {
    // The timer first, then what may end the wait early, by their places in `also`.
    HANDLE handles[MAXIMUM_WAIT_OBJECTS - 1];
    // Null entries are skipped, so a handle's slot and its index can differ: for null, null, h the
    // handle h takes slot 1 but answers 2.
    int places[MAXIMUM_WAIT_OBJECTS - 1];
    DWORD count = 1;
    int place = 0;
    for (HANDLE handle : also) {
        if (handle && count < std::size(handles)) {
            handles[count] = handle;
            places[count++] = place;
        }
        ++place;
    }
    auto woken_place = [&](DWORD woken) {
        // Slot 0 is the timer, so its firing answers -1, as do a timeout and a failed wait.
        return woken >= WAIT_OBJECT_0 + 1 && woken < WAIT_OBJECT_0 + count ? places[woken - WAIT_OBJECT_0] : -1;
    };

    if (!timer_) timer_.reset(::CreateWaitableTimerW(nullptr, FALSE, nullptr));
    LARGE_INTEGER due;
    // A negative due time is relative to now; a positive one would be an absolute date.
    due.QuadPart = -hundred_nanoseconds;
    if (!timer_ || !::SetWaitableTimer(timer_.get(), &due, 0, nullptr, nullptr, FALSE)) {
        const DWORD milliseconds = static_cast<DWORD>(hundred_nanoseconds / 10000);
        if (count == 1) {
            ::Sleep(milliseconds);
            return -1;
        }
        // No timer: the others alone, by the same places.
        const DWORD woken = ::WaitForMultipleObjects(count - 1, handles + 1, FALSE, milliseconds);
        // This wait started at slot 1, so its result is one too low for woken_place. WAIT_FAILED
        // wraps to 0 and answers -1.
        return woken_place(woken + 1);
    }
    handles[0] = timer_.get();
    bool quit = false;
    WPARAM quit_code = 0;
    DWORD woken;
    while ((woken = ::MsgWaitForMultipleObjects(count, handles, FALSE, INFINITE, QS_ALLINPUT)) == WAIT_OBJECT_0 + count) {
        MSG message;
        // The queue is emptied before the next wait, because messages already seen in it would not
        // wake that wait again.
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            // Held back until the wait is over: posted again inside the loop, it would wake the
            // loop at once each time.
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
    return woken_place(woken);
}

void pumping_delay(unsigned amount, DelayUnit unit) {
    unsigned long long repeats = 1;
    long long per_wait = static_cast<long long>(amount) * 10000;
    switch (unit) {
    case DelayUnit::milliseconds: break;
    case DelayUnit::microseconds: per_wait = static_cast<long long>(amount) * 10; break;
    // Longer units repeat the millisecond wait: 5 seconds are 1000 waits of 5 ms.
    case DelayUnit::seconds: repeats = 1000; break;
    case DelayUnit::minutes: repeats = 60000; break;
    case DelayUnit::hours: repeats = 3600000; break;
    case DelayUnit::days: repeats = 86400000; break;
    }
    PumpingTimer timer;
    for (unsigned long long i = 0; i < repeats; ++i) timer.wait(per_wait);
}

}  // namespace detection
