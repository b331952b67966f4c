// The canvas panel on a skinned window: composition over the parent's
// background, shape and border, placement, GIF timing on the panel's own
// timers (and nobody else's), moving an animation, labels over the panel's
// picture, container bookkeeping and GDI objects over many redraws.
#include "controls/canvas_panel.h"

#include "gfx/graphics.h"
#include "gfx/image.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "skin/labels.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"
#include "tests/canvas_panel/gif_fixture.h"
#include "tests/skin/support.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);
// COLORREF keeps red in its low byte, ARGB keeps blue there: the same red is 0x0000FF to GetPixel
// and the GIF fixtures but 0xFFFF0000 to solid_png. Mixing the two sets swaps red and blue.
const unsigned kRedArgb = 0xFFFF0000, kGreenArgb = 0xFF00FF00, kBlueArgb = 0xFF0000FF;

// Timer messages the board's own procedure saw.
std::vector<WPARAM>& board_timers() {
    // One list for all boards, since the window procedure is a plain callback. It outlives a test,
    // so SetUp and the tests clear it before they count.
    static std::vector<WPARAM> ids;
    return ids;
}

// Ends of a board seen by its own procedure.
std::vector<UINT>& board_ends() {
    // SetUp does not clear this one: a test that reads it has to empty it first.
    static std::vector<UINT> messages;
    return messages;
}

// Sits below whatever procedures are put over the board later, so an id that lands in the list is
// one they passed on. Timers end here; the two end messages are noted and still go to the default
// procedure.
LRESULT CALLBACK board_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_DESTROY || message == WM_NCDESTROY) board_ends().push_back(message);
    if (message == WM_TIMER) {
        board_timers().push_back(wparam);
        return 0;
    }
    return ::DefWindowProcA(window, message, wparam, lparam);
}

// Coordinates are relative to the parent's client area. The class has no background brush, so
// default erasing puts no colour of its own on the board.
HWND make_board(HWND parent, int x, int y, int w, int h) {
    WNDCLASSA window_class = {};
    window_class.lpfnWndProc = board_proc;
    window_class.hInstance = ::GetModuleHandleA(nullptr);
    window_class.lpszClassName = "HwCanvasTestBoard";
    ::RegisterClassA(&window_class);  // fails harmlessly from the second board on
    return ::CreateWindowExA(0, "HwCanvasTestBoard", "", WS_CHILD | WS_VISIBLE, x, y, w, h, parent, nullptr,
                             ::GetModuleHandleA(nullptr), nullptr);
}

// Pumps until `done` holds or `limit_ms` (stretched for a slow machine) passed.
template <class Done>
bool pump_until(Done done, DWORD limit_ms) {
    // With no handles to wait for, the call wakes on any queued message or after 10 ms. The
    // condition is thus checked again soon without spinning, and the pump is what lets timer
    // messages reach the panel.
    return hw_test::wait_until(done, limit_ms, [] {
        ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
        skin_test::pump();
    });
}

// The panel draws its next frame into the same DC, so comparing two ticks needs a copy of the
// first. The caller owns the copy.
win::BitmapDC snapshot(HDC source, int w, int h) {
    win::BitmapDC copy = skin::new_memory_dc(w, h);
    ::BitBlt(copy.get(), 0, 0, w, h, source, 0, 0, SRCCOPY);
    return copy;
}

// Each test gets a fresh skinned popup and puts its boards on it as children. Panels declared
// inside a test are gone before TearDown destroys the window; boards still alive then go with
// their parent.
class CanvasPanel : public ::testing::Test {
protected:
    void SetUp() override {
        skin_test::start_engine();
        window_ = skin_test::make_window(WS_POPUP, 700, 500);
        ASSERT_TRUE(skin::skin_window(window_));
        board_timers().clear();
    }
    void TearDown() override {
        ::DestroyWindow(window_);
        // Handles messages still queued after the destruction, so they don't run into the next
        // test.
        skin_test::pump();
    }
    void show() {
        ::ShowWindow(window_, SW_SHOW);
        ::UpdateWindow(window_);
        skin_test::pump();
    }
    // Looked up anew on each call, so no test holds a reference while attaching and detaching
    // change the engine's tables.
    skin::WindowSkinRecord& record() { return skin::record_at(skin::record_of(window_)); }
    // The bare skin behind a point of a board (board client coordinates).
    COLORREF skin_under(HWND board, int x, int y) {
        // The background DC is laid out in the window's client coordinates, so the board's point
        // is mapped first: (20, 50) on a board at (50, 150) reads (70, 200).
        POINT at = {x, y};
        ::MapWindowPoints(board, window_, &at, 1);
        return ::GetPixel(record().dc_background.get(), at.x, at.y);
    }
    // Same mapping, but read from the composite, where the pictures of panels already lie over the
    // skin.
    COLORREF composite_under(HWND board, int x, int y) {
        POINT at = {x, y};
        ::MapWindowPoints(board, window_, &at, 1);
        return ::GetPixel(record().dc_frame.get(), at.x, at.y);
    }

