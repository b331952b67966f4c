// Command ids and item data of the popup menu items: every id must fit the
// 16 bits WM_COMMAND carries and name one item only.
#include "skin/popup_ids.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

// The id is menu * 10000 + item, with 0 for any pair that has none.
TEST(PopupIds, DecimalWhileItFitsSixteenBits) {
    struct Case {
        int menu, item;
        unsigned id;
    };
    // Menu 6, item 5535 gives exactly 65535, the last id that fits; item 5536 would be 65536. Item
    // 10000 is refused because menu 1 would then reach 20000, in menu 2's range. The huge menu
    // number would overflow an int if multiplied first.
    const Case cases[] = {
        {1, 3, 10003},    {3, 12, 30012},  {1, 9999, 19999}, {6, 5535, 65535},
        {6, 5536, 0},     {7, 1, 0},       {1, 10000, 0},    {0, 1, 0},
        {1, 0, 0},        {-1, 5, 0},      {0x7FFFFFFF, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(skin::decimal_command_id(c.menu, c.item), c.id) << "menu " << c.menu << " item " << c.item;
}

TEST(PopupIds, MenusPastTheDecimalRangeTakeSpareIdsBelowIt) {
    // Menu 7 overflows as a decimal id (70001); menu 6 from item 5536 on.
    const auto ids = skin::assign_command_ids({2, 0, 1, 0, 0, 5537, 3});
    ASSERT_EQ(ids.size(), 7u);
    EXPECT_EQ(ids[0], (std::vector<unsigned>{10001, 10002}));
    EXPECT_EQ(ids[2], (std::vector<unsigned>{30001}));
    // Index 5 is menu 6 and index 5534 its item 5535. The two items after it take the first spare
    // ids, counting down from 9999, and menu 7 goes on from there.
    EXPECT_EQ(ids[5][5534], 65535u);
    EXPECT_EQ(ids[5][5535], 9999u);
    EXPECT_EQ(ids[5][5536], 9998u);
    EXPECT_EQ(ids[6], (std::vector<unsigned>{9997, 9996, 9995}));

    std::set<unsigned> seen;
    for (const auto& menu : ids)
        for (unsigned id : menu) {
            EXPECT_GT(id, 0u);
            EXPECT_LE(id, 0xFFFFu);
            EXPECT_TRUE(seen.insert(id).second) << "id " << id << " given twice";
        }
}

TEST(PopupIds, NoIdOnceTheSpareIdsAreUsedUp) {
    std::vector<std::size_t> counts(6, 0);
    // Six empty menus put all the items in menu 7, which has no decimal ids, so each one draws on
    // the spares. One item more than there are spares leaves the last with 0.
    counts.push_back(skin::kLastSpareCommandId + 1);
    const auto ids = skin::assign_command_ids(counts);
    EXPECT_EQ(ids[6].front(), skin::kLastSpareCommandId);
    EXPECT_EQ(ids[6][skin::kLastSpareCommandId - 1], 1u);
    EXPECT_EQ(ids[6].back(), 0u);
}

TEST(PopupIds, ItemDataNamesMenuAndItem) {
    EXPECT_EQ(skin::popup_item_data(3, 12), 0x0003000Cu);
    EXPECT_EQ(skin::decode_item_data(0x0003000C), (skin::PopupItemRef{3, 12}));
    EXPECT_EQ(skin::decode_item_data(skin::popup_item_data(0xFFFF, 0xFFFF)), (skin::PopupItemRef{0xFFFF, 0xFFFF}));
    // Numbers the 16-bit halves cannot hold, and data of no item.
    EXPECT_EQ(skin::popup_item_data(0x10000, 1), 0u);
    EXPECT_EQ(skin::popup_item_data(1, 0x10000), 0u);
    EXPECT_EQ(skin::popup_item_data(0, 1), 0u);
    EXPECT_EQ(skin::decode_item_data(0), skin::PopupItemRef{});
    EXPECT_EQ(skin::decode_item_data(0x00030000), skin::PopupItemRef{});
    EXPECT_EQ(skin::decode_item_data(0x0000000C), skin::PopupItemRef{});
    if (sizeof(std::uintptr_t) > 4) {
        // Shifted in two steps so that the expression stays valid where uintptr_t has 32 bits: a
        // single shift by 32 would be undefined there.
        const std::uintptr_t high = std::uintptr_t(0x10000) << 16;  // bit 32
        EXPECT_EQ(skin::decode_item_data(high | 0x0003000C), skin::PopupItemRef{});
    }
}

}  // namespace
