// The one-copy guard against the system: a lock held by another thread
// stands for a copy running in another process (a mutex belongs to the
// thread that took it).
#include "app/one_copy.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

namespace {

const wchar_t kRunningClass[] = L"HwCheckOneCopyTestWindow";

// Each test's own mutex, so none finds another's.
app::OneCopyNames names_for(const wchar_t* mutex, unsigned wait_milliseconds) {
    app::OneCopyNames names;
    names.mutex = mutex;
    names.window_class = kRunningClass;
    names.wait_milliseconds = unsigned(hw_test::scaled_ms(wait_milliseconds));
    return names;
}

// A window standing for the running copy's main window: counts the show
// requests it gets.
class RunningWindow {
public:
    RunningWindow() {
        WNDCLASSW window_class{};
        window_class.lpfnWndProc = procedure;
        window_class.hInstance = ::GetModuleHandleW(nullptr);
        window_class.lpszClassName = kRunningClass;
        ::RegisterClassW(&window_class);
        window_ = ::CreateWindowExW(0, kRunningClass, L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
    }
    ~RunningWindow() { ::DestroyWindow(window_); }
    HWND get() const { return window_; }
    static int requests() { return requests_; }

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
        if (message == app::show_request_message() && wparam == 0 && lparam == 0) {
            ++requests_;
            return 0;
        }
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    HWND window_ = nullptr;
    static inline std::atomic<int> requests_{0};
};

// Pumps this thread's messages until `thread` has ended.
void pump_until_done(std::thread& thread, const std::atomic<bool>& done) {
    hw_test::wait_until([&] { return done.load(); }, 20000, [] {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        MSG message;
        while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
    });
    thread.join();
}

TEST(OneCopy, ALaterStartAsksTheRunningCopyToShowAndDoesNotRun) {
    const app::OneCopyNames names = names_for(L"Local\\HwCheckTest.OneCopy.Show", 5000);
    app::OneCopyGuard running;
    ASSERT_TRUE(running.claim(names));
    EXPECT_TRUE(running.owns());
    RunningWindow window;
    ASSERT_TRUE(window.get());
    const int before = RunningWindow::requests();

    std::atomic<bool> later_runs{true}, done{false};
    std::thread later([&] {
        app::OneCopyGuard guard;
        later_runs = guard.claim(names);
        done = true;
    });
    pump_until_done(later, done);
    EXPECT_FALSE(later_runs);
    EXPECT_EQ(RunningWindow::requests(), before + 1);
}

TEST(OneCopy, ALockLeftByACopyThatCrashedIsTaken) {
    const app::OneCopyNames names = names_for(L"Local\\HwCheckTest.OneCopy.Crash", 5000);
    // The thread ends owning the mutex, as a crashed copy's would.
    app::OneCopyGuard crashed;
    std::thread([&] { ASSERT_TRUE(crashed.claim(names)); }).join();

    app::OneCopyGuard next;
    EXPECT_TRUE(next.claim(names));
    EXPECT_TRUE(next.owns());
}

TEST(OneCopy, ALaterStartWaitsForACopyThatIsEnding) {
    const app::OneCopyNames names = names_for(L"Local\\HwCheckTest.OneCopy.Ending", 5000);
    std::atomic<bool> held{false}, let_go{false};
    std::thread ending([&] {
        app::OneCopyGuard guard;
        held = guard.claim(names);
        hw_test::wait_until([&] { return let_go.load(); }, 5000);
        ::Sleep(300);  // its window already gone, it is still ending
    });
    ASSERT_TRUE(hw_test::wait_until([&] { return held.load(); }, 5000));
    let_go = true;
    app::OneCopyGuard next;
    EXPECT_TRUE(next.claim(names));
    EXPECT_TRUE(next.owns());
    ending.join();
}

TEST(OneCopy, ALaterStartThatFindsNoWindowInTimeDoesNotRun) {
    const app::OneCopyNames names = names_for(L"Local\\HwCheckTest.OneCopy.Hung", 300);
    app::OneCopyGuard running;
    ASSERT_TRUE(running.claim(names));
    std::atomic<bool> later_runs{true};
    std::thread([&] {
        app::OneCopyGuard guard;
        later_runs = guard.claim(names);
        EXPECT_FALSE(guard.owns());
    }).join();
    EXPECT_FALSE(later_runs);
}

}  // namespace