    HWND window_ = nullptr;
};

TEST_F(CanvasPanel, ComposesOverTheSkinnedParentsBackground) {
    HWND board = make_board(window_, 50, 150, 200, 100);
    controls::CanvasPanel panel;
    controls::CanvasOptions options;
    options.shape = controls::kShapeRectangle;
    // Stretched from 100 to 200 pixels wide, the see-through half covers x 0 to 99 and the red
    // half x 100 to 199. The samples at x = 20 and x = 150 stay clear of the seam, where scaling
    // may blend the two.
    options.background = canvas_test::solid_png(100, 60, kRedArgb, true);
    options.placement = controls::kPlaceStretched;
    ASSERT_GE(panel.attach(board, options), 1u);
    show();

    HDC composed = panel.get_composed_dc();
    ASSERT_NE(composed, nullptr);
    // The composed DC is also published as a window property on the board; it must be the very
    // handle the panel returns, not a copy.
    EXPECT_EQ(::GetPropA(board, "Wxk_Cj"), static_cast<HANDLE>(composed));
    // Under the picture's transparent half the parent's skin shows.
    EXPECT_EQ(::GetPixel(composed, 20, 50), skin_under(board, 20, 50));
    // Guards the checks around it: on a skin that is red at this point, picture and background
    // could not be told apart.
    EXPECT_NE(skin_under(board, 20, 50), kRed);
    EXPECT_EQ(::GetPixel(composed, 150, 50), kRed);
    // The owner's composite holds the panel's look.
    EXPECT_EQ(composite_under(board, 150, 50), kRed);
    // The engine asks for the size and has the panel redraw.
    EXPECT_EQ(controls::canvas_command(board, controls::kCommandSize), 100 * 65536 + 200);
    EXPECT_FALSE(panel.is_dirty());
    // Marking only sets the flag. The redraw waits for the message loop, so the panel must read
    // dirty right after the call and clean again once messages have been pumped.
    skin::mark_controls_dirty(window_, false);
    EXPECT_TRUE(panel.is_dirty());
    skin_test::pump();
    EXPECT_FALSE(panel.is_dirty());
}

TEST_F(CanvasPanel, RoundedShapeClipsThePictureAndDrawsTheDoubleBorder) {
    // Both passes use the same spot on the same window, so the first board is destroyed before the
    // second is made. The panel object outlives its window for a moment in each pass.
    for (bool border : {true, false}) {
        SCOPED_TRACE(border ? "border" : "no border");
        HWND board = make_board(window_, 50, 150, 200, 100);
        controls::CanvasPanel panel;
        controls::CanvasOptions options;
        options.border = border;
        options.background = canvas_test::solid_png(20, 20, kGreenArgb);
        options.placement = controls::kPlaceStretched;
        ASSERT_GE(panel.attach(board, options), 1u);  // shape 1, rounded, by default
        show();
        HDC composed = panel.get_composed_dc();
        ASSERT_NE(composed, nullptr);
        EXPECT_EQ(::GetPixel(composed, 0, 0), skin_under(board, 0, 0)) << "corner outside the rounded shape";
        EXPECT_EQ(::GetPixel(composed, 100, 50), RGB(0, 255, 0));
        // Over pure green, black at alpha 150 leaves green at 255 * 105 / 255 = 105 with red and
        // blue at 0, inside the dark limits. White at alpha 100 lifts red and blue to about 100
        // and keeps green at 255, inside the light ones. Plain green meets neither test.
        bool dark = false, light = false;
        // Looks at the top three rows in the middle of the edge, far from the rounded corners, so
        // it does not matter which row carries which line.
        for (int y = 0; y < 3; ++y) {
            const COLORREF c = ::GetPixel(composed, 100, y);
            dark |= GetGValue(c) > 60 && GetGValue(c) < 160 && GetRValue(c) < 40 && GetBValue(c) < 40;
            light |= GetRValue(c) > 60 && GetGValue(c) > 200 && GetBValue(c) > 60;
        }
        EXPECT_EQ(dark, border) << "black line at alpha 150";
        EXPECT_EQ(light, border) << "white line at alpha 100 inside it";
        ::DestroyWindow(board);
    }
}

