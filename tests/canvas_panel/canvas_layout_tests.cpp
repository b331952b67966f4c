// The canvas panel's arithmetic: frame delays, timer ids, inner area,
// background placement, packed sizes and gloss lines.
#include "controls/canvas_layout.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using controls::PanelRect;

TEST(CanvasTiming, DelaysBelowTwoHundredthsCountAsTen) {
    const struct { int hundredths, expected; } cases[] = {{0, 10}, {1, 10}, {-5, 10}, {2, 2}, {5, 5}, {100, 100}};
    for (const auto& c : cases) EXPECT_EQ(controls::effective_delay(c.hundredths), c.expected) << c.hundredths;

    const std::vector<int> delays = {0, 1, 7};
    EXPECT_EQ(controls::frame_interval_ms(delays.data(), delays.size(), 1), 100u);
    EXPECT_EQ(controls::frame_interval_ms(delays.data(), delays.size(), 2), 100u);
    EXPECT_EQ(controls::frame_interval_ms(delays.data(), delays.size(), 3), 70u);
    // A GIF may list fewer delays than frames: the first one serves.
    EXPECT_EQ(controls::frame_interval_ms(delays.data(), delays.size(), 4), 100u);
    EXPECT_EQ(controls::frame_interval_ms(nullptr, 0, 1), 100u);
}

TEST(CanvasTiming, OnlyTheItemsOwnTimerIdsAreThePanels) {
    EXPECT_EQ(controls::animation_timer_id(1), 65536u);
    EXPECT_EQ(controls::animation_of_timer(controls::animation_timer_id(3), 3), 3);
    const struct { std::uintptr_t id; std::size_t count; } foreign[] = {
        {0, 3},                  // the control's own timer 0
        {1, 3},                  // any small id
        {(1u << 16) | 1u, 3},    // lower bits set
        {4u << 16, 3},           // beyond the list
        {1u << 16, 0},           // no items at all
    };
    for (const auto& f : foreign) EXPECT_EQ(controls::animation_of_timer(f.id, f.count), 0) << f.id;
}

TEST(CanvasLayout, InnerRectangleFollowsTheDrawnGlowEdges) {
    const int W = 100, H = 50, e = 6;
    const struct { int edges; bool nine_grid; PanelRect expected; } cases[] = {
        {0, false, {0, 0, W, H}},
        {1, false, {0, e, W, H - e}},
        {2, false, {0, 0, W, H - e}},
        {4, false, {e, 0, W - e, H}},
        {8, false, {0, 0, W - e, H}},
        {15, false, {e, e, W - 2 * e, H - 2 * e}},
        {3, false, {0, 0, W, H}},   // not a drawn combination: the whole area
        {15, true, {0, 0, W, H}},   // nine-grid mode ignores the glow
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(controls::inner_rect(W, H, e, c.edges, c.nine_grid) == c.expected) << c.edges;
        EXPECT_EQ(controls::glow_is_drawn(c.edges), c.edges != 0 && c.edges != 3) << c.edges;
    }
}

TEST(CanvasLayout, BackgroundPlacements) {
    const PanelRect inner = {0, 6, 100, 44};  // glow on the top edge
    const struct { int placement, pw; PanelRect expected; } cases[] = {
        {0, 30, {0, 6, 30, 20}},
        {1, 30, {70, 6, 30, 20}},
        {1, 120, {0, 6, 120, 20}},  // wider than the area: stays at the left
        // Centred on the inner size without its offset: 6 pixels higher
        // than the inner area's centre.
        {2, 30, {35, 12, 30, 20}},
        {3, 30, inner},
        {4, 30, inner},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(controls::place_background(c.placement, inner, c.pw, 20) == c.expected) << c.placement;
}

TEST(CanvasLayout, PackedSizes) {
    EXPECT_EQ(controls::pack_size(535, 96), 96 * 65536 + 535);
    int w = 0, h = 0;
    controls::unpack_size(controls::pack_size(794, 432), w, h);
    EXPECT_EQ(w, 794);
    EXPECT_EQ(h, 432);
    controls::unpack_size(controls::pack_size(10, -2), w, h);  // the height is sign-extended
    EXPECT_EQ(w, 10);
    EXPECT_EQ(h, -2);
}

TEST(CanvasLayout, GlossLines) {
    const float x = 2, y = 3, w = 40, h = 20;
    const struct { int mode; controls::GlossLine expected; } cases[] = {
        {1, {0, y, 0, y + h, false}}, {2, {0, y + h, 0, y, false}}, {3, {x, 0, x + w, 0, false}},
        {4, {x + w, 0, x, 0, false}}, {5, {x, 0, x + w, 0, true}},  {6, {0, y, 0, y + h, true}},
    };
    for (const auto& c : cases) {
        controls::GlossLine line;
        ASSERT_TRUE(controls::gloss_line(c.mode, x, y, w, h, line)) << c.mode;
        EXPECT_EQ(line.x1, c.expected.x1) << c.mode;
        EXPECT_EQ(line.y1, c.expected.y1) << c.mode;
        EXPECT_EQ(line.x2, c.expected.x2) << c.mode;
        EXPECT_EQ(line.y2, c.expected.y2) << c.mode;
        EXPECT_EQ(line.linear_blend, c.expected.linear_blend) << c.mode;
    }
    controls::GlossLine unused;
    EXPECT_FALSE(controls::gloss_line(0, x, y, w, h, unused));
    EXPECT_FALSE(controls::gloss_line(7, x, y, w, h, unused));
}

}  // namespace
