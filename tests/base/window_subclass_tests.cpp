// Message sequences seen by procedures stacked on one window: each procedure
// notes the messages of interest in one log, and each test compares the log
// with the sequence expected.
#include "base/window_subclass.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

const UINT kPing = WM_APP + 1;     // passed on by every procedure
const UINT kSwallow = WM_APP + 2;  // consumed by the first procedure that sees it
const LRESULT kOriginalAnswer = 7;
const wchar_t kClassName[] = L"HwSubclassTestWindow";
const char kPropA[] = "Test_hProcA";
const char kPropB[] = "Test_hProcB";

std::vector<std::string> g_log;
LONG_PTR g_proc_at_final_destroy = 0;

std::vector<std::string> take_log() { return std::exchange(g_log, {}); }

void note(const char* who, UINT message) {
    const char* name = message == WM_DESTROY     ? "WM_DESTROY"
                       : message == WM_NCDESTROY ? "WM_NCDESTROY"
                       : message == kPing        ? "ping"
                       : message == kSwallow     ? "swallow"
                                                 : nullptr;
    if (name) g_log.push_back(std::string(who) + ":" + name);
}

LRESULT CALLBACK original_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    note("original", message);
    if (message == WM_NCDESTROY) g_proc_at_final_destroy = ::GetWindowLongPtrW(window, GWLP_WNDPROC);
    if (message == kPing) return kOriginalAnswer;
    return ::DefWindowProcW(window, message, wparam, lparam);
}

template <char Name>
LRESULT CALLBACK handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const char who[] = {Name, 0};
    note(who, message);
    if (message == kSwallow) return Name;
    return win::call_previous(window, handler<Name>, message, wparam, lparam);
}
const WNDPROC kA = handler<'A'>;
const WNDPROC kB = handler<'B'>;

// Ends its own subclassing while it handles a ping, looking at its state
// before and after, and passes the ping on.
LRESULT CALLBACK ending_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kPing) {
        g_log.push_back(win::subclass_state(window, ending_handler) ? "E:state" : "E:no state");
        win::remove_subclass(window, ending_handler);
        g_log.push_back(win::subclass_state(window, ending_handler) ? "E:state" : "E:no state");
    }
    return win::call_previous(window, ending_handler, message, wparam, lparam);
}

// A procedure put on the window by other code, by hand, as older code and
// the system's own controls do.
WNDPROC g_foreign_previous = nullptr;
LRESULT CALLBACK foreign_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    note("F", message);
    return ::CallWindowProcW(g_foreign_previous, window, message, wparam, lparam);
}

// Ends its own subclassing while it handles a ping.
LRESULT CALLBACK self_removing(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    note("R", message);
    if (message == kPing) win::remove_subclass(window, self_removing);
    return win::call_previous(window, self_removing, message, wparam, lparam);
}

// The state of a test procedure counts its releases.
template <char Name>
void release(HWND, void* state) {
    ++*static_cast<int*>(state);
    g_log.push_back(std::string(1, Name) + ":released");
}

LONG_PTR proc_of(HWND window) { return ::GetWindowLongPtrW(window, GWLP_WNDPROC); }
LONG_PTR proc_value(WNDPROC proc) { return reinterpret_cast<LONG_PTR>(proc); }

class Subclassing : public ::testing::Test {
protected:
    void SetUp() override {
        // A Unicode window, as every window of the program is.
        WNDCLASSW window_class = {};
        window_class.lpfnWndProc = original_proc;
        window_class.hInstance = ::GetModuleHandleW(nullptr);
        window_class.lpszClassName = kClassName;
        ::RegisterClassW(&window_class);  // fails harmlessly from the second test on
        window_ = ::CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                    ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(window_);
        take_log();
    }
    void TearDown() override {
        if (::IsWindow(window_)) ::DestroyWindow(window_);
    }

    bool install_a() { return win::install_subclass<handler<'A'>>(window_, kPropA, &released_a_, release<'A'>); }
    bool install_b() { return win::install_subclass<handler<'B'>>(window_, kPropB, &released_b_, release<'B'>); }
    std::vector<std::string> ping() {
        EXPECT_EQ(::SendMessageA(window_, kPing, 0, 0), kOriginalAnswer);
        return take_log();
    }
    std::vector<std::string> destroy() {
        ::DestroyWindow(window_);
        return take_log();
    }

    HWND window_ = nullptr;
    int released_a_ = 0;
    int released_b_ = 0;
};