TEST_F(CanvasPanel, BackgroundAtNaturalSizeOrStretched) {
    const struct { int placement; bool covers_bottom; } cases[] = {{controls::kPlaceTopLeft, false},
                                                                   {controls::kPlaceStretched, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.placement);
        // The banner's sizes: 535 x 96 in a 535 x 100 panel.
        HWND board = make_board(window_, 80, 20, 535, 100);
        controls::CanvasPanel panel;
        controls::CanvasOptions options;
        options.background = canvas_test::solid_png(535, 96, kGreenArgb);
        options.placement = c.placement;
        ASSERT_GE(panel.attach(board, options), 1u);
        show();
        HDC composed = panel.get_composed_dc();
        ASSERT_NE(composed, nullptr);
        // The height is in the high word and the width in the low one: 100 * 65536 + 535 =
        // 6554135. It is the panel's size, not that of the 96 rows high picture.
        EXPECT_EQ(controls::canvas_command(board, controls::kCommandSize), 100 * 65536 + 535);
        int bare = 0;
        // Row 98 is one of the four rows, 96 to 99, that the picture leaves free at its natural
        // size. Stepping x from 20 to 510 by 5 gives 99 samples and keeps 20 pixels away from the
        // rounded ends.
        for (int x = 20; x < 515; x += 5) bare += ::GetPixel(composed, x, 98) == skin_under(board, x, 98);
        if (c.covers_bottom)
            EXPECT_LT(bare, 10);
        else
            EXPECT_EQ(bare, 99) << "rows below the picture show the skin";
        ::DestroyWindow(board);
    }
}

// Adds a 100 x 80 board with a white panel and one 8 x 8 animation, red then blue, at (10, 10),
// which covers x and y from 10 to 17. The panel is a member here, so unlike a test's local panel
// it is still alive when TearDown destroys the window.
class CanvasAnimation : public CanvasPanel {
protected:
    // Returns void because the ASSERT macros need it. A failed one leaves only this helper; the
    // calling test runs on.
    void attach(const std::array<int, 2>& delays) {
        board_ = make_board(window_, 60, 160, 100, 80);
        controls::CanvasOptions options;
        options.shape = controls::kShapeRectangle;
        // White is neither frame colour, so a pixel tells at once whether a frame or the
        // background is there.
        options.background = canvas_test::solid_png(10, 10, 0xFFFFFFFF);
        options.placement = controls::kPlaceStretched;
        ASSERT_GE(panel_.attach(board_, options), 1u);
        ASSERT_EQ(panel_.add_animation(canvas_test::solid_gif(8, 8, {kRed, kBlue}, delays), 10, 10), 1);
        // Read before show(), which pumps messages: with a first delay of 50 ms a tick could
        // already have moved the animation on to the next frame's interval.
        first_interval_ = panel_.animation_interval(1);
        show();
        ASSERT_NE(panel_.get_composed_dc(), nullptr);
    }
    // Counts from 1 and names the frame the next tick will draw, not the one on the screen: after
    // a tick has drawn frame 1 it reads 2.
    int current() { return panel_.animation(1)->current; }
    // Waits for the next tick of animation 1.
    bool next_tick() {
        // Sees a tick by the change of this number, so it works only for animations of at least
        // two frames.
        const int before = current();
        return pump_until([&] { return current() != before; }, 3000);
    }
    // Pixels outside `area` that differ between the two pictures.
    int differences_outside(HDC a, HDC b, const RECT& area) {
        int count = 0;
        for (int y = 0; y < 80; ++y)
            for (int x = 0; x < 100; ++x) {
                const POINT p = {x, y};
                // PtInRect leaves out the right and bottom edges, so {10, 10, 18, 18} is exactly
                // the 8 x 8 frame. The loop bounds are the size of the board made in attach.
                if (!::PtInRect(&area, p) && ::GetPixel(a, x, y) != ::GetPixel(b, x, y)) ++count;
            }
        return count;
    }
    HWND board_ = nullptr;
    controls::CanvasPanel panel_;
    unsigned first_interval_ = 0;
};

