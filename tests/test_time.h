// How long the tests wait. Every wait of a test for something to happen
// (a window, a timer tick, another process, a file, a fade still running)
// takes its limit from here, so that a machine many times slower than usual
// (an emulated one, a busy one) passes with one setting raised and still
// fails on real faults:
//
//   HW_TEST_TIME_SCALE   a whole number >= 1, default 1
//
// ctest hands it to every test program and stretches the ctest time limits
// by it too (tests/time_limits). A check that measures a duration against a
// bound keeps its bound: it does not use this.
#pragma once

#include <chrono>
#include <cstdlib>
#include <thread>

namespace hw_test {

// The factor every wait is stretched by: HW_TEST_TIME_SCALE, or 1 when it is
// missing or not a whole number >= 1.
inline unsigned time_scale() {
    static const unsigned scale = [] {
        const char* text = std::getenv("HW_TEST_TIME_SCALE");
        if (!text || !*text) return 1u;
        char* end = nullptr;
        const unsigned long value = std::strtoul(text, &end, 10);
        return (*end == '\0' && value >= 1 && value <= 1000) ? unsigned(value) : 1u;
    }();
    return scale;
}

// A wait of `ms` milliseconds on a machine of normal speed, stretched.
inline unsigned long scaled_ms(unsigned long ms) { return ms * time_scale(); }

// Calls `idle` (which should let time pass: pump messages, sleep) until
// `done` holds or `limit_ms` (stretched) has passed; true when it held.
template <class Done, class Idle>
bool wait_until(Done done, unsigned long limit_ms, Idle idle) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(limit_ms));
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return done();
        idle();
    }
    return true;
}

// The same, sleeping 10 ms between looks.
template <class Done>
bool wait_until(Done done, unsigned long limit_ms) {
    return wait_until(done, limit_ms, [] { std::this_thread::sleep_for(std::chrono::milliseconds(10)); });
}

// Lets `ms` (stretched) pass while calling `idle`: for checks that something
// does not happen, or happens repeatedly, within a while.
template <class Idle>
void run_for(unsigned long ms, Idle idle) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(scaled_ms(ms));
    while (std::chrono::steady_clock::now() < until) idle();
}

}  // namespace hw_test
