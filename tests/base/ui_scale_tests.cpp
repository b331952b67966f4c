/*
 * Checks the scaling arithmetic from single lengths up to window placement, mostly by running
 * tables of inputs and hand-worked results through the functions. Most cases pass the factor
 * explicitly. The program-wide scale is shared state, so the one test that sets it also puts it
 * back to 1.0 at its end.
 */
#include "base/ui_scale.h"

#include <gtest/gtest.h>

namespace {

struct Rounding {
    int logical;
    double factor;
    int expected;
};

TEST(UiScale, LengthsRoundHalfUpAtTheUsualScales) {
    const Rounding cases[] = {
        {800, 1.0, 800},  {800, 1.25, 1000}, {800, 1.5, 1200}, {800, 2.0, 1600}, {570, 1.25, 713},
        {570, 1.5, 855},  {1, 1.25, 1},      {1, 1.5, 2},      {3, 1.5, 5},      {25, 1.25, 31},
        {0, 1.75, 0},     {-3, 1.5, -4},     {110, 1.25, 138}, {7, 1.75, 12},
    };
    for (const Rounding& c : cases)
        EXPECT_EQ(c.expected, ui::px(c.logical, c.factor)) << c.logical << " at " << c.factor;
}

TEST(UiScale, BoxesScaleTheirEdgesSoNeighboursStillMeet) {
    // Two boxes side by side at 96 DPI: 0..3 and 3..6, at 1.5 the first ends
    // where the second begins, and their widths add up to the scaled whole.
    const ui::Box left = ui::scaled_box(0, 0, 3, 1, 1.5), right = ui::scaled_box(3, 0, 3, 1, 1.5);
    EXPECT_EQ(left.right, right.left);
    // The edges 0, 3 and 6 become 0, 5 and 9, so the widths are 5 and 4. Scaling each width alone
    // would give 5 + 5 = 10.
    EXPECT_EQ(ui::px(6, 1.5), left.width() + right.width());
    const ui::Box content = ui::scaled_box(3, 110, 794, 432, 1.25);
    EXPECT_EQ(4, content.left);
    EXPECT_EQ(138, content.top);
    EXPECT_EQ(996, content.right);  // 797 * 1.25 = 996.25
    EXPECT_EQ(678, content.bottom);  // 542 * 1.25 = 677.5
}

TEST(UiScale, TheProgramScaleIsNeverBelowOneAndSizesFonts) {
    ui::set_scale(0.5);
    EXPECT_EQ(1.0, ui::scale());
    // Points become pixels at 96/72, then take the scale: 14 gives 18.67 at 1.0 and 28 at 1.5.
    EXPECT_FLOAT_EQ(14.0f * 4 / 3, ui::font_pixels(14));
    ui::set_scale(1.5);
    EXPECT_EQ(1200, ui::px(800));
    EXPECT_FLOAT_EQ(28.0f, ui::font_pixels(14));
    EXPECT_FLOAT_EQ(1.5f, ui::pxf(1));
    ui::set_scale(1.0);
}

struct Fit {
    int dpi;
    ui::Size area;
    double expected;
};

// At 144 DPI in 1366x728 the height decides: 728 / 570 = 1.277, below the 1.5 asked for. An empty
// area sets no limit.
TEST(UiScale, TheScaleIsTheLargestThatFitsTheWorkAreaButNeverBelowOne) {
    const ui::Size window{800, 570};
    const Fit cases[] = {
        {96, {1920, 1040}, 1.0},   {120, {1920, 1040}, 1.25}, {144, {1920, 1040}, 1.5},
        {192, {3840, 2120}, 2.0},  {72, {1920, 1040}, 1.0},   {144, {1366, 728}, 1.277},
        {192, {1366, 728}, 1.277}, {120, {800, 570}, 1.0},    {144, {640, 440}, 1.0},
        {144, {0, 0}, 1.5},
    };
    for (const Fit& c : cases) {
        const double factor = ui::fitting_scale(c.dpi, window, c.area);
        EXPECT_DOUBLE_EQ(c.expected, factor) << c.dpi << " DPI in " << c.area.width << "x" << c.area.height;
        // Areas smaller than the unscaled window are left out, since the factor stays at 1.0 there
        // and the window cannot fit.
        if (c.area.width >= window.width && c.area.height >= window.height) {
            EXPECT_LE(ui::px(window.width, factor), c.area.width);
            EXPECT_LE(ui::px(window.height, factor), c.area.height);
        }
    }
}

TEST(UiScale, AWindowIsMovedIntoTheWorkArea) {
    const ui::Box area{0, 0, 1366, 728};
    struct Case {
        ui::Box window;
        ui::Point expected;
    } cases[] = {
        {{50, 50, 850, 620}, {50, 50}},            // fits where it is
        {{50, 50, 1050, 763}, {50, 15}},           // would run under the taskbar
        {{900, -20, 1700, 550}, {566, 0}},         // off the right and the top
        {{50, 50, 1650, 1190}, {0, 0}},            // larger than the area: top left kept in
        {{-300, 400, 500, 970}, {0, 158}},
    };
    for (const Case& c : cases) {
        const ui::Point at = ui::place_in_area(c.window, area);
        EXPECT_EQ(c.expected.x, at.x) << c.window.left << "," << c.window.top;
        EXPECT_EQ(c.expected.y, at.y) << c.window.left << "," << c.window.top;
    }
    // The area's own origin counts, not zero: x = 50 is pulled to 1920, while y = 50 already fits.
    const ui::Box second_monitor{1920, 0, 3200, 1024};
    const ui::Point at = ui::place_in_area({50, 50, 850, 620}, second_monitor);
    EXPECT_EQ(1920, at.x);
    EXPECT_EQ(50, at.y);
}

}  // namespace
