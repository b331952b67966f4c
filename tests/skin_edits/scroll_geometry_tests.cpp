// Where the simulated bars' parts lie, which part a point hits, and the
// border styles a simple combo box's list gives up.
#include "skin/controls/scroll_geometry.h"

#include <gtest/gtest.h>

namespace {

using skin::RectI;
using skin::scroll_bar_layout;
using skin::scroll_part_at;
using skin::WindowStyles;

TEST(ScrollBarLayout, PartsFollowTheBarsAxis) {
    const auto vertical = scroll_bar_layout(true, 17, 120, 30, 60, true);
    EXPECT_EQ(vertical.thumb, (RectI{1, 30, 14, 29}));
    EXPECT_EQ(vertical.first, (RectI{1, 1, 14, 15}));
    EXPECT_EQ(vertical.second, (RectI{1, 103, 14, 15}));

    const auto horizontal = scroll_bar_layout(false, 200, 17, 40, 90, true);
    EXPECT_EQ(horizontal.thumb, (RectI{40, 1, 49, 14}));
    EXPECT_EQ(horizontal.first, (RectI{1, 1, 15, 14}));
    EXPECT_EQ(horizontal.second, (RectI{183, 1, 15, 14}));
}

// At 144 DPI the system's bar is 25 wide and the arrows 23 long (15 scaled),
// still one pixel in from the ends.
TEST(ScrollBarLayout, ArrowsTakeTheScaledLength) {
    const auto vertical = scroll_bar_layout(true, 25, 180, 45, 90, true, 23);
    EXPECT_EQ(vertical.first, (RectI{1, 1, 22, 23}));
    EXPECT_EQ(vertical.second, (RectI{1, 155, 22, 23}));
    EXPECT_EQ(scroll_part_at(vertical, 12, 179), 0) << "the bar's last row is no arrow";
    const auto horizontal = scroll_bar_layout(false, 300, 25, 60, 135, true, 23);
    EXPECT_EQ(horizontal.first, (RectI{1, 1, 23, 22}));
    EXPECT_EQ(horizontal.second, (RectI{275, 1, 23, 22}));
}

TEST(ScrollBarLayout, UnavailableBarOrMissingThumbHasNoThumb) {
    for (const auto& layout : {scroll_bar_layout(true, 17, 120, 30, 60, false),
                               scroll_bar_layout(true, 17, 120, 0, 0, true),
                               scroll_bar_layout(false, 90, 17, 20, 21, true)}) {
        EXPECT_EQ(layout.thumb, RectI{});
        EXPECT_EQ(scroll_part_at(layout, 0, 0), 0);
    }
}

TEST(ScrollBarLayout, HitTestsThumbThenArrows) {
    const auto layout = scroll_bar_layout(true, 17, 120, 30, 60, true);
    struct Case {
        int x, y, part;
    } cases[] = {
        {8, 45, 1},  {1, 30, 1},   {14, 58, 1}, {8, 59, 0},   // thumb and its last row
        {8, 1, 3},   {8, 15, 3},   {8, 16, 0},                 // first arrow
        {8, 103, 4}, {8, 117, 4},  {8, 118, 0},                // second arrow
        {0, 45, 0},  {15, 45, 0},  {8, 80, 0},                 // beside the parts, the track
    };
    for (const Case& c : cases) EXPECT_EQ(scroll_part_at(layout, c.x, c.y), c.part) << c.x << "," << c.y;
}

TEST(BorderStyles, EachEdgeGroupGoesWhenComplete) {
    struct Case {
        WindowStyles in, out;
    } cases[] = {
        {{0x50800000UL, 0x0UL}, {0x50000000UL, 0x0UL}},  // WS_BORDER
        {{0x50000000UL, 0x200UL}, {0x50000000UL, 0x0UL}},  // client edge
        {{0x50000000UL, 0x300UL}, {0x50000000UL, 0x0UL}},  // both edges
        {{0x50000000UL, 0x101UL}, {0x50000000UL, 0x0UL}},  // window edge, modal frame
        // The palette-window group loses its window edge first and then is
        // incomplete: tool window and topmost stay.
        {{0x50000000UL, 0x188UL}, {0x50000000UL, 0x88UL}},
        {{0x50000000UL, 0x20UL}, {0x50000000UL, 0x20UL}},  // other bits stay
    };
    for (const Case& c : cases)
        EXPECT_EQ(skin::without_border_styles(c.in), c.out) << std::hex << c.in.style << " " << c.in.ex_style;
}

}  // namespace