TEST_F(CanvasAnimation, FramesAdvanceOnThePanelsOwnTimerAtTheGifsDelays) {
    attach({5, 30});
    const controls::AnimationItem* item = panel_.animation(1);
    EXPECT_EQ(item->w, 8);
    EXPECT_EQ(item->h, 8);
    EXPECT_EQ(item->frame_count, 2);
    // The id is the item's number shifted up by 16 bits, 1 * 65536 for the first item, which keeps
    // it clear of the small ids a control uses itself.
    EXPECT_EQ(item->timer_id, 65536u);
    EXPECT_EQ(item->delays, (std::vector<int>{5, 30}));
    EXPECT_EQ(first_interval_, 50u) << "the first frame's delay";

    // Each tick draws the frame it stood at and moves on, looping, and the
    // next one waits that frame's own delay.
    HDC composed = panel_.get_composed_dc();
    // The composed DC is overwritten by the following tick, so each of the two pictures is copied
    // out before they are compared.
    win::BitmapDC shots[2];
    for (win::BitmapDC& shot : shots) {
        const int drawn = current();
        ASSERT_TRUE(next_tick());
        // With two frames the step is 1 to 2 and 2 to 1: 1 % 2 + 1 = 2, 2 % 2 + 1 = 1.
        EXPECT_EQ(current(), drawn % 2 + 1);
        // Delays are in hundredths of a second, so 5 and 30 become 50 and 300 ms. After the tick
        // the interval already belongs to the frame that is up next.
        EXPECT_EQ(panel_.animation_interval(1), current() == 1 ? 50u : 300u);
        EXPECT_EQ(panel_.animation(1)->timer_ms, panel_.animation_interval(1)) << "the timer runs at the next delay";
        // Reads through the handle fetched before the ticks, so this also checks that frames are
        // drawn into the existing picture and not into a new one.
        EXPECT_EQ(::GetPixel(composed, 12, 12), drawn == 1 ? kRed : kBlue);
        shot = snapshot(composed, 100, 80);
    }
    // Together with the next check this pins the drawing to its rectangle: something changed
    // inside it and not one pixel outside.
    EXPECT_TRUE(skin_test::differs(shots[0].get(), shots[1].get(), RECT{10, 10, 18, 18}));
    EXPECT_EQ(differences_outside(shots[0].get(), shots[1].get(), RECT{10, 10, 18, 18}), 0);
    EXPECT_TRUE(board_timers().empty()) << "the panel's ticks are not the control's";
}

TEST_F(CanvasAnimation, DelaysOfZeroAndOneRunAtATenthOfASecond) {
    attach({0, 1});
    EXPECT_EQ(panel_.animation_interval(1), 100u);
    ASSERT_TRUE(next_tick());
    // The animation now stands at its second frame, whose delay of 1 would be 10 ms if taken as it
    // is.
    EXPECT_EQ(panel_.animation_interval(1), 100u);
    // A removed slot and its timer id are reused.
    panel_.remove_animation(1);
    EXPECT_EQ(panel_.add_animation(canvas_test::solid_gif(8, 8, {kRed, kBlue}, {3, 3}), 20, 20), 1);
    EXPECT_EQ(panel_.animation(1)->timer_id, 65536u);
}

