// Waiting without blocking the calling thread's message queue.
#pragma once

namespace detection {

enum class DelayUnit { milliseconds = 0, microseconds = 1, seconds = 2, minutes = 3, hours = 4, days = 5 };

// Waits on a waitable timer while processing the calling thread's messages.
void pumping_delay(unsigned amount, DelayUnit unit);

}  // namespace detection
