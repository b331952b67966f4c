// Waiting without blocking the calling thread's message queue.
#pragma once

#include "base/win_handles.h"

#include <initializer_list>

namespace detection {

// A waitable timer kept for many waits of one thread: a wait is then only
// setting it and waiting, with no timer made and closed each time.
class PumpingTimer {
public:
    // Waits `hundred_nanoseconds` (relative), processing the calling
    // thread's messages meanwhile; ends early when one of `also` (null
    // entries are left out) is signalled, and then answers its index, else -1.
    int wait(long long hundred_nanoseconds, std::initializer_list<HANDLE> also = {});

private:
    win::unique_handle timer_;
};

enum class DelayUnit { milliseconds = 0, microseconds = 1, seconds = 2, minutes = 3, hours = 4, days = 5 };

// Waits on a waitable timer while processing the calling thread's messages.
void pumping_delay(unsigned amount, DelayUnit unit);

}  // namespace detection
