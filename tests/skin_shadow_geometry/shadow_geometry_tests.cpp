#include "skin/shadow_geometry.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using skin::IntRect;

bool same(const IntRect& a, const IntRect& b) {
    return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
::testing::AssertionResult rect_is(const IntRect& actual, const IntRect& expected) {
    if (same(actual, expected)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "(" << actual.x << ", " << actual.y << ", " << actual.width << ", "
                                         << actual.height << ") instead of (" << expected.x << ", " << expected.y
                                         << ", " << expected.width << ", " << expected.height << ")";
}

bool contains(const IntRect& r, int x, int y) {
    return x >= r.x && x < r.x + r.width && y >= r.y && y < r.y + r.height;
}
int cover_count(const std::vector<IntRect>& strips, int x, int y) {
    int n = 0;
    for (const IntRect& r : strips) n += contains(r, x, y);
    return n;
}

TEST(ShadowRect, GrowsTheOwnerBySizeOnEverySide) {
    EXPECT_TRUE(rect_is(skin::shadow_rect({100, 100, 300, 200}, 15), {85, 85, 330, 230}));
    EXPECT_TRUE(rect_is(skin::shadow_rect({100, 100, 300, 200}, 0), {100, 100, 300, 200}));
    // A negative size never makes the shadow smaller than its owner.
    EXPECT_TRUE(rect_is(skin::shadow_rect({100, 100, 300, 200}, -4), {100, 100, 300, 200}));
}

TEST(SideStrips, TopAndRightOfAThreeThirtyByTwoThirtyShadow) {
    const auto strips = skin::side_strips(9, 15, 330, 230);
    ASSERT_EQ(strips.size(), 2u);
    EXPECT_TRUE(rect_is(strips[0], {15, 0, 315, 15}));   // top, takes the top-right corner
    EXPECT_TRUE(rect_is(strips[1], {315, 15, 15, 200}));  // right, starts below that corner
}

TEST(SideStrips, EachSideInEachNeighbourhood) {
    const int s = 10, w = 200, h = 100;
    struct Case {
        int sides;
        size_t index;  // position of the strip of interest (order top, bottom, left, right)
        IntRect strip;
    };
    const Case cases[] = {
        {1, 0, {s, 0, w - 2 * s, s}},                 // top, right not chosen
        {1 | 8, 0, {s, 0, w - s, s}},                 // top, right chosen
        {2, 0, {s, h - s, w - 2 * s, s}},             // bottom, right not chosen
        {2 | 8, 0, {s, h - s, w - s, s}},             // bottom, right chosen
        {4 | 1 | 2, 2, {0, 0, s, h}},                 // left with top and bottom
        {4 | 2, 1, {0, s + 5, s, h - s - 5}},         // left with bottom only
        {4 | 1, 1, {0, 0, s, h - s}},                 // left with top only: covers the corner, ends above the bottom band
        {4, 0, {0, s + 5, s, h - 2 * s - 5}},         // left alone
        {8 | 1, 1, {w - s, s, s, h - 2 * s}},         // right with top
        {8, 0, {w - s, s + 5, s, h - 2 * s - 5}},     // right without top
        {8 | 2, 1, {w - s, s + 5, s, h - 2 * s - 5}}, // right with bottom only: the bottom strip has the corner
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "sides " << c.sides);
        const auto strips = skin::side_strips(c.sides, s, w, h);
        ASSERT_GT(strips.size(), c.index);
        EXPECT_TRUE(rect_is(strips[c.index], c.strip));
    }
}

// For every combination of the four sides: one strip per chosen side, no pixel
// drawn twice, a corner square covered exactly once when both of its sides are
// chosen and not at all otherwise, and the middle of each chosen side covered.
TEST(SideStrips, CornerCoverageForEveryCombination) {
    const int s = 12, w = 150, h = 90;
    struct Corner {
        const char* name;
        int sides;  // the two sides that meet there
        int x, y;   // the corner square's top-left
    };
    const Corner corners[] = {
        {"top-left", 1 | 4, 0, 0},
        {"top-right", 1 | 8, w - s, 0},
        {"bottom-left", 2 | 4, 0, h - s},
        {"bottom-right", 2 | 8, w - s, h - s},
    };
    for (int sides = 0; sides < 16; ++sides) {
        SCOPED_TRACE(::testing::Message() << "sides " << sides);
        const auto strips = skin::side_strips(sides, s, w, h);
        EXPECT_EQ(strips.size(), static_cast<size_t>(__builtin_popcount(sides)));

        int twice = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) twice += cover_count(strips, x, y) > 1;
        EXPECT_EQ(twice, 0) << "pixels covered by two strips";

        for (const Corner& c : corners) {
            const int want = (sides & c.sides) == c.sides ? 1 : 0;
            for (int y = c.y; y < c.y + s; ++y)
                for (int x = c.x; x < c.x + s; ++x)
                    ASSERT_EQ(cover_count(strips, x, y), want) << c.name << " corner at " << x << "," << y;
        }
        EXPECT_EQ(cover_count(strips, w / 2, s / 2), (sides & 1) ? 1 : 0) << "middle of the top band";
        EXPECT_EQ(cover_count(strips, w / 2, h - 1), (sides & 2) ? 1 : 0) << "middle of the bottom band";
        EXPECT_EQ(cover_count(strips, 0, h / 2), (sides & 4) ? 1 : 0) << "middle of the left band";
        EXPECT_EQ(cover_count(strips, w - 1, h / 2), (sides & 8) ? 1 : 0) << "middle of the right band";
        EXPECT_EQ(cover_count(strips, w / 2, h / 2), 0) << "the owner's area";
    }
}