using Log = std::vector<std::string>;

TEST_F(Subclassing, InstalledProcedureHandlesThenPassesOnAndRemovalRestores) {
    ASSERT_TRUE(install_a());
    EXPECT_EQ(::GetPropA(window_, kPropA), reinterpret_cast<HANDLE>(original_proc));
    EXPECT_EQ(win::subclass_state(window_, kA), &released_a_);
    EXPECT_EQ(ping(), (Log{"A:ping", "original:ping"}));
    EXPECT_EQ(::SendMessageA(window_, kSwallow, 0, 0), 'A');
    EXPECT_EQ(take_log(), (Log{"A:swallow"}));

    EXPECT_TRUE(win::remove_subclass(window_, kA));
    EXPECT_EQ(take_log(), (Log{"A:released"}));
    EXPECT_EQ(proc_of(window_), proc_value(original_proc));
    EXPECT_EQ(::GetPropA(window_, kPropA), nullptr);
    EXPECT_EQ(win::subclass_state(window_, kA), nullptr);
    EXPECT_EQ(ping(), (Log{"original:ping"}));
    EXPECT_FALSE(win::remove_subclass(window_, kA));

    // Put on again after its links were freed: found afresh, not as they were.
    ASSERT_TRUE(install_a());
    EXPECT_EQ(ping(), (Log{"A:ping", "original:ping"}));
    EXPECT_EQ(destroy(), (Log{"A:WM_DESTROY", "original:WM_DESTROY", "A:released", "original:WM_NCDESTROY"}));
    EXPECT_EQ(released_a_, 2);
}

TEST_F(Subclassing, HandlerEndingItsOwnSubclassingStillPassesThatMessageOn) {
    ASSERT_TRUE(win::install_subclass<self_removing>(window_, kPropA));
    EXPECT_EQ(ping(), (Log{"R:ping", "original:ping"}));
    EXPECT_EQ(proc_of(window_), proc_value(original_proc));
    EXPECT_EQ(ping(), (Log{"original:ping"}));
}

TEST_F(Subclassing, StackedProceduresEndAtTheFinalDestroyTopFirst) {
    ASSERT_TRUE(install_a());
    const LONG_PTR lower = proc_of(window_);
    ASSERT_TRUE(install_b());
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(::GetPropA(window_, kPropB)), lower);  // B passes on to A
    EXPECT_EQ(ping(), (Log{"B:ping", "A:ping", "original:ping"}));

    // Each procedure is off the window and released before the message reaches the one below.
    EXPECT_EQ(destroy(), (Log{"B:WM_DESTROY", "A:WM_DESTROY", "original:WM_DESTROY", "B:released", "A:released",
                              "original:WM_NCDESTROY"}));
    EXPECT_EQ(g_proc_at_final_destroy, proc_value(original_proc));
    EXPECT_EQ(released_a_, 1);
    EXPECT_EQ(released_b_, 1);
}

TEST_F(Subclassing, RemovingTheLowerFirstKeepsTheUpperInTheChain) {
    ASSERT_TRUE(install_a());
    ASSERT_TRUE(install_b());
    const LONG_PTR upper = proc_of(window_);

    EXPECT_TRUE(win::remove_subclass(window_, kA));
    EXPECT_EQ(take_log(), (Log{"A:released"}));
    EXPECT_EQ(proc_of(window_), upper);
    EXPECT_EQ(win::subclass_state(window_, kA), nullptr);
    EXPECT_EQ(ping(), (Log{"B:ping", "original:ping"}));  // A passes messages on unseen
    EXPECT_FALSE(win::remove_subclass(window_, kA));

    EXPECT_EQ(destroy(), (Log{"B:WM_DESTROY", "original:WM_DESTROY", "B:released", "original:WM_NCDESTROY"}));
    EXPECT_EQ(g_proc_at_final_destroy, proc_value(original_proc));
    EXPECT_EQ(released_a_, 1);
    EXPECT_EQ(released_b_, 1);
}

