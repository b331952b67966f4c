// Caption buttons: the hover fade tick by tick, clicks, and the shadow and
// maximised state kept in step with the window's position.
#include "skin/engine.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"
#include "tests/skin/support.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <set>

namespace {

using skin_test::take_log;

// Each test gets its own skinned, shown popup whose log has been emptied, so take_log reports only
// what the test itself caused. The tests play the user by sending mouse and timer messages
// straight to the window, then read the outcome from its skin record, its composed background and
// the log. The popup has a minimise box but no maximise box, so button 1 minimises and button 2
// closes.
class Caption : public ::testing::Test {
protected:
    void SetUp() override {
        skin_test::start_engine();
        skin_test::set_destroy_on_close(true);
        window_ = skin_test::make_window(WS_POPUP | WS_MINIMIZEBOX);
        index_ = skin::skin_window(window_);
        ASSERT_TRUE(index_);
        ::ShowWindow(window_, SW_SHOW);
        skin_test::pump();
        take_log();
    }
    void TearDown() override {
        // A test may already have closed the window, so the handle is checked first.
        if (::IsWindow(window_)) ::DestroyWindow(window_);
        skin_test::pump();
    }
    // Looked up from the window on each call, so the answer holds even if the record has been
    // renumbered since SetUp.
    skin::WindowSkinRecord& record() { return skin::record_at(skin::record_of(window_)); }
    // Buttons count from 1, as in the fade state where 0 means none, while the vector counts from
    // 0: button 2 reads element 1. The result is in client coordinates.
    POINT centre_of(int button) {
        const skin::RectF& r = record().caption_buttons[std::size_t(button) - 1].rect;
        return POINT{LONG(r.x + r.width / 2), LONG(r.y + r.height / 2)};
    }
    // A spot of the button's face away from its glyph.
    COLORREF face_pixel(int button) {
        const skin::RectF& r = record().caption_buttons[std::size_t(button) - 1].rect;
        return skin_test::pixel_of(record().dc_background.get(), int(r.x) + 2, int(r.y) + 3);
    }
    void move_to(POINT point) {
        // SetCursorPos needs screen coordinates and the mouse messages need client ones, so the
        // conversion works on a copy.
        POINT screen = point;
        ::ClientToScreen(window_, &screen);
        ::SetCursorPos(screen.x, screen.y);  // so the mouse tracking sees it inside
        // The move the system reports for it, and nothing else: a fade timer
        // it starts must not run here, where a slow machine would let it
        // finish the whole fade before the test's own ticks.
        MSG message;
        while (::PeekMessageA(&message, nullptr, WM_MOUSEFIRST, WM_MOUSELAST, PM_REMOVE)) ::DispatchMessageA(&message);
        ::SendMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(point.x, point.y));
        // What the mouse tracking the move asked for reports next.
        ::SendMessageA(window_, WM_MOUSEHOVER, 0, MAKELPARAM(point.x, point.y));
    }
    // Runs one fade step before returning, with no wait for the real timer, so a test decides
    // exactly how many steps have passed.
    void tick() { ::SendMessageA(window_, WM_TIMER, skin::fade_timer_id(window_), 0); }
    // Waits about four periods of the 20 ms timer, longer where the time is scaled, so a running
    // timer has time to come due. The message is only looked at, not removed, so asking does not
    // advance the fade.
    bool fade_timer_queued() {
        ::Sleep(DWORD(hw_test::scaled_ms(80)));
        MSG message;
        return ::PeekMessageA(&message, window_, WM_TIMER, WM_TIMER, PM_NOREMOVE) &&
               message.wParam == skin::fade_timer_id(window_);
    }
    HWND window_ = nullptr;
    std::size_t index_ = 0;
};