TEST_F(CanvasAnimation, OtherTimersOfTheControlPassOnUntouched) {
    // 300 hundredths are 3 seconds between real ticks, so the frames move by the messages sent by
    // hand below and not by the clock.
    attach({300, 300});
    ASSERT_EQ(panel_.add_animation(canvas_test::solid_gif(8, 8, {kRed, kBlue}, {300, 300}), 40, 40), 2);
    // Item 2 exists but is paused, so its id, 2 * 65536, has to count as foreign in the list
    // below.
    ASSERT_TRUE(panel_.pause_animation(2));
    const WPARAM foreign[] = {
        0, 1, 7,
        (1u << 16) | 1u,  // lower bits set
        3u << 16,         // no such item
        2u << 16,         // a paused item
    };
    // SendMessage runs the whole chain of procedures before it returns, so the result can be
    // checked at once. Each id must arrive exactly once and unchanged, and must not move animation
    // 1.
    for (WPARAM id : foreign) {
        board_timers().clear();
        ::SendMessageA(board_, WM_TIMER, id, 0);
        EXPECT_EQ(board_timers(), std::vector<WPARAM>{id}) << id;
        EXPECT_EQ(current(), 1) << id;
    }
    board_timers().clear();
    ::SendMessageA(board_, WM_TIMER, 1u << 16, 0);
    // The counterpart to the loop: the running item's own id advances the frame and stops at the
    // panel.
    EXPECT_TRUE(board_timers().empty());
    EXPECT_EQ(current(), 2);

    // A real timer of the control keeps running at its own pace.
    board_timers().clear();
    ASSERT_NE(::SetTimer(board_, 7, 10, nullptr), 0u);
    EXPECT_TRUE(pump_until([] { return std::count(board_timers().begin(), board_timers().end(), WPARAM(7)) >= 3; },
                           3000));
    // KillTimer succeeds only for a timer that still exists, so success shows that handling its
    // ticks did not end it.
    EXPECT_TRUE(::KillTimer(board_, 7)) << "the panel left the control's timer alone";
}

TEST_F(CanvasAnimation, MoveLeavesNoGhostInTheComposedPicture) {
    attach({300, 300});
    HDC composed = panel_.get_composed_dc();
    // Fetches the composed DC on each read, so the check follows the panel even if a repaint were
    // to replace its picture.
    auto bare = [&](const RECT& area) {  // the white background only
        for (int y = area.top; y < area.bottom; ++y)
            for (int x = area.left; x < area.right; ++x)
                if (::GetPixel(panel_.get_composed_dc(), x, y) != RGB(255, 255, 255)) return false;
        return true;
    };
    const RECT old_place = {10, 10, 18, 18};
    ::SendMessageA(board_, WM_TIMER, 1u << 16, 0);
    ASSERT_EQ(::GetPixel(composed, 12, 12), kRed);

    ASSERT_TRUE(panel_.move_animation(50, 40, std::nullopt, std::nullopt, 1));
    // Checked before any further tick: restoring the old place is the move's own work and must not
    // wait for the next frame.
    EXPECT_TRUE(bare(old_place)) << "old place restored in the composed picture";
    ::SendMessageA(board_, WM_TIMER, 1u << 16, 0);
    // Two pixels inside the new corner at (50, 40). It is blue because the tick before the move
    // drew the red frame.
    EXPECT_EQ(::GetPixel(composed, 52, 42), kBlue);
    EXPECT_TRUE(bare(old_place));
    // A plain repaint copies the composed picture: still no ghost there.
    ::InvalidateRect(board_, nullptr, FALSE);
    ::UpdateWindow(board_);
    EXPECT_TRUE(bare(old_place));
}

// Frame `index` of a GIF as GDI+ draws it from a fresh decode, at its own
// size, over what `clean` holds at (x, y).
win::BitmapDC fresh_frame(const ByteBuffer& gif, int index, HDC clean, int x, int y) {
    gfx::Image picture;
    if (!picture.load_bytes(gif)) return win::BitmapDC();
    const int w = picture.width(), h = picture.height();
    // Starts from the clean background under the frame's place, so see-through pixels end up with
    // the colours the panel should show there.
    win::BitmapDC out = skin::new_memory_dc(w, h);
    ::BitBlt(out.get(), 0, 0, w, h, clean, x, y, SRCCOPY);
    // Frames count from 0 here, while the panel's items count from 1.
    picture.select_frame(gfx::kTimeDimension, index);
    gfx::Graphics graphics;
    if (graphics.from_dc(out.get())) {
        // Source and target rectangles are both given in pixels at the picture's own size;
        // otherwise GDI+ may scale by the resolution stored in the image.
        graphics.draw_image_rect_rect_i(picture, gfx::Rect{0, 0, w, h}, gfx::Rect{0, 0, w, h}, Gdiplus::UnitPixel);
        // GDI+ may still hold drawing back, and GetPixel reads the bitmap through plain GDI, so
        // the drawing has to be finished first.
        graphics.flush(Gdiplus::FlushIntentionSync);
    }
    return out;
}

