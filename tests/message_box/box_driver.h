// Drives the message boxes a test opens: a thread timer, which the box's
// own modal loop dispatches, hands every skinned box of the thread to a step
// function tick by tick until the step says it is done with that box.
#pragma once

#include "skin/engine.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <map>
#include <set>
#include <vector>

namespace box_test {

inline bool is_dialog(HWND window) {
    char name[16] = {};
    ::GetClassNameA(window, name, sizeof name);
    return ::lstrcmpA(name, "#32770") == 0;
}

inline BOOL CALLBACK collect_dialog(HWND window, LPARAM list) {
    if (is_dialog(window) && ::IsWindowVisible(window)) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

// The thread's visible dialogs, in Z order.
inline std::vector<HWND> thread_dialogs() {
    std::vector<HWND> found;
    ::EnumThreadWindows(::GetCurrentThreadId(), collect_dialog, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Presses a button of the box as the user would.
inline void click(HWND box, int id) {
    HWND button = ::GetDlgItem(box, id);
    ASSERT_NE(button, nullptr) << "no button " << id;
    ::SendMessageA(button, BM_CLICK, 0, 0);
}

class BoxDriver {
public:
    // step(box, tick): tick counts from 1 per box; true when done with it
    // (normally after closing it).
    using Step = std::function<bool(HWND box, int tick)>;

    explicit BoxDriver(Step step) : step_(std::move(step)) {
        current() = this;
        timer_ = ::SetTimer(nullptr, 0, 10, on_timer);
    }
    ~BoxDriver() {
        ::KillTimer(nullptr, timer_);
        current() = nullptr;
    }
    BoxDriver(const BoxDriver&) = delete;
    BoxDriver& operator=(const BoxDriver&) = delete;

private:
    static BoxDriver*& current() {
        static BoxDriver* driver = nullptr;
        return driver;
    }
    static void CALLBACK on_timer(HWND, UINT, UINT_PTR, DWORD) {
        BoxDriver* driver = current();
        if (!driver) return;
        // A step may open another box: this runs again inside its loop.
        for (HWND box : thread_dialogs()) {
            if (driver->done_.count(box) || !::IsWindow(box)) continue;
            const int tick = ++driver->ticks_[box];
            if (tick == 1) driver->first_seen_[box] = ::GetTickCount();
            if (::GetTickCount() - driver->first_seen_[box] > hw_test::scaled_ms(kLeftOpenMs)) {
                ADD_FAILURE() << "a box was left open";
                driver->done_.insert(box);
                ::EndDialog(box, IDCANCEL);
                continue;
            }
            if (driver->step_(box, tick)) driver->done_.insert(box);
        }
    }

    // A box still open after this long (stretched) was forgotten by its step.
    static constexpr DWORD kLeftOpenMs = 5000;

    Step step_;
    UINT_PTR timer_ = 0;
    std::map<HWND, int> ticks_;
    std::map<HWND, DWORD> first_seen_;
    std::set<HWND> done_;
};

}  // namespace box_test