TEST(SideStrips, TinyShadowGivesEmptyStripsNotNegativeOnes) {
    for (const IntRect& r : skin::side_strips(15, 10, 12, 8)) {
        EXPECT_GE(r.width, 0);
        EXPECT_GE(r.height, 0);
    }
}

TEST(ShadowOutline, ShapeByCaptionAndSides) {
    // s = 15: round(0.18 x 15) = 3 (2.7), round(0.15 x 15) = 2 (2.25).
    const auto captioned = skin::shadow_outline(15, 15, 330, 230, true);
    EXPECT_TRUE(captioned.rounded);
    EXPECT_TRUE(rect_is(captioned.rect, {18, 18, 330 - 30 - 4, 230 - 30 - 2 - 2}));

    const auto plain = skin::shadow_outline(9, 15, 330, 230, false);
    EXPECT_FALSE(plain.rounded);
    EXPECT_TRUE(rect_is(plain.rect, {17, 17, 296, 196}));

    // s = 10: round(1.8) = 2, round(1.5) = 2 (halves away from zero).
    const auto ten = skin::shadow_outline(15, 10, 100, 80, true);
    EXPECT_TRUE(rect_is(ten.rect, {13, 12, 100 - 20 - 4, 80 - 20 - 2 - 2}));

    // 16: the whole window, rounded with radius 1, whatever the caption.
    const auto around = skin::shadow_outline(16, 15, 330, 230, false);
    EXPECT_TRUE(around.rounded);
    EXPECT_TRUE(rect_is(around.rect, {0, 0, 330, 230}));
}

TEST(BlurSize, ScalesByPointSixOfTheSize) {
    // 330 / 9 = 36.67, 230 / 9 = 25.56
    EXPECT_EQ(skin::blur_size(330, 230, 15).width, 36);
    EXPECT_EQ(skin::blur_size(330, 230, 15).height, 25);
    // 120 / 6 = 20 exactly
    EXPECT_EQ(skin::blur_size(120, 60, 10).width, 20);
    EXPECT_EQ(skin::blur_size(120, 60, 10).height, 10);
}

TEST(BlurSize, NeverZeroByZeroAndNoDivisionForSizeZero) {
    // A large shadow on a thin window would round down to nothing.
    const auto thin = skin::blur_size(20, 3, 40);
    EXPECT_EQ(thin.width, 1);
    EXPECT_EQ(thin.height, 1);

    for (int size : {0, -3}) {
        SCOPED_TRACE(size);
        EXPECT_FALSE(skin::has_soft_shadow(size, 300, 200));
        const auto none = skin::blur_size(300, 200, size);
        EXPECT_EQ(none.width, 0);
        EXPECT_EQ(none.height, 0);
    }
    EXPECT_TRUE(skin::has_soft_shadow(1, 300, 200));
    EXPECT_FALSE(skin::has_soft_shadow(10, 0, 200));
}

TEST(ShadowImage, ClearRectAndAnchoring) {
    EXPECT_TRUE(rect_is(skin::clear_under_rect(15, 330, 230), {18, 18, 294, 194}));
    EXPECT_TRUE(rect_is(skin::clear_under_rect(15, 20, 20), {18, 18, 0, 0}));

    struct Case {
        int value, image, window, placement, expected;
    };
    const Case cases[] = {
        {7, 40, 300, 1, 7},     // placement 1: as given
        {-7, 40, 300, 1, -7},   // even when negative
        {7, 40, 300, 0, 7},     // anchored, from the left
        {-7, 40, 300, 0, 253},  // anchored, far edge 7 pixels inside the right
        {-1, 400, 300, 0, -101} // larger than the window: clipped on the left
    };
    for (const Case& c : cases)
        EXPECT_EQ(skin::image_position(c.value, c.image, c.window, c.placement), c.expected)
            << c.value << " placement " << c.placement;
}

}  // namespace
