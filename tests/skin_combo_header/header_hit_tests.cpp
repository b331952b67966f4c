// Which header item the mouse is on: the dividers' grips make none hot.
#include "skin/controls/header_hit.h"

#include <gtest/gtest.h>

namespace {

using skin::HeaderSpan;
using skin::hit_header_item;

TEST(HeaderHit, ItemsAwayFromTheirDividers) {
    const std::vector<HeaderSpan> items = {{0, 80}, {80, 160}, {160, 240}};
    const struct {
        int x;
        int item;
    } cases[] = {
        {-3, 0},                     // left of the header
        {0, 0},   {4, 0},            // the first item's left grip
        {5, 1},   {74, 1},           // inside the first item
        {75, 0},  {79, 0},           // its right grip
        {80, 0},  {84, 0},           // the next item's left grip
        {85, 2},  {154, 2},
        {155, 0}, {165, 3},
        {234, 3}, {235, 0}, {240, 0}, {500, 0},  // past the last item
    };
    for (const auto& c : cases) EXPECT_EQ(hit_header_item(items, c.x), c.item) << "x = " << c.x;
}

TEST(HeaderHit, NarrowItemsAndNoItems) {
    // An item 10 pixels wide or less is all grip.
    EXPECT_EQ(hit_header_item({{0, 10}, {10, 21}}, 5), 0);
    EXPECT_EQ(hit_header_item({{0, 10}, {10, 21}}, 15), 2);
    EXPECT_EQ(hit_header_item({}, 5), 0);
    // Items dragged out of order: the first in item order that holds x.
    EXPECT_EQ(hit_header_item({{100, 200}, {0, 100}}, 50), 2);
}

}  // namespace