// Compares two areas of equal size that may lie at different offsets: a frame inside the panel
// with a bitmap that starts at (0, 0), or one place in two pictures.
int differing_pixels(HDC a, int ax, int ay, HDC b, int bx, int by, int w, int h) {
    int count = 0;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (::GetPixel(a, ax + x, ay + y) != ::GetPixel(b, bx + x, by + y)) ++count;
    return count;
}

// The panel decodes a GIF once and keeps each frame as drawn: what it shows
// must stay the GIF's own frames, in order, at their delays, over the right
// background after a move, and leave nothing behind where it was.
TEST_F(CanvasPanel, KeptFramesAreTheGifsInOrderAtTheirDelaysAndMoveWithoutAGhost) {
    struct Case {
        const char* what;
        ByteBuffer gif;
    };
    // The four delays of the second GIF make four frames. Its last one takes the first colour
    // again (3 % 3 = 0) but sits three columns further right, so the two can still be told apart.
    const Case cases[] = {
        {"the waiting picture", resources::blob(IDR_WAITING_GIF).copy()},
        {"see-through frames, three delays",
         canvas_test::see_through_gif(24, 16, {kRed, kBlue, RGB(0, 160, 0)}, {5, 30, 12, 7})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND board = make_board(window_, 40, 130, 200, 120);
        controls::CanvasPanel panel;
        controls::CanvasOptions options;
        options.shape = controls::kShapeRectangle;
        options.background = resources::blob(IDR_CONTENT_JPG).copy();  // no two places alike
        options.placement = controls::kPlaceStretched;
        ASSERT_GE(panel.attach(board, options), 1u);
        ASSERT_EQ(panel.add_animation(c.gif, 10, 10), 1);
        show();

        // A separate decode supplies the expected frame count and delays, so the panel is not
        // measured against its own data.
        gfx::Image decoded;
        ASSERT_TRUE(decoded.load_bytes(c.gif));
        const int frames = decoded.frame_count(gfx::kTimeDimension);
        std::vector<int> delays;
        ASSERT_TRUE(decoded.frame_delays(delays));
        const controls::AnimationItem* item = panel.animation(1);
        ASSERT_EQ(item->frame_count, frames);
        EXPECT_EQ(item->delays, delays);

        auto tick_shows_its_frame = [&](int x, int y, int round) {
            // Taken from the item and not assumed to be 0, because show() pumps messages and a
            // short delay may already have run out. From here on nothing is pumped, so no real
            // timer tick comes between the ones sent by hand.
            const int frame = item->current - 1;
            EXPECT_EQ(panel.animation_interval(1), controls::frame_interval_ms(delays.data(), delays.size(), frame + 1))
                << "frame " << frame << ", round " << round;
            ::SendMessageA(board, WM_TIMER, 1u << 16, 0);
            const win::BitmapDC expected = fresh_frame(c.gif, frame, panel.get_clean_dc(), x, y);
            EXPECT_EQ(differing_pixels(panel.get_composed_dc(), x, y, expected.get(), 0, 0, item->w, item->h), 0)
                << "frame " << frame << ", round " << round;
            // Wraps after the last frame: with four frames, frame 3 gives (3 + 1) % 4 + 1 = 1.
            EXPECT_EQ(item->current, (frame + 1) % frames + 1);
        };
        // Two rounds: the second one shows the kept copies.
        for (int round = 0; round < 2; ++round)
            for (int i = 0; i < frames; ++i) tick_shows_its_frame(10, 10, round);

        ASSERT_TRUE(panel.move_animation(90, 60, std::nullopt, std::nullopt, 1));
        // One tick more than there are frames, so the loop back to the start is also seen at the
        // new place.
        for (int i = 0; i < frames + 1; ++i) tick_shows_its_frame(90, 60, 2);
        EXPECT_EQ(differing_pixels(panel.get_composed_dc(), 10, 10, panel.get_clean_dc(), 10, 10, item->w, item->h), 0)
            << "nothing left at the old place";
        ::DestroyWindow(board);
    }
}

TEST_F(CanvasAnimation, AChildMadeWhileItRunsKeepsTheFramesOffItsPlace) {
    attach({300, 300});
    ::SendMessageA(board_, WM_TIMER, 1u << 16, 0);  // a step without children
    ASSERT_EQ(::GetPixel(panel_.get_composed_dc(), 12, 12), kRed);
    // Made after the first tick, so the panel has to notice the child while the animation runs. It
    // covers 8 to 13 both ways and the frame 10 to 17: (11, 11) lies in both, (16, 16) only in the
    // frame.
    HWND child = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 8, 8, 6, 6, board_, nullptr, nullptr,
                                   nullptr);
    ASSERT_TRUE(child);
    ::SendMessageA(board_, WM_TIMER, 1u << 16, 0);
    EXPECT_EQ(::GetPixel(panel_.get_composed_dc(), 11, 11), ::GetPixel(panel_.get_clean_dc(), 11, 11))
        << "no frame under the new child";
    EXPECT_EQ(::GetPixel(panel_.get_composed_dc(), 16, 16), kBlue) << "the frame around it";
    ::DestroyWindow(child);
}