TEST_F(Caption, HoverFadesTheButtonInStepByStepThenOutAndTheTimerStops) {
    const int close = 2;
    // Taken before the pointer arrives, as the reference for both ends of the fade.
    const COLORREF normal = face_pixel(close);
    move_to(centre_of(close));
    EXPECT_TRUE(record().fade.timer_on);
    EXPECT_EQ(record().fade.in.button, close);
    EXPECT_TRUE(fade_timer_queued()) << "the 20 ms fade timer runs";

    std::vector<COLORREF> fading_in;
    // Ten ticks are more than the fade needs: it must have settled by the eighth, and the last two
    // show that it stays put.
    for (int step = 0; step < 10; ++step) {
        tick();
        fading_in.push_back(face_pixel(close));
    }
    // Counts distinct colours among the first eight ticks. A jump straight to the hover look would
    // give one or two, while five leaves room for neighbouring steps that come out alike.
    EXPECT_GE(std::set<COLORREF>(fading_in.begin(), fading_in.begin() + 8).size(), 5u)
        << "the face changes over several steps";
    EXPECT_EQ(fading_in[7], fading_in[9]) << "then settles";
    EXPECT_NE(fading_in[9], normal);

    ::SendMessageA(window_, WM_MOUSELEAVE, 0, 0);
    std::vector<COLORREF> fading_out;
    // The sum is non-zero while the timer is on or a button is still fading out. The limit of ten
    // ends the loop even if neither ever clears.
    for (int step = 0; step < 10 && record().fade.timer_on + record().fade.out.button; ++step) {
        tick();
        fading_out.push_back(face_pixel(close));
    }
    // Must stop the test on failure, because back() below needs a non-empty vector.
    ASSERT_GE(fading_out.size(), 5u);
    EXPECT_EQ(fading_out.back(), normal) << "the face is back as composed";
    EXPECT_FALSE(record().fade.timer_on);
    EXPECT_EQ(record().fade.hover_button, 0);
    // Killing a timer does not take back a WM_TIMER already in the queue, so leftovers are cleared
    // before asking whether new ones arrive.
    skin_test::pump();
    EXPECT_FALSE(fade_timer_queued()) << "the timer is killed once the fade-out is over";
}

TEST_F(Caption, OnceTheHoverHasComeOnlyTheLeaveIsTracked) {
    POINT inside = centre_of(1);
    ::ClientToScreen(window_, &inside);
    ::SetCursorPos(inside.x, inside.y);
    skin_test::pump();
    ::SendMessageA(window_, WM_MOUSEMOVE, 0, MAKELPARAM(centre_of(1).x, centre_of(1).y));
    // TME_QUERY fills the structure with the tracking now in force instead of asking for a new
    // one.
    TRACKMOUSEEVENT asked = {sizeof asked, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(::TrackMouseEvent(&asked));
    EXPECT_EQ(asked.hwndTrack, window_);
    EXPECT_EQ(asked.dwFlags & (TME_HOVER | TME_LEAVE), DWORD(TME_HOVER | TME_LEAVE));
    EXPECT_EQ(asked.dwHoverTime, 1u) << "the hover is asked for at once";

    ::SendMessageA(window_, WM_MOUSEHOVER, 0, MAKELPARAM(centre_of(1).x, centre_of(1).y));
    // The query overwrote the flags, so the structure is set up afresh before it is used again.
    asked = {sizeof asked, TME_QUERY, nullptr, 0};
    ASSERT_TRUE(::TrackMouseEvent(&asked));
    EXPECT_EQ(asked.hwndTrack, window_);
    // Windows drops the hover request once it is met, so a lone leave flag shows that the hover
    // was not asked for again.
    EXPECT_EQ(asked.dwFlags & (TME_HOVER | TME_LEAVE), DWORD(TME_LEAVE));
    UINT system_hover_time = 0;
    ::SystemParametersInfoA(SPI_GETMOUSEHOVERTIME, 0, &system_hover_time, 0);
    // The system's own pace, as a number or as "the default".
    EXPECT_TRUE(asked.dwHoverTime == system_hover_time || asked.dwHoverTime == HOVER_DEFAULT)
        << "no more looking for the pointer every millisecond: " << asked.dwHoverTime;
}

TEST_F(Caption, MinimiseButtonMinimisesAndTheWindowRestores) {
    const int minimise = 1;
    move_to(centre_of(minimise));
    const POINT at = centre_of(minimise);
    ::SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    skin_test::pump();
    EXPECT_TRUE(::IsIconic(window_));
    EXPECT_TRUE(record().minimised);
    // The click reaches the window as a system command, the same route a standard minimise button
    // takes.
    EXPECT_EQ(take_log(), std::vector<std::string>{"WM_SYSCOMMAND"});

    ::SendMessageA(window_, WM_SYSCOMMAND, SC_RESTORE, 0);
    skin_test::pump();
    EXPECT_FALSE(::IsIconic(window_));
    EXPECT_FALSE(record().minimised);
    EXPECT_TRUE(::IsWindowVisible(window_));
}

TEST_F(Caption, CloseButtonRunsTheCloseCallback) {
    int calls = 0;
    skin::set_close_callback(window_, [&] {
        ++calls;
        ::ShowWindow(window_, SW_HIDE);
        // Zero stops the close. Otherwise WM_CLOSE would go on to the window, which SetUp has told
        // to destroy itself on it.
        return 0;
    });
    const POINT at = centre_of(2);
    move_to(at);
    ::SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(at.x, at.y));
    ::SendMessageA(window_, WM_LBUTTONUP, 0, MAKELPARAM(at.x, at.y));
    skin_test::pump();
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(::IsWindow(window_));
    EXPECT_FALSE(::IsWindowVisible(window_)) << "hidden, as the program does to go to the tray";
}

