// The skinned window's geometry, hit tests, resize zones, hover fade and
// close effects, without windows.
#include "skin/window_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using skin::CaptionKind;
using skin::Cursor;

// Colours hold red in the low byte, ARGB holds blue there, so 0xDDCA22 becomes 0x22CADD. Alpha is
// 255 unless given; 150 is 0x96 in the top byte.
TEST(Colours, SwapRedAndBlueAndCarryAlpha) {
    EXPECT_EQ(skin::to_argb(0xDDCA22), 0xFF22CADDu);
    EXPECT_EQ(skin::to_argb(0xFFFFFF, 150), 0x96FFFFFFu);
    const skin::ColourAlpha back = skin::from_argb(0xFF22CADD);
    EXPECT_EQ(back.colour, 0xDDCA22u);
    EXPECT_EQ(back.alpha, 255);
    EXPECT_EQ(skin::from_argb(skin::to_argb(0x123456, 7)).colour, 0x123456u);
}

// The close button counts 38 and the others 26, with 1 between neighbours and 3 added once: 38 + 3
// = 41 alone, 4 * 26 + 38 + 4 + 3 = 149 for all five. No buttons means 0, without the 3.
TEST(CaptionStrip, WidthFollowsTheButtonsGiven) {
    EXPECT_EQ(skin::button_strip_width(skin::caption_button_kinds(false, false, false, false, true)), 41);
    EXPECT_EQ(skin::button_strip_width(skin::caption_button_kinds(true, true, true, true, true)), 149);
    EXPECT_EQ(skin::button_strip_width({}), 0);
    const auto order = skin::caption_button_kinds(true, true, true, true, true);
    EXPECT_EQ(order, (std::vector<CaptionKind>{CaptionKind::help, CaptionKind::main_menu, CaptionKind::minimise,
                                               CaptionKind::maximise, CaptionKind::close}));
}

// The main window: 800 wide, minimise and close.
TEST(CaptionStrip, LaysButtonsOutFromTheRightEdge) {
    const auto strip = skin::layout_caption_buttons({CaptionKind::minimise, CaptionKind::close}, 800);
    EXPECT_EQ(strip.width, 26 + 38 + 1 + 3);
    // Here the strip is 68 wide and starts at 733, so the buttons start at 735 and 762. The close
    // button's rectangle is 40 wide although the strip's width counts only 38 for it.
    EXPECT_EQ(strip.x, 800 - strip.width + 1);
    ASSERT_EQ(strip.rects.size(), 2u);
    EXPECT_FLOAT_EQ(strip.rects[0].x, float(strip.x + 2));
    EXPECT_FLOAT_EQ(strip.rects[1].x, float(strip.x + 2 + 27));
    EXPECT_FLOAT_EQ(strip.rects[1].width, 40.0f);
    EXPECT_FLOAT_EQ(strip.rects[0].y, 1.0f);
    EXPECT_FLOAT_EQ(strip.rects[0].height, 18.0f);
}