TEST_F(CanvasPanel, ChildLabelDrawsOverThePanelsPicture) {
    HWND board = make_board(window_, 40, 130, 300, 200);
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 30, 120, 40, board, nullptr,
                                   nullptr, nullptr);
    controls::CanvasPanel panel;
    controls::CanvasOptions options;
    options.shape = controls::kShapeRectangle;
    options.background = canvas_test::solid_png(10, 10, kRedArgb);
    options.placement = controls::kPlaceStretched;
    ASSERT_GE(panel.attach(board, options), 1u);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(board, "Wxk_Zpf")), 1);
    ASSERT_EQ(skin::add_label(label), 1);
    show();
    // The point (60, 20) is the label's centre. It maps to (80, 50) on the board and to (120, 180)
    // in the window.
    EXPECT_EQ(composite_under(label, 60, 20), kRed);

    // The picture changes after the label was registered, so the label has to follow the panel and
    // not keep the look it started with.
    panel.set_background(canvas_test::solid_png(10, 10, kBlueArgb), controls::kPlaceStretched);
    skin_test::pump();
    EXPECT_EQ(::GetPixel(panel.get_composed_dc(), 5, 5), kBlue);
    EXPECT_EQ(composite_under(label, 60, 20), kBlue) << "the label took the new picture";
}

TEST_F(CanvasPanel, DetachLeavesTheEngineTablesDense) {
    HWND boards[3];
    controls::CanvasPanel panels[3];
    for (int i = 0; i < 3; ++i) {
        // Boards at x = 10, 120 and 230, each 100 wide, so they do not overlap.
        boards[i] = make_board(window_, 10 + 110 * i, 150, 100, 80);
        ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 5, 5, 40, 20, boards[i], nullptr, nullptr,
                          nullptr);
        ASSERT_EQ(panels[i].attach(boards[i]), std::size_t(i + 1));
    }
    show();
    ASSERT_EQ(record().tabs.size(), 3u);
    // The middle panel goes, which leaves a gap the last entry has to close: board 2 must now
    // carry id 2 while board 0 keeps 1.
    panels[1].dispose();
    ASSERT_EQ(record().tabs.size(), 2u);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(boards[0], "Hw_lbID")), 1);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(boards[2], "Hw_lbID")), 2);
    EXPECT_EQ(::GetPropA(boards[1], "Wxk_Cj"), nullptr);
    EXPECT_EQ(::GetPropA(boards[1], "Wxk_hProc"), nullptr);
    const auto& floating = skin::engine().floating_windows;
    EXPECT_EQ(std::count(floating.begin(), floating.end(), boards[1]), 0);
    // Without a panel on the window the size command answers 0.
    EXPECT_EQ(controls::canvas_command(boards[1], controls::kCommandSize), 0);
    // The freed record is the next attach's.
    EXPECT_EQ(panels[1].attach(boards[1]), 2u);
    // Destroying a panel's window frees its record and entry too.
    ::DestroyWindow(boards[0]);
    // Here the window goes first, not the panel, and the panel object must have let go of its
    // handle.
    EXPECT_EQ(panels[0].get_window(), nullptr);
    // Two entries after the dispose, three after attaching again, two once board 0 is destroyed.
    EXPECT_EQ(record().tabs.size(), 2u);
}