TEST_F(Caption, PressOnAnEmptySpotDragsTheWindow) {
    ::SendMessageA(window_, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(150, 60));
    // The point is clear of the buttons, and the client press comes back as a non-client one, the
    // kind of message from which Windows starts moving a window.
    EXPECT_EQ(take_log(), std::vector<std::string>{"WM_NCLBUTTONDOWN"});
}

TEST_F(Caption, ShadowFollowsASizeOnlyMove) {
    skin::ShadowSettings settings;
    settings.size = 15;
    ASSERT_EQ(skin::set_shadow(window_, settings), 1);
    HWND shadow = record().shadow_hwnd();
    ASSERT_TRUE(shadow);
    char class_name[32] = {};
    ::GetClassNameA(shadow, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, "yinyWindow");
    RECT around;
    ::GetWindowRect(shadow, &around);
    // The shadow reaches 15 pixels past every side: a 300 x 200 window at 100,100 gives a corner
    // at 85,85 and a size of 330 x 230.
    EXPECT_EQ(around.left, 85);
    EXPECT_EQ(around.top, 85);
    EXPECT_EQ(around.right - around.left, 330);
    EXPECT_EQ(around.bottom - around.top, 230);

    // The position fields of a size-only change hold nothing useful.
    ::SetWindowPos(window_, nullptr, 0, 0, 400, 300, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::GetWindowRect(shadow, &around);
    // SWP_NOMOVE makes the zero position meaningless. A shadow that used it would land at -15,-15.
    EXPECT_EQ(around.left, 85);
    EXPECT_EQ(around.top, 85);
    // The new width of 400 plus 15 on either side.
    EXPECT_EQ(around.right - around.left, 430);

    ::ShowWindow(window_, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(shadow)) << "hidden with the window";
    EXPECT_EQ(skin::set_shadow(skin_test::make_window(), settings), 0) << "a plain window gets none";
}

TEST_F(Caption, ScreenSizedWindowIsTakenAsMaximisedWithoutLooping) {
    HWND big = skin_test::make_window(WS_POPUP | WS_MAXIMIZEBOX);
    ASSERT_TRUE(skin::skin_window(big));
    // Here the work area is the whole screen: moving to it again would
    // start over forever.
    ::SetWindowPos(big, nullptr, 0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN),
                   SWP_NOZORDER | SWP_NOACTIVATE);
    // The window was only resized, never asked to maximise, so the flag comes from its size alone.
    // Getting here at all shows that the move ended.
    EXPECT_TRUE(skin::record_at(skin::record_of(big)).maximised);
    ::DestroyWindow(big);
}

}  // namespace