TEST_F(Subclassing, LowerRemovedFirstComesOffOnceOnTopAgain) {
    ASSERT_TRUE(install_a());
    ASSERT_TRUE(install_b());
    ASSERT_TRUE(win::remove_subclass(window_, kA));
    EXPECT_FALSE(install_a());  // still in the chain below B

    ASSERT_TRUE(win::remove_subclass(window_, kB));
    EXPECT_EQ(take_log(), (Log{"A:released", "B:released"}));
    EXPECT_NE(proc_of(window_), proc_value(original_proc));  // B gave back its own place: A's
    EXPECT_EQ(ping(), (Log{"original:ping"}));
    EXPECT_EQ(proc_of(window_), proc_value(original_proc));
    EXPECT_EQ(::GetPropA(window_, kPropA), nullptr);

    ASSERT_TRUE(install_a());
    EXPECT_EQ(ping(), (Log{"A:ping", "original:ping"}));
    EXPECT_EQ(destroy(), (Log{"A:WM_DESTROY", "original:WM_DESTROY", "A:released", "original:WM_NCDESTROY"}));
    EXPECT_EQ(released_a_, 2);  // once per installation
    EXPECT_EQ(released_b_, 1);
}

TEST_F(Subclassing, ForeignProcedureAboveIsNotCutOutAtTheFinalDestroy) {
    ASSERT_TRUE(install_a());
    g_foreign_previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(foreign_proc)));
    EXPECT_EQ(ping(), (Log{"F:ping", "A:ping", "original:ping"}));

    EXPECT_EQ(destroy(), (Log{"F:WM_DESTROY", "A:WM_DESTROY", "original:WM_DESTROY", "F:WM_NCDESTROY",
                              "A:released", "original:WM_NCDESTROY"}));
    EXPECT_EQ(g_proc_at_final_destroy, proc_value(foreign_proc));
    EXPECT_EQ(released_a_, 1);
}

TEST_F(Subclassing, RemovedBelowAForeignProcedureOnlyPassesOn) {
    ASSERT_TRUE(install_a());
    g_foreign_previous = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(foreign_proc)));
    EXPECT_TRUE(win::remove_subclass(window_, kA));
    EXPECT_EQ(take_log(), (Log{"A:released"}));
    EXPECT_EQ(proc_of(window_), proc_value(foreign_proc));
    EXPECT_EQ(ping(), (Log{"F:ping", "original:ping"}));

    EXPECT_EQ(destroy(), (Log{"F:WM_DESTROY", "original:WM_DESTROY", "F:WM_NCDESTROY", "original:WM_NCDESTROY"}));
    EXPECT_EQ(g_proc_at_final_destroy, proc_value(foreign_proc));
    EXPECT_EQ(released_a_, 1);
}

TEST_F(Subclassing, AHandlerEndingItsOwnSubclassingSeesItEndAndStillPassesOn) {
    int released_e = 0;
    ASSERT_TRUE(win::install_subclass<ending_handler>(window_, kPropA, &released_e, release<'E'>));
    ASSERT_TRUE(install_b());
    EXPECT_EQ(ping(), (Log{"B:ping", "E:state", "E:released", "E:no state", "original:ping"}));
    EXPECT_EQ(ping(), (Log{"B:ping", "original:ping"}));  // ended: passes on unseen
    EXPECT_EQ(destroy(), (Log{"B:WM_DESTROY", "original:WM_DESTROY", "B:released", "original:WM_NCDESTROY"}));
    EXPECT_EQ(released_e, 1);
}

TEST_F(Subclassing, RefusesASecondInstallOnTheSameChain) {
    ASSERT_TRUE(install_a());
    const LONG_PTR installed = proc_of(window_);
    int never_released = 0;
    struct Case {
        const char* what;
        bool (*install)(HWND, int*);
    };
    const Case cases[] = {
        {"same procedure, same property",
         [](HWND w, int* s) { return win::install_subclass<handler<'A'>>(w, kPropA, s, release<'A'>); }},
        {"same procedure, other property",
         [](HWND w, int* s) { return win::install_subclass<handler<'A'>>(w, kPropB, s, release<'A'>); }},
        {"other procedure, the property in use",
         [](HWND w, int* s) { return win::install_subclass<handler<'B'>>(w, kPropA, s, release<'B'>); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(c.install(window_, &never_released));
        EXPECT_EQ(proc_of(window_), installed);
        EXPECT_EQ(::GetPropA(window_, kPropA), reinterpret_cast<HANDLE>(original_proc));
        EXPECT_EQ(::GetPropA(window_, kPropB), nullptr);
        EXPECT_EQ(ping(), (Log{"A:ping", "original:ping"}));
    }
    EXPECT_FALSE(win::install_subclass<handler<'B'>>(nullptr, kPropB, &never_released, release<'B'>));

    EXPECT_EQ(destroy(), (Log{"A:WM_DESTROY", "original:WM_DESTROY", "A:released", "original:WM_NCDESTROY"}));
    EXPECT_EQ(released_a_, 1);
    EXPECT_EQ(never_released, 0);
}

// Notes the window it was called for and its state, as a handler sees them.
std::vector<std::pair<HWND, void*>> g_seen;
LRESULT CALLBACK noting_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == kPing) g_seen.emplace_back(window, win::subclass_state(window, noting_handler));
    return win::call_previous(window, noting_handler, message, wparam, lparam);
}