TEST_F(CanvasPanel, BoardWithChildrenKeepsTheContainerProcedureBelowThePanels) {
    HWND board = make_board(window_, 40, 130, 300, 200);
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 20, 30, 120, 40, board, nullptr,
                                   nullptr, nullptr);
    controls::CanvasPanel panel;
    ASSERT_GE(panel.attach(board), 1u);
    ASSERT_EQ(record().tabs.size(), 1u);
    EXPECT_FALSE(record().tabs[0].paint_enabled) << "the panel paints the board";
    EXPECT_TRUE(::GetPropA(board, "Hw_hProc")) << "the container procedure";
    EXPECT_TRUE(::GetPropA(board, "Wxk_hProc")) << "the panel's, above it";
    show();
    // The label's colours come through the container.
    win::WindowDC dc(label);
    // Sends by hand what a static control asks its parent before it paints; the answer is the
    // background brush.
    const LRESULT brush = ::SendMessageA(board, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                                         reinterpret_cast<LPARAM>(label));
    // Needed beside the next check: a missing property reads as null, so a null brush would match
    // it and pass.
    EXPECT_NE(brush, 0);
    EXPECT_EQ(reinterpret_cast<HANDLE>(brush), ::GetPropA(label, "Kj_dxjb"));

    board_ends().clear();
    ::DestroyWindow(board);
    // Both messages must come through the panel's and the container's procedures, once each and in
    // this order.
    EXPECT_EQ(board_ends(), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY})) << "the board's own procedure saw its end";
    EXPECT_TRUE(record().tabs.empty());
    EXPECT_EQ(panel.get_window(), nullptr);
}

TEST_F(CanvasPanel, GdiObjectsStayFlatOverManyRedraws) {
    HWND board = make_board(window_, 40, 130, 300, 200);
    controls::CanvasPanel panel;
    controls::CanvasOptions options;
    options.border = true;
    options.background = resources::blob(IDR_CONTENT_JPG).copy();
    options.placement = controls::kPlaceStretched;
    ASSERT_GE(panel.attach(board, options), 1u);
    ASSERT_EQ(panel.add_animation(resources::blob(IDR_WAITING_GIF).copy(), 10, 10), 1);
    show();

    std::set<HDC> seen;
    // The sizes run through 300 to 306 by 200 to 204, and both numbers change from one round to
    // the next, so each round resizes the board. The handles are collected for the check at the
    // end.
    auto one_round = [&](int i) {
        ::SetWindowPos(board, nullptr, 0, 0, 300 + i % 7, 200 + i % 5, SWP_NOMOVE | SWP_NOZORDER);
        ::UpdateWindow(board);
        controls::canvas_command(board, controls::kCommandRefresh);
        ::UpdateWindow(board);
        ::SendMessageA(board, WM_TIMER, 1u << 16, 0);
        seen.insert(panel.get_composed_dc());
        seen.insert(panel.get_clean_dc());
    };
    for (int i = 0; i < 20; ++i) one_round(i);  // warm-up: caches fill
    skin_test::pump();
    const DWORD objects_before = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    // Leaking a single object per round would add 200, far above the 10 allowed below.
    for (int i = 0; i < 200; ++i) one_round(i);
    skin_test::pump();
    const DWORD objects_after = ::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS);
    // GetGuiResources returns 0 when it fails, and then there is nothing to compare with.
    if (objects_before > 0) {
        EXPECT_LE(objects_after, objects_before + 10);
    }

    // Whatever the system counts: the panel's earlier pictures are gone,
    // so none of their DCs is still a memory DC (unless its handle now
    // belongs to a live one).
    std::set<HDC> live = {panel.get_composed_dc(), panel.get_clean_dc(), record().dc_background.get(),
                          record().dc_frame.get(), record().dc_caption.get(), record().dc_status.get()};
    int left_over = 0;
    // GetObjectType returns 0 for a handle that no longer exists, so only DCs that were never
    // freed are counted.
    for (HDC dc : seen)
        if (!live.count(dc) && ::GetObjectType(dc) == OBJ_MEMDC) ++left_over;
    EXPECT_EQ(left_over, 0);
}

}  // namespace
