// The plain geometry of tab controls and group boxes and the grey-icon
// pixel rule, as tables.
#include "skin/controls/container_layout.h"

#include <gtest/gtest.h>

namespace {

using skin::Box;
using skin::Rgb;
using skin::TabSide;

// Bit 0x80 turns the tabs to the side and bit 0x2 picks the opposite edge, so both together, 0x82,
// give the right side. The unrelated bit 0x100 changes nothing.
TEST(TabGeometry, SideComesFromTheVerticalAndOppositeBits) {
    const struct {
        std::uint32_t style;
        TabSide side;
    } cases[] = {{0x0, TabSide::top}, {0x2, TabSide::bottom}, {0x80, TabSide::left}, {0x82, TabSide::right},
                 {0x100, TabSide::top}};
    for (const auto& c : cases) EXPECT_EQ(skin::tab_side(c.style), c.side) << std::hex << c.style;
}

// The page loses rows times the item size plus one pixel on the tabs' side: the height of 20 for
// top and bottom, the width of 60 for left and right. Two rows on the right give 300 - (2 * 60 +
// 1) = 179, and one at the bottom gives 200 - 21 = 179.
TEST(TabGeometry, PageLeavesTheTabRowsOut) {
    const Box client{0, 0, 300, 200};
    const struct {
        TabSide side;
        int rows;
        Box page;
    } cases[] = {
        // One row of items 20 high: the page frame's top edge is at 21.
        {TabSide::top, 1, Box{0, 21, 300, 200}},
        {TabSide::top, 2, Box{0, 41, 300, 200}},
        {TabSide::bottom, 1, Box{0, 0, 300, 179}},
        {TabSide::left, 1, Box{61, 0, 300, 200}},
        {TabSide::right, 2, Box{0, 0, 179, 200}},
    };
    for (const auto& c : cases) {
        const Box page = skin::tab_page_box(c.side, client, c.rows, 60, 20, true);
        EXPECT_EQ(page, c.page) << int(c.side) << " rows " << c.rows << ": " << page.left << ',' << page.top << ','
                                << page.right << ',' << page.bottom;
    }
}

TEST(TabGeometry, WithoutTabsThePageIsTheClientArea) {
    const Box client{0, 0, 300, 200};
    for (TabSide side : {TabSide::top, TabSide::left, TabSide::right, TabSide::bottom})
        EXPECT_EQ(skin::tab_page_box(side, client, 1, 0, 0, false), client);
}

// Along the edge the joint is one pixel shorter than the item at each end, 61 to 119. Across it,
// it starts one pixel outside or inside the item's edge and is 3 deep, except at the bottom, where
// it runs from -1 to 1 and is 2 deep.
TEST(TabGeometry, JointStraddlesTheEdgeTowardsThePage) {
    const Box s{60, 0, 120, 20};
    EXPECT_EQ(skin::tab_joint_box(TabSide::top, s), (Box{61, 19, 119, 22}));
    EXPECT_EQ(skin::tab_joint_box(TabSide::bottom, s), (Box{61, -1, 119, 1}));
    EXPECT_EQ(skin::tab_joint_box(TabSide::left, s), (Box{119, 1, 122, 19}));
    EXPECT_EQ(skin::tab_joint_box(TabSide::right, s), (Box{59, 1, 62, 19}));
}

// The values 0 and 0xFFFFFFFF both count as no tint of its own, and on_container turns the tint
// off even for a top tab that has one.
TEST(TabGeometry, OnlyTopAndLeftJointsOfAnOwnTintAreTinted) {
    const struct {
        TabSide side;
        std::uint32_t tint;
        bool on_container;
        bool tinted;
    } cases[] = {
        {TabSide::top, 0xFF, false, true},     {TabSide::left, 0xFF, false, true},
        {TabSide::bottom, 0xFF, false, false}, {TabSide::right, 0xFF, false, false},
        {TabSide::top, 0, false, false},       {TabSide::top, 0xFFFFFFFF, false, false},
        {TabSide::top, 0xFF, true, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skin::joint_takes_tint(c.side, c.tint, c.on_container), c.tinted)
            << int(c.side) << ' ' << c.tint << ' ' << c.on_container;
}

// With the default margin of 10 and a box 200 wide, a caption of 50 starts at (200 - 50) / 2 = 75
// when centred and at 200 - 10 - 50 = 140 from the right. Only bits 0x300 matter: 0x007 acts like
// 0. The last centred case, (200 - 1) / 2, is cut down to 99.
TEST(GroupBox, CaptionGoesByTheAlignmentBits) {
    const struct {
        std::uint32_t style;
        int caption_width;
        int left;
    } cases[] = {
        {0x300, 50, 75},   // BS_CENTER
        {0x100, 50, 10},   // BS_LEFT
        {0x200, 50, 140},  // BS_RIGHT: from the right
        {0x000, 50, 140},  // none: from the right as well
        {0x007, 1, 189},   // an empty caption is 1 wide
        {0x307, 1, 99},
    };
    for (const auto& c : cases)
        EXPECT_EQ(skin::group_caption_left(c.style, 200, c.caption_width), c.left) << std::hex << c.style;
    // The margin scales with the display: 15 at 144 DPI, from either side.
    EXPECT_EQ(skin::group_caption_left(0x100, 300, 75, 15), 15);
    // 300 - 15 - 75 = 210, while the centred case below is (300 - 76) / 2 = 112 and has no margin
    // in it.
    EXPECT_EQ(skin::group_caption_left(0x200, 300, 75, 15), 210);
    EXPECT_EQ(skin::group_caption_left(0x300, 300, 76, 15), 112) << "centred whatever the margin";
}

// A pixel with three equal channels becomes 0, 0, 0, which stands for transparent, even in the
// indeterminate state. Any other becomes the whole-number mean of its channels: 255, 0, 0 gives
// 85. The indeterminate state then adds 20 to red only, so 85 becomes 105, and a mean of 245 would
// reach 265 and is held at 255.
TEST(GreyIcon, GreyAndBlackDropOutOthersTurnGrey) {
    const struct {
        Rgb in;
        bool indeterminate;
        Rgb out;
    } cases[] = {
        {{0, 0, 0}, false, {0, 0, 0}},
        {{128, 128, 128}, false, {0, 0, 0}},  // grey already: transparent
        {{255, 255, 255}, true, {0, 0, 0}},
        {{255, 0, 0}, false, {85, 85, 85}},
        {{255, 0, 0}, true, {105, 85, 85}},
        {{10, 20, 30}, false, {20, 20, 20}},
        // Red raised by 20 stops at 255.
        {{255, 255, 250}, true, {255, 253, 253}},
        {{240, 250, 245}, true, {255, 245, 245}},
    };
    for (const auto& c : cases) {
        const Rgb out = skin::grey_icon_pixel(c.in, c.indeterminate);
        EXPECT_EQ(out, c.out) << c.in.red << ',' << c.in.green << ',' << c.in.blue << " -> " << out.red << ','
                              << out.green << ',' << out.blue;
    }
}

}  // namespace