// One handler on several windows: each window gets a procedure of its own,
// the handler is called with the real window and that window's state, and
// the others keep working while one comes off or goes.
TEST_F(Subclassing, OneHandlerOnManyWindowsSeesEachWindowAndItsState) {
    HWND others[3] = {};
    int states[4] = {};
    for (HWND& other : others) {
        other = ::CreateWindowExW(0, kClassName, L"", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                  ::GetModuleHandleW(nullptr), nullptr);
        ASSERT_TRUE(other);
    }
    HWND windows[4] = {window_, others[0], others[1], others[2]};
    for (int i = 0; i < 4; ++i) ASSERT_TRUE(win::install_subclass<noting_handler>(windows[i], kPropA, &states[i]));
    EXPECT_NE(proc_of(windows[0]), proc_of(windows[1])) << "a procedure per window";
    EXPECT_NE(proc_of(windows[0]), proc_value(original_proc));

    auto ping_all = [&] {
        g_seen.clear();
        for (HWND window : windows) {
            if (::IsWindow(window)) {
                EXPECT_EQ(::SendMessageA(window, kPing, 0, 0), kOriginalAnswer);
            }
        }
        return g_seen;
    };
    using Seen = std::vector<std::pair<HWND, void*>>;
    EXPECT_EQ(ping_all(), (Seen{{windows[0], &states[0]}, {windows[1], &states[1]}, {windows[2], &states[2]},
                                {windows[3], &states[3]}}));

    ASSERT_TRUE(win::remove_subclass(windows[1], noting_handler));
    EXPECT_EQ(proc_of(windows[1]), proc_value(original_proc));
    ::DestroyWindow(windows[2]);
    // A second subclassing put on and taken off again beside the first one.
    ASSERT_TRUE(win::install_subclass<handler<'B'>>(windows[3], kPropB));
    ASSERT_TRUE(win::remove_subclass(windows[3], kB));
    EXPECT_EQ(ping_all(), (Seen{{windows[0], &states[0]}, {windows[3], &states[3]}}));
    take_log();

    for (HWND other : others)
        if (::IsWindow(other)) ::DestroyWindow(other);
}

// A window made the ANSI way, by code other than the program's: the
// subclassing's Unicode procedure sits on it in between, and when it ends
// the window has its own ANSI procedure back, as an ANSI caller reads it.
LRESULT CALLBACK ansi_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    note("ansi", message);
    if (message == kPing) return kOriginalAnswer;
    return ::DefWindowProcA(window, message, wparam, lparam);
}

TEST(SubclassingAnAnsiWindow, PassesMessagesOnAndGivesItsProcedureBack) {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = ansi_proc;
    window_class.hInstance = ::GetModuleHandleA(nullptr);
    window_class.lpszClassName = "HwSubclassTestAnsiWindow";
    ::RegisterClassA(&window_class);
    HWND window = ::CreateWindowExA(0, "HwSubclassTestAnsiWindow", "", WS_POPUP, 0, 0, 50, 50, nullptr, nullptr,
                                    ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_TRUE(window);
    ASSERT_FALSE(::IsWindowUnicode(window));
    take_log();

    int released = 0;
    ASSERT_TRUE(win::install_subclass<handler<'A'>>(window, kPropA, &released, release<'A'>));
    EXPECT_EQ(::SendMessageA(window, kPing, 0, 0), kOriginalAnswer);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"A:ping", "ansi:ping"}));

    ASSERT_TRUE(win::remove_subclass(window, kA));
    EXPECT_EQ(::GetWindowLongPtrA(window, GWLP_WNDPROC), proc_value(ansi_proc));
    EXPECT_FALSE(::IsWindowUnicode(window));
    EXPECT_EQ(::SendMessageA(window, kPing, 0, 0), kOriginalAnswer);
    EXPECT_EQ(take_log(), (std::vector<std::string>{"A:released", "ansi:ping"}));
    ::DestroyWindow(window);
    take_log();
}

}  // namespace