TEST(CaptionStrip, HitTestIsStrictInsideEachButton) {
    const auto strip = skin::layout_caption_buttons({CaptionKind::minimise, CaptionKind::close}, 800);
    const int first = strip.x + 2, second = strip.x + 29;
    // The answer is the button's place counted from 1, and 0 for none. Points on an edge are
    // outside: the first button spans 735 to 761, so x hits from 736 to 760, and y from 2 to 18.
    struct Case { int x, y, expected; } cases[] = {
        {first + 1, 2, 1},       {first, 5, 0},           // on the left edge: outside
        {first + 25, 18, 1},     {first + 26, 10, 0},     // on the right edge
        {second + 10, 10, 2},    {second + 39, 18, 2},    // the close button reaches 40 wide
        {first + 5, 1, 0},       {first + 5, 19, 0},      // top and bottom edges
        {strip.x - 1, 10, 0},    {first + 5, 23, 0},      // left of the strip, below it
    };
    for (const Case& c : cases) EXPECT_EQ(skin::caption_button_at(strip, c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(StatusBar, PanesTakeTheirWidthsAndTheRest) {
    // A width of -1 takes what is left. The bar keeps 3 pixels free at each side (800 - 6 = 794)
    // and 4 below (570 - 25 - 4 = 541).
    const auto one = skin::layout_status_bar(800, 570, 25, {-1});
    EXPECT_EQ(one.bar, (skin::RectI{3, 541, 794, 25}));
    ASSERT_EQ(one.panes.size(), 1u);
    EXPECT_EQ(one.panes[0], (skin::RectI{3, 541, 794, 25}));

    const auto two = skin::layout_status_bar(800, 570, 25, {100, -1});
    ASSERT_EQ(two.panes.size(), 2u);
    // The first pane's 100 moves the second to 3 + 100 and leaves it 794 - 100 wide.
    EXPECT_EQ(two.panes[1], (skin::RectI{103, 541, 694, 25}));
    EXPECT_EQ(skin::status_pane_at(two, 25, 50, 550), 1);
    EXPECT_EQ(skin::status_pane_at(two, 25, 500, 550), 2);
    EXPECT_EQ(skin::status_pane_at(two, 25, 500, 100), 0);
    // A bar of height 0 has no panes to hit, even at a point that hit pane 1 above.
    EXPECT_EQ(skin::status_pane_at(two, 0, 50, 550), 0);
}

TEST(ResizeZones, CursorAndPressZonesAtTheBorder) {
    const int w = 400, h = 300;
    // A corner reaches up to and including 10 pixels along both axes and wins over the edges: (2,
    // 10) is still the top left corner, (2, 11) already the left edge. Zone 0 is the inside of the
    // window.
    struct Case { int x, y; Cursor cursor; int zone; } cases[] = {
        {10, 10, Cursor::size_nwse, 4},  {11, 3, Cursor::size_ns, 3},   {2, 100, Cursor::size_we, 1},
        {w - 1, 100, Cursor::size_we, 2}, {100, h - 1, Cursor::size_ns, 6}, {w - 5, 5, Cursor::size_nesw, 5},
        {5, h - 5, Cursor::size_nesw, 7}, {w - 5, h - 5, Cursor::size_nwse, 8}, {200, 150, Cursor::none, 0},
        {2, 11, Cursor::size_we, 1},     {2, 10, Cursor::size_nwse, 4},
    };
    for (const Case& c : cases) {
        // The cursor shown, the zone a press starts and the cursor of that zone must agree, or the
        // pointer would promise a different resize from the one that follows.
        EXPECT_EQ(skin::resize_cursor_at(c.x, c.y, w, h), c.cursor) << c.x << "," << c.y;
        EXPECT_EQ(skin::resize_zone_at(c.x, c.y, w, h), c.zone) << c.x << "," << c.y;
        EXPECT_EQ(skin::cursor_of_zone(c.zone), c.cursor) << c.zone;
    }
}

TEST(HoverFade, FadesInOverEightTicksAndHoldsWhileTracked) {
    skin::HoverFade fade;
    fade.tracking = true;
    const auto move = skin::fade_on_mouse_move(fade, 1, true);
    EXPECT_TRUE(move.start_timer);
    EXPECT_FALSE(skin::fade_on_mouse_move(fade, 1, true).start_timer);  // already running
    std::vector<int> alphas;
    // Ten ticks for a fade of eight: the last two report no button fading in, yet the timer keeps
    // running because button 1 is still hovered.
    for (int tick = 0; tick < 10; ++tick) {
        const auto step = skin::advance_fade(fade);
        EXPECT_FALSE(step.stop_timer);
        if (step.in_button) alphas.push_back(step.in_alpha);
    }
    EXPECT_EQ(alphas, (std::vector<int>{30, 60, 90, 120, 150, 180, 210, 240}));
    EXPECT_EQ(fade.hover_button, 1);
}

TEST(HoverFade, NeighbourFadesInWhileTheFirstFadesOutThenTheTimerStops) {
    skin::HoverFade fade;
    fade.tracking = true;
    skin::fade_on_mouse_move(fade, 1, true);
    // Eight ticks bring button 1 to its full 240, so its first fade-out step below gives 240 - 30
    // = 210.
    for (int tick = 0; tick < 8; ++tick) skin::advance_fade(fade);
    skin::fade_on_mouse_move(fade, 2, true);
    const auto both = skin::advance_fade(fade);
    EXPECT_EQ(both.in_button, 2);
    EXPECT_EQ(both.in_alpha, 30);
    EXPECT_EQ(both.out_button, 1);
    EXPECT_EQ(both.out_alpha, 210);

    // Out of the strip: the fade-out runs to its end, then the timer stops.
    skin::fade_on_mouse_move(fade, 0, false);
    // The count only bounds the loop, so that a timer that never stops fails the test instead of
    // hanging it.
    int ticks = 0;
    skin::FadeTick tick;
    do {
        tick = skin::advance_fade(fade);
        ++ticks;
    } while (!tick.stop_timer && ticks < 20);
    EXPECT_TRUE(tick.stop_timer);
    EXPECT_EQ(tick.out_alpha, 0);
    EXPECT_EQ(fade.hover_button, 0);
    EXPECT_FALSE(fade.timer_on);
}

TEST(HoverFade, LeavingTheWindowMidFadeRedrawsTheFadingButtonAndFadesTheHoveredOut) {
    skin::HoverFade fade;
    fade.tracking = true;
    skin::fade_on_mouse_move(fade, 1, true);
    skin::advance_fade(fade);
    skin::fade_on_mouse_move(fade, 2, true);
    skin::advance_fade(fade);
    // Only one button can fade out at a time. Button 2 takes that place from button 1, whose fade
    // is cut short; its number is returned so that the caller can redraw it, as no later tick
    // will.
    EXPECT_EQ(skin::fade_on_mouse_leave(fade), 1);
    EXPECT_FALSE(fade.tracking);
    EXPECT_EQ(fade.in.button, 0);
    EXPECT_EQ(fade.out.button, 2);
    EXPECT_EQ(fade.hover_button, 0);
    // Nothing under the mouse: leaving again changes nothing.
    EXPECT_EQ(skin::fade_on_mouse_leave(fade), 0);
    EXPECT_EQ(fade.out.button, 2);
}

TEST(CloseEffects, FramesShrinkGrowOrFade) {
    // Effects 1 to 3 have frames; numbers on either side give none, so nothing is played.
    EXPECT_TRUE(skin::close_effect_frames(0).empty());
    EXPECT_TRUE(skin::close_effect_frames(4).empty());

    const auto shrink = skin::close_effect_frames(1);
    ASSERT_EQ(shrink.size(), 10u);
    EXPECT_DOUBLE_EQ(shrink[0].scale, 0.9);
    // Compared with a tolerance, since steps of 0.1 have no exact binary form and may not end on
    // exactly 0.
    EXPECT_NEAR(shrink[9].scale, 0.0, 1e-9);
    EXPECT_EQ(shrink[0].wait_ms, 19);
    EXPECT_EQ(shrink[9].alpha, 5);

    const auto pulse = skin::close_effect_frames(2);
    // The second effect is at 0.90 on its fifth frame and back at full size on its tenth.
    EXPECT_NEAR(pulse[4].scale, 0.90, 1e-9);
    EXPECT_NEAR(pulse[9].scale, 1.00, 1e-9);
    EXPECT_EQ(pulse[9].wait_ms, 10);

    std::vector<int> waits, alphas;
    for (const auto& frame : skin::close_effect_frames(3)) {
        EXPECT_DOUBLE_EQ(frame.scale, 1.0);
        waits.push_back(frame.wait_ms);
        alphas.push_back(frame.alpha);
    }
    // The waits drop by 8, 12, 16 and 20; the next drop, 24, would take 20 below zero, so they
    // stay at 1 from there on.
    EXPECT_EQ(waits, (std::vector<int>{76, 68, 56, 40, 20, 1, 1, 1, 1, 1}));
    EXPECT_EQ(alphas.front(), 230);
    // Alpha falls by 25 a frame, 230 - 8 * 25 = 30, but the last frame is opaque again instead of
    // going on to 5.
    EXPECT_EQ(alphas[8], 30);
    EXPECT_EQ(alphas.back(), 255);
}

}  // namespace
