/*
 * Checks popup menus through their numbers alone, with no menu opened on screen. Items are added
 * to a menu, a command id is built from menu and item number, and dispatching that id hands the
 * item number to the menu's callback. Menu numbers shift on removal, so each test destroys what it
 * created.
 */
#include "skin/popup_menu.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(PopupMenus, NumbersItemsAndRoutesCommandsToTheirMenu) {
    const int first = skin::create_popup_menu(90, 25);
    const int second = skin::create_popup_menu(120, 25);
    ASSERT_EQ(second, first + 1);
    std::vector<int> chosen_first, chosen_second;
    skin::set_popup_callback(first, [&](int item) { chosen_first.push_back(item); });
    skin::set_popup_callback(second, [&](int item) { chosen_second.push_back(item); });
    EXPECT_EQ(skin::add_popup_item(first, "显示/隐藏", {}), 1);
    // The result is 1 again for the second item, so it reports success and is not the item's
    // number.
    EXPECT_EQ(skin::add_popup_item(first, "退出", {}), 1);
    EXPECT_EQ(skin::add_popup_item(second, "Only", {}), 1);
    EXPECT_EQ(skin::add_popup_item(second + 1, "None", {}), 0);

    EXPECT_TRUE(skin::dispatch_popup_command(skin::popup_command_id(first, 2)));
    EXPECT_TRUE(skin::dispatch_popup_command(skin::popup_command_id(second, 1)));
    EXPECT_FALSE(skin::dispatch_popup_command(skin::popup_command_id(second, 2)));  // no such item
    // An ordinary dialog id belongs to no menu, so it is left unhandled.
    EXPECT_FALSE(skin::dispatch_popup_command(IDOK));
    EXPECT_EQ(chosen_first, std::vector<int>{2});
    EXPECT_EQ(chosen_second, std::vector<int>{1});

    // Removing the first menu moves the second one down to its number.
    EXPECT_EQ(skin::destroy_popup_menu(first), 1);
    EXPECT_EQ(skin::popup_item_text(first, 1), "Only");
    // The callback moved down with its menu: item 1 lands in chosen_second, not chosen_first.
    EXPECT_TRUE(skin::dispatch_popup_command(skin::popup_command_id(first, 1)));
    EXPECT_EQ(chosen_second, (std::vector<int>{1, 1}));
    EXPECT_EQ(skin::destroy_popup_menu(first), 1);
    EXPECT_EQ(skin::destroy_popup_menu(first), 0);
}

TEST(PopupMenus, SetItemReplacesOnlyWhatIsGiven) {
    const int menu = skin::create_popup_menu(90, 25);
    skin::add_popup_item(menu, "显示/隐藏", {1, 2, 3});
    const Text hide = "隐藏软件";
    EXPECT_EQ(skin::set_popup_item(menu, 1, &hide, nullptr), 1);
    EXPECT_EQ(skin::popup_item_text(menu, 1), "隐藏软件");
    // Two nulls still succeed, because the item exists, and change nothing.
    EXPECT_EQ(skin::set_popup_item(menu, 1, nullptr, nullptr), 1);
    EXPECT_EQ(skin::popup_item_text(menu, 1), "隐藏软件");
    EXPECT_EQ(skin::set_popup_item(menu, 2, &hide, nullptr), 0);
    EXPECT_EQ(skin::set_popup_item(menu + 1, 1, &hide, nullptr), 0);
    EXPECT_EQ(skin::show_popup_menu(menu + 1, nullptr, 0, 0), 0);
    skin::destroy_popup_menu(menu);
}

}  // namespace
