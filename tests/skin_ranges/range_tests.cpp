// Skinned trackbars, progress bars and up-downs: where their parts go (plain
// arithmetic), which controls the installers take, the messages that reach
// the controls' own procedures, what the skin paints and removal.
#include "skin/controls/control_common.h"
#include "skin/controls/progress_bars.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/trackbars.h"
#include "skin/controls/updowns.h"
#include "tests/skin_buttons/control_fixture.h"

#include <commctrl.h>

namespace {

using control_test::received;
using control_test::take_messages;

bool same_box(const skin::Box& a, const skin::Box& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}

::testing::AssertionResult boxes_equal(const skin::Box& actual, const skin::Box& expected) {
    // Two empty boxes count as equal whatever their coordinates, so an expected {} matches a
    // zero-width box at any place. Boxes with an area must agree in all four numbers. The failure
    // text shows both boxes, since the caller sees only this result.
    if (same_box(actual, expected) || (actual.empty() && expected.empty())) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got (" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << "), expected (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

// The half changes just after the truncated middle of the axis in use. For height 15 the middle is
// 15 / 2 = 7, so y 7 still gives half 0 and y 8 gives 1; for height 16 it is 8, so y 8 gives 0 and
// 9 gives 1. With horizontal set, x is compared with the width: 31 / 2 = 15, so 15 gives 0 and 16
// gives 1. A point above the control, y -2, falls to half 0.
TEST(RangeGeometry, UpDownHalvesAreTruncatedHalves) {
    struct Case {
        bool horizontal;
        int width, height, x, y, half;
    } cases[] = {
        {false, 20, 15, 3, 7, 0}, {false, 20, 15, 3, 8, 1},  {false, 20, 16, 3, 8, 0},
        {false, 20, 16, 3, 9, 1}, {false, 20, 15, 3, -2, 0}, {true, 31, 10, 15, 9, 0},
        {true, 31, 10, 16, 0, 1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skin::updown_half(c.horizontal, c.width, c.height, c.x, c.y), c.half)
            << c.width << "x" << c.height << " at " << c.x << "," << c.y;
}

// The share is (pos - low) / (high - low) of the length, rounded down. Position 15 in 10..20 is 5
// / 10 of 200, so 100, and 1 in 0..2 of 201 gives 100.5, so 100. At 2147483646 of 2147483647 the
// product with 200 no longer fits 32 bits, which is why the positions are long long; the result is
// 199. A vertical bar fills from the bottom: 25 of 100 starts at y 75. With low equal to high
// nothing is filled.
TEST(RangeGeometry, ProgressFillsInProportionAndNeverDividesByAnEmptyRange) {
    struct Case {
        bool vertical;
        int width, height;
        long long pos, low, high;
        skin::Box fill;
    } cases[] = {
        {false, 200, 20, 50, 0, 100, {0, 0, 100, 20}},
        {false, 200, 20, 0, 0, 100, {}},
        {false, 200, 20, 100, 0, 100, {0, 0, 200, 20}},
        {false, 200, 20, 15, 10, 20, {0, 0, 100, 20}},
        {false, 201, 20, 1, 0, 2, {0, 0, 100, 20}},
        {false, 200, 20, 5, 5, 5, {}},
        {false, 200, 20, 3, 5, 5, {}},
        {false, 200, 20, 2147483646, 0, 2147483647, {0, 0, 199, 20}},
        {true, 20, 100, 25, 0, 100, {0, 75, 20, 25}},
        {true, 20, 100, 100, 0, 100, {0, 0, 20, 100}},
        {true, 20, 100, 0, 0, 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(boxes_equal(skin::progress_fill(c.vertical, c.width, c.height, c.pos, c.low, c.high), c.fill))
            << "pos " << c.pos << " in " << c.low << ".." << c.high << (c.vertical ? " vertical" : "");
}

TEST(RangeGeometry, TrackbarPartsFollowChannelThumbAndRange) {
    // A horizontal trackbar: channel 200 long from x = 8, thumb 11 wide.
    skin::TrackbarState base;
    // The channel and the thumb are given as edges (left, top, right, bottom), while the layout
    // answers with origin and size: 8..208 becomes x 8, width 200.
    base.channel = {8, 10, 208, 14};
    base.thumb = {100, 3, 111, 23};
    base.pos = 50;
    base.min = 0;
    base.max = 100;

    skin::TrackbarLayout layout = skin::trackbar_layout(base);
    EXPECT_TRUE(boxes_equal(layout.channel, {8, 10, 200, 4}));
    EXPECT_TRUE(layout.selection.empty()) << "no selection without the style";
    // The line lies 1 inside the channel's corner, at (9, 11), and its width 92 takes it to x 101,
    // just short of the small thumb's left edge at 102.
    EXPECT_TRUE(boxes_equal(layout.value_line, {9, 11, 92, 2}));
    // The small thumb is centred in the reported one: 100 + (11 - 6) / 2 = 102. Downwards it is
    // centred on the channel, whose middle is 12, so its top is 12 - 3 = 9.
    EXPECT_EQ(layout.thumb_diameter, 6);
    EXPECT_EQ(layout.thumb_x, 102);
    EXPECT_EQ(layout.thumb_y, 9);

    skin::TrackbarState hot = base;
    hot.hot = true;
    layout = skin::trackbar_layout(hot);
    // Hovering doubles the diameter to 12, one more than the reported thumb's 11. The half pixel
    // left over is dropped, so the left edge stays at 100, and the top becomes 12 - 6 = 6.
    EXPECT_EQ(layout.thumb_diameter, 12);
    EXPECT_EQ(layout.thumb_x, 100);
    EXPECT_EQ(layout.thumb_y, 6);

    skin::TrackbarState both = base;
    both.tick_side = 2;
    EXPECT_EQ(skin::trackbar_layout(both).thumb_y, 10) << "ticks on both sides move the thumb down";

    skin::TrackbarState at_end = base;
    at_end.pos = 100;
    at_end.thumb = {200, 3, 211, 23};
    layout = skin::trackbar_layout(at_end);
    // The thumb has moved 100 to the right of its place in the base state, and so has the ordinary
    // end of the line: 101 becomes 201. The 10 is added on top of that because the position equals
    // the maximum.
    EXPECT_EQ(layout.value_line.width, 201 - 9 + 10) << "10 beyond the thumb's middle at the maximum";
    EXPECT_EQ(layout.thumb_x, 208 - 6 + 1) << "held inside the channel's end";
    skin::TrackbarState at_start = base;
    at_start.pos = 0;
    at_start.thumb = {3, 3, 14, 23};
    layout = skin::trackbar_layout(at_start);
    // Centring alone would give 3 + (11 - 6) / 2 = 5, which lies left of the channel, so the
    // channel's left edge 8 is used instead.
    EXPECT_EQ(layout.thumb_x, 8) << "held at the channel's start";
    EXPECT_TRUE(layout.value_line.empty());

    // The selection is measured from the range's start, in its span.
    skin::TrackbarState selection = base;
    selection.selection_range = true;
    selection.min = 50;
    selection.max = 150;
    selection.selection_start = 50;
    selection.selection_end = 100;
    // Here 50..100 in the range 50..150 begins at the range's start, so the offset is 0 and the
    // box begins at 9. The length is half of the channel less the small thumb's diameter: (200 -
    // 6) / 2 = 97. Taking the raw value 50 as the offset would shift the box.
    EXPECT_TRUE(boxes_equal(skin::trackbar_layout(selection).selection, {9, 11, 97, 2}));
    selection.min = 0;
    selection.max = 100;
    selection.selection_start = 25;
    selection.selection_end = 75;
    // A quarter of the channel's 200 is 50, so the box begins at 9 + 50 = 59. The selected share
    // is still one half, so the length stays 97.
    EXPECT_TRUE(boxes_equal(skin::trackbar_layout(selection).selection, {59, 11, 97, 2}));
    // With a span of 0 there is no proportion to take, so the layout must leave the selection
    // empty before it divides.
    selection.min = selection.max = 5;
    EXPECT_TRUE(skin::trackbar_layout(selection).selection.empty()) << "an empty range has no selection";

    // A vertical trackbar reports its channel with the axes exchanged.
    skin::TrackbarState vertical;
    vertical.vertical = true;
    // The numbers equal those of the horizontal case, but only the channel keeps its left and
    // right as the long axis. The thumb rectangle is given in true window coordinates, 100..111
    // downwards. The expected results are therefore the horizontal ones with x and y swapped.
    vertical.channel = {8, 10, 208, 14};
    vertical.thumb = {3, 100, 23, 111};
    vertical.max = 100;
    vertical.pos = 50;
    layout = skin::trackbar_layout(vertical);
    EXPECT_TRUE(boxes_equal(layout.channel, {10, 8, 4, 200}));
    EXPECT_TRUE(boxes_equal(layout.value_line, {11, 9, 2, 92}));
    EXPECT_EQ(layout.thumb_x, 9);
    EXPECT_EQ(layout.thumb_y, 102);
}

// At 1.5 the skin's own lengths grow (channel 6 thick, thumbs 9 and 18,
// lines 3); what the control reports stays as it is.
TEST(RangeGeometry, TrackbarPartsScaleTheirOwnLengths) {
    // The rectangles are those of the test above times 1.5, with halves rounded up: channel 8..208
    // becomes 12..312 and thumb 100..111 becomes 150..167. The minimum is left at its default, and
    // the expected results rely on it being 0.
    skin::TrackbarState base;
    base.scale = 1.5;
    base.channel = {12, 15, 312, 21};
    base.thumb = {150, 5, 167, 35};
    base.pos = 50;
    base.max = 100;
    skin::TrackbarLayout layout = skin::trackbar_layout(base);
    EXPECT_TRUE(boxes_equal(layout.channel, {12, 15, 300, 6}));
    // The inset of 1 becomes 2 at this scale, so the line starts at (12 + 2, 15 + 2). Its end is
    // 14 + 138 = 152, again short of the thumb, which starts at 150 + (17 - 9) / 2 = 154.
    EXPECT_TRUE(boxes_equal(layout.value_line, {14, 17, 138, 3})) << "to the thumb's middle less half a thumb";
    EXPECT_EQ(layout.thumb_diameter, 9);
    EXPECT_EQ(layout.thumb_x, 154);
    EXPECT_EQ(layout.thumb_y, 14) << "centred on the channel";

    skin::TrackbarState hot = base;
    hot.hot = true;
    layout = skin::trackbar_layout(hot);
    EXPECT_EQ(layout.thumb_diameter, 18);
    EXPECT_EQ(layout.thumb_x, 150);

    skin::TrackbarState at_end = base;
    at_end.pos = 100;
    at_end.thumb = {300, 5, 317, 35};
    // The thumb stands 150 further right than in the base state, so 138 grows to 288. The extra
    // length at the maximum is one of the skin's own and scales from 10 to 15.
    EXPECT_EQ(skin::trackbar_layout(at_end).value_line.width, 288 + 15) << "15 beyond the middle at the maximum";

    skin::TrackbarState selection = base;
    selection.selection_range = true;
    selection.selection_start = 25;
    selection.selection_end = 75;
    // The offset is a quarter of the channel's 300, so 14 + 75 = 89. The length is (300 - 9) / 2 =
    // 145.5, cut to 145.
    EXPECT_TRUE(boxes_equal(skin::trackbar_layout(selection).selection, {89, 17, 145, 3}));
}

// The tests create their controls with add() and then call skin(), which runs the installers and
// returns the record's index, with 0 for failure. Options and message logs that should affect the
// installation have to be set before skin().
class Ranges : public control_test::ControlTest {};

// Finds a control's entry in one of the record's lists; the member pointer chooses the list and so
// the element type. The tests look an entry up again after a change instead of keeping the
// pointer, because vector elements can move when the list changes.
template <class Element>
const Element* element(HWND control, std::vector<Element> skin::WindowSkinRecord::*list) {
    return skin::element_of(control, list);
}

TEST_F(Ranges, InstallersTakeEveryStyleAndReadIt) {
    struct TrackCase {
        DWORD style;
        bool vertical;
        int tick_side;
        bool selection;
        HWND window = nullptr;
    } tracks[] = {
        {TBS_HORZ, false, 1, false},
        {TBS_VERT, true, 1, false},
        {TBS_NOTICKS | TBS_TOP, false, 3, false},
        {TBS_TOP, false, 0, false},
        {TBS_BOTH | TBS_ENABLESELRANGE, false, 2, true},
    };
    int y = 30;
    for (TrackCase& c : tracks) {
        // The window handle is stored in the table so that the later loop can compare the entry
        // with the style that created it. Steps of 32 keep the 30 high controls from overlapping.
        c.window = add(TRACKBAR_CLASSA, c.style, 10, y, 120, 30);
        y += 32;
    }
    HWND bar = add(PROGRESS_CLASSA, 0, 200, 30, 100, 16);
    HWND column = add(PROGRESS_CLASSA, PBS_VERTICAL, 320, 30, 16, 100);
    HWND updown = add(UPDOWN_CLASSA, 0, 200, 60, 18, 30);
    HWND sideways = add(UPDOWN_CLASSA, UDS_HORZ, 230, 60, 36, 18);
    const std::size_t index = skin();
    ASSERT_NE(index, 0u);

    ASSERT_EQ(record().trackbars.size(), 5u);
    for (std::size_t i = 0; i < 5; ++i) {
        const TrackCase& c = tracks[i];
        const skin::TrackbarSkin* skinned = element(c.window, &skin::WindowSkinRecord::trackbars);
        ASSERT_TRUE(skinned);
        // List positions count from 1 and follow the order of creation here, hence i + 1.
        EXPECT_EQ(list_position(c.window), i + 1);
        EXPECT_EQ(owner_index(c.window), index);
        // The property holds the procedure the control had before the skin, so its presence shows
        // that the control was taken over.
        EXPECT_TRUE(::GetPropA(c.window, skin::kPropPreviousProc));
        EXPECT_EQ(skinned->vertical, c.vertical);
        EXPECT_EQ(skinned->tick_side, c.tick_side);
        EXPECT_EQ(skinned->selection_range, c.selection);
        EXPECT_FALSE(skinned->hot);
    }
    ASSERT_EQ(record().progress_bars.size(), 2u);
    EXPECT_FALSE(element(bar, &skin::WindowSkinRecord::progress_bars)->vertical);
    EXPECT_TRUE(element(column, &skin::WindowSkinRecord::progress_bars)->vertical);
    ASSERT_EQ(record().updowns.size(), 2u);
    EXPECT_FALSE(element(updown, &skin::WindowSkinRecord::updowns)->horizontal);
    EXPECT_TRUE(element(sideways, &skin::WindowSkinRecord::updowns)->horizontal);
    for (HWND control : {bar, column, updown, sideways}) {
        EXPECT_EQ(owner_index(control), index);
        EXPECT_TRUE(::GetPropA(control, skin::kPropPreviousProc));
    }

    // A second run over the same window must recognise the controls it already has. If it added
    // them again, the counts would double, and a control's stored previous procedure could come to
    // be the skin's own.
    skin::run_control_installers(index, top());
    EXPECT_EQ(record().trackbars.size(), 5u);
    EXPECT_EQ(record().progress_bars.size(), 2u);
    EXPECT_EQ(record().updowns.size(), 2u);
}

TEST_F(Ranges, NothingIsSkinnedWhileControlSkinningIsOff) {
    // The option must be cleared before skin(), since that call runs the installers. The window
    // itself still gets its record; only the three control lists stay empty and the controls keep
    // their procedures.
    skin::set_control_options(false, 0, 0);
    HWND controls[] = {add(TRACKBAR_CLASSA, 0, 10, 40, 120, 30), add(PROGRESS_CLASSA, 0, 10, 80, 120, 16),
                       add(UPDOWN_CLASSA, 0, 10, 110, 18, 30)};
    ASSERT_NE(skin(), 0u);
    EXPECT_TRUE(record().trackbars.empty());
    EXPECT_TRUE(record().progress_bars.empty());
    EXPECT_TRUE(record().updowns.empty());
    for (HWND control : controls) EXPECT_FALSE(::GetPropA(control, skin::kPropPreviousProc));
}

TEST_F(Ranges, ControlsLeaveTheirListsWithTheirWindows) {
    const char* classes[] = {TRACKBAR_CLASSA, PROGRESS_CLASSA, UPDOWN_CLASSA};
    HWND first[3], second[3];
    for (int i = 0; i < 3; ++i) {
        first[i] = add(classes[i], 0, 10 + 130 * i, 40, 120, 30);
        second[i] = add(classes[i], 0, 10 + 130 * i, 100, 120, 30);
        // The log is placed before skin() so that it sits beneath the skin's procedure. It
        // therefore sees just what the skin passes on, and a message the skin handles alone does
        // not appear in it.
        control_test::log_messages(first[i]);
    }
    ASSERT_NE(skin(), 0u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(classes[i]);
        EXPECT_EQ(list_position(second[i]), 2u);
        ::DestroyWindow(first[i]);
        // WM_NCDESTROY is the last message a window receives, so the skin has to drop its entry
        // and still hand the message down.
        EXPECT_TRUE(received(take_messages(first[i]), WM_NCDESTROY)) << "the own procedure stays in the chain";
        // Removing the first entry closes the gap, so the position stored with the second control
        // must fall from 2 to 1; otherwise it would point past the end of the list.
        EXPECT_EQ(list_position(second[i]), 1u);
    }
    ASSERT_EQ(record().trackbars.size(), 1u);
    // The size alone would also fit if the wrong entry had been erased, so the survivor's handle
    // is compared too.
    EXPECT_EQ(record().trackbars[0].hwnd, second[0]);
    ASSERT_EQ(record().progress_bars.size(), 1u);
    EXPECT_EQ(record().progress_bars[0].hwnd, second[1]);
    ASSERT_EQ(record().updowns.size(), 1u);
    EXPECT_EQ(record().updowns[0].hwnd, second[2]);
}

TEST_F(Ranges, ProgressFillsItsShareFromTheStart) {
    struct Case {
        bool vertical;
        int pos;
        std::vector<POINT> filled, clear;  // in the bar's own coordinates
    } cases[] = {
        {false, 50, {{4, 10}, {50, 10}, {95, 10}}, {{104, 10}, {150, 10}, {195, 10}}},
        {false, 100, {{4, 10}, {100, 10}, {195, 10}}, {}},
        {true, 25, {{10, 80}, {10, 90}, {10, 97}}, {{10, 5}, {10, 40}, {10, 72}}},
    };
    HWND across = add(PROGRESS_CLASSA, 0, 20, 60, 200, 20);
    HWND upright = add(PROGRESS_CLASSA, PBS_VERTICAL, 300, 60, 20, 100);
    for (HWND bar : {across, upright}) control_test::log_messages(bar);
    ASSERT_NE(skin(), 0u);
    for (HWND bar : {across, upright}) {
        // Earlier messages are taken out first, so that a WM_PAINT from creating or skinning the
        // bar is not mistaken for one caused by this redraw.
        take_messages(bar);
        redraw(bar);
        EXPECT_FALSE(received(take_messages(bar), WM_PAINT)) << "the skin paints, the bar does not";
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.vertical ? "vertical" : "horizontal") << " at " << c.pos);
        HWND bar = c.vertical ? upright : across;
        ::SendMessageA(bar, PBM_SETRANGE32, 0, 100);
        ::SendMessageA(bar, PBM_SETPOS, 0, 0);
        redraw(bar);
        // At the start only the frame and the trough show.
        const std::vector<COLORREF> empty = composite(bar);
        EXPECT_NE(empty, background(bar));
        ::SendMessageA(bar, PBM_SETPOS, c.pos, 0);
        skin_test::pump();  // the bar's own invalidation brings the paint
        // Pixels are compared with the same bar at position 0, so the test does not depend on the
        // skin's colours. The picture is stored row by row, hence y times the bar's width plus x,
        // with width 20 upright and 200 across.
        for (const POINT& at : c.filled)
            EXPECT_NE(composite_pixel(bar, at.x, at.y), empty[at.y * (c.vertical ? 20 : 200) + at.x])
                << "filled at " << at.x << "," << at.y;
        for (const POINT& at : c.clear)
            EXPECT_EQ(composite_pixel(bar, at.x, at.y), empty[at.y * (c.vertical ? 20 : 200) + at.x])
                << "clear at " << at.x << "," << at.y;
    }

    // An empty range draws what an empty bar shows, and nothing breaks.
    ::SendMessageA(across, PBM_SETRANGE32, 0, 100);
    ::SendMessageA(across, PBM_SETPOS, 0, 0);
    redraw(across);
    const std::vector<COLORREF> empty = composite(across);
    ::SendMessageA(across, PBM_SETRANGE32, 5, 5);
    ::SendMessageA(across, PBM_SETPOS, 5, 0);
    PBRANGE range = {};
    ::SendMessageA(across, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    // The control might adjust the limits it is given, so the test first makes sure that the range
    // really is empty.
    ASSERT_EQ(range.iLow, range.iHigh);
    // The bar is covered in magenta before the redraw, because a skin that painted nothing would
    // otherwise leave the old, correct picture and pass.
    paint_over(across, RGB(255, 0, 255));
    redraw(across);
    EXPECT_EQ(composite(across), empty);
}

TEST_F(Ranges, TrackbarThumbGrowsOnHoverAndShowsNoTicks) {
    HWND track = add(TRACKBAR_CLASSA, TBS_AUTOTICKS, 20, 60, 200, 40);
    control_test::log_messages(track);
    ASSERT_NE(skin(), 0u);
    ::SendMessageA(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    ::SendMessageA(track, TBM_SETTICFREQ, 10, 0);
    ::SendMessageA(track, TBM_SETPOS, TRUE, 50);
    take_messages(track);
    redraw(track);
    EXPECT_FALSE(received(take_messages(track), WM_PAINT)) << "the skin paints, the trackbar does not";

    RECT channel = {}, thumb = {};
    ::SendMessageA(track, TBM_GETCHANNELRECT, 0, reinterpret_cast<LPARAM>(&channel));
    ::SendMessageA(track, TBM_GETTHUMBRECT, 0, reinterpret_cast<LPARAM>(&thumb));
    // The skin's channel is 4 thick and centred in the reported one, so its middle is 2 below its
    // top. The small thumb reaches 3 from this point and the large one 6, which puts the probe at
    // distance 4 outside the first and inside the second.
    const int centre_x = (thumb.left + thumb.right) / 2;
    const int centre_y = channel.top + (channel.bottom - channel.top - 4) / 2 + 2;
    // 4 below the thumb's centre: outside the small thumb and the channel,
    // inside the large one.
    const POINT probe = {centre_x, centre_y + 4};
    EXPECT_NE(composite_pixel(track, centre_x, centre_y), background_pixel(track, centre_x, centre_y));
    EXPECT_EQ(composite_pixel(track, probe.x, probe.y), background_pixel(track, probe.x, probe.y));
    // No tick marks, and with the control option 0 no panel: the skin shows
    // below the thumb.
    const RECT below = {0, thumb.bottom + 1, 200, 40 - thumb.bottom - 1};
    EXPECT_EQ(composite(track, below), background(track, below));

    ::SendMessageA(track, WM_MOUSEMOVE, 0, MAKELPARAM(centre_x, centre_y));
    // The move is sent directly, so the result does not depend on where the real pointer is. The
    // skin must react and also pass the message on, as the trackbar needs it for dragging.
    EXPECT_TRUE(received(take_messages(track), WM_MOUSEMOVE));
    EXPECT_TRUE(skin::element_of(track, &skin::WindowSkinRecord::trackbars)->hot);
    EXPECT_EQ(record().hot_kind, 2);
    // This is the control's position in its list, counted from 1, which leaves 0 free to mean that
    // no control is hot, as after the leave message below.
    EXPECT_EQ(record().hot_control, 1);
    // No redraw comes between the move and this reading, so the hover itself must have painted the
    // larger thumb. Comparing with the screen pixel shows that the picture also reached the
    // window.
    const COLORREF large = composite_pixel(track, probe.x, probe.y);
    EXPECT_NE(large, background_pixel(track, probe.x, probe.y));
    EXPECT_GE(GetRValue(large), 0xA0) << "the thumb's light face";
    EXPECT_EQ(screen_pixel(track, probe.x, probe.y), large);

    ::SendMessageA(track, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(received(take_messages(track), WM_MOUSELEAVE));
    EXPECT_FALSE(skin::element_of(track, &skin::WindowSkinRecord::trackbars)->hot);
    EXPECT_EQ(record().hot_control, 0);
    EXPECT_EQ(composite_pixel(track, probe.x, probe.y), background_pixel(track, probe.x, probe.y));
}

TEST_F(Ranges, TrackbarWithAnEmptyRangeStillPaints) {
    HWND track = add(TRACKBAR_CLASSA, TBS_ENABLESELRANGE, 20, 60, 200, 40);
    ASSERT_NE(skin(), 0u);
    ::SendMessageA(track, TBM_SETRANGE, TRUE, MAKELPARAM(5, 5));
    ::SendMessageA(track, TBM_SETSEL, TRUE, MAKELPARAM(5, 5));
    // The style asks for a selection while the span is 0, the case in which a proportion would
    // divide by zero. This check confirms that the control kept the empty range.
    ASSERT_EQ(::SendMessageA(track, TBM_GETRANGEMIN, 0, 0), ::SendMessageA(track, TBM_GETRANGEMAX, 0, 0));
    paint_over(track, RGB(255, 0, 255));
    redraw(track);
    EXPECT_NE(composite_pixel(track, 100, 20), RGB(255, 0, 255)) << "painted again";
    EXPECT_NE(composite(track), background(track)) << "the channel and the thumb show";
}

TEST_F(Ranges, VerticalTrackbarRunsItsChannelDownItsHeight) {
    HWND track = add(TRACKBAR_CLASSA, TBS_VERT | TBS_BOTH, 40, 40, 40, 200);
    ASSERT_NE(skin(), 0u);
    ::SendMessageA(track, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    ::SendMessageA(track, TBM_SETPOS, TRUE, 0);
    redraw(track);
    // Down the middle the channel shows; beside it the skin.
    for (int y : {60, 120, 180}) {
        EXPECT_NE(composite_pixel(track, 20, y), background_pixel(track, 20, y)) << "channel at y " << y;
        EXPECT_EQ(composite_pixel(track, 5, y), background_pixel(track, 5, y)) << "beside it at y " << y;
    }
}

TEST_F(Ranges, UpDownLightsTheHalfUnderTheMouseAndShowsThePress) {
    // 20 x 30: halves 15 high. The areas compared keep clear of the rows
    // next to the middle, where the two halves' smoothed outlines meet.
    HWND updown = add(UPDOWN_CLASSA, 0, 250, 60, 20, 30);
    control_test::log_messages(updown);
    ASSERT_NE(skin(), 0u);
    // Again x, y, width and height: rows 0 to 12 and rows 17 to 29, which leaves out rows 13 to 16
    // around the middle.
    const RECT upper = {0, 0, 20, 13}, lower = {0, 17, 20, 13};
    struct Look {
        std::vector<COLORREF> upper, lower;
    };
    auto look = [&] { return Look{composite(updown, upper), composite(updown, lower)}; };
    take_messages(updown);
    redraw(updown);
    const Look resting = look();
    EXPECT_NE(composite(updown), background(updown));

    ::SendMessageA(updown, WM_MOUSEMOVE, 0, MAKELPARAM(10, 5));
    EXPECT_TRUE(received(take_messages(updown), WM_MOUSEMOVE));
    EXPECT_EQ(record().hot_kind, 8);
    EXPECT_EQ(record().hot_control, 1);
    const Look upper_lit = look();
    // The picture is read without a redraw, so the move must have painted the lit half at once,
    // while the other half keeps its resting look.
    EXPECT_NE(upper_lit.upper, resting.upper);
    EXPECT_EQ(upper_lit.lower, resting.lower);

    // Within the same half nothing is painted again; across the middle it is.
    paint_over(updown, RGB(255, 0, 255));
    ::SendMessageA(updown, WM_MOUSEMOVE, 0, MAKELPARAM(12, 15));
    // The middle is 30 / 2 = 15 and still belongs to the upper half, so the move from y 5 to 15
    // changes nothing and the magenta stays. At y 16 the lower half begins and the control is
    // painted again.
    EXPECT_EQ(composite_pixel(updown, 10, 10), RGB(255, 0, 255));
    ::SendMessageA(updown, WM_MOUSEMOVE, 0, MAKELPARAM(12, 16));
    const Look lower_lit = look();
    // Both halves were covered in magenta, so this also shows that the half the mouse left was
    // painted back to its resting look.
    EXPECT_EQ(lower_lit.upper, resting.upper);
    EXPECT_NE(lower_lit.lower, resting.lower);
    EXPECT_NE(lower_lit.lower, upper_lit.lower);
    EXPECT_EQ(skin::element_of(updown, &skin::WindowSkinRecord::updowns)->hot_half, 1);

    // A press on the lower half shows at the next paint in the pressed look.
    ::SendMessageA(updown, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 22));
    EXPECT_TRUE(received(take_messages(updown), WM_LBUTTONDOWN));
    EXPECT_TRUE(skin::element_of(updown, &skin::WindowSkinRecord::updowns)->pressed);
    // The message only sets the flag as far as the skin's picture is concerned; the redraw makes
    // the new state visible. The same holds for the release below, after which the half is lit
    // again because the mouse is still over it.
    redraw(updown);
    const Look pressed = look();
    EXPECT_NE(pressed.lower, lower_lit.lower);
    EXPECT_EQ(pressed.upper, lower_lit.upper);
    ::SendMessageA(updown, WM_LBUTTONUP, 0, MAKELPARAM(10, 22));
    EXPECT_FALSE(skin::element_of(updown, &skin::WindowSkinRecord::updowns)->pressed);
    redraw(updown);
    EXPECT_EQ(look().lower, lower_lit.lower);

    ::SendMessageA(updown, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(received(take_messages(updown), WM_MOUSELEAVE));
    EXPECT_EQ(record().hot_control, 0);
    // Leaving paints at once, so both halves can be compared with the resting picture without a
    // redraw.
    EXPECT_EQ(look().upper, resting.upper);
    EXPECT_EQ(look().lower, resting.lower);
}

}  // namespace

