// Command ids and item data of the engine's popup menu items, as plain
// logic.
//
// A menu command reaches its owner as WM_COMMAND, whose id has 16 bits.
// Item i of menu m takes the decimal id m * 10000 + i (menu 1, item 3 ->
// 10003) while that fits: i <= 9999 and the id <= 0xFFFF, that is menus 1
// to 5 whole and menu 6 up to item 5535. Every other item takes a spare id,
// handed out downwards from 9999 in menu order, then item order. Decimal ids
// are all above 10000, so the two kinds never meet; 9999 spare ids in all
// is the limit of the second kind. Routing looks an id up in the ids handed
// out, never splits it into digits.
//
// The item data of item i of menu m is (m << 16) | i; it names the item in
// WM_MEASUREITEM and WM_DRAWITEM.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace skin {

inline constexpr unsigned kLastSpareCommandId = 9999;
inline constexpr int kMaxPopupNumber = 0xFFFF;  // menus and items both, for the item data

// The decimal id of item `item` of menu `menu`; 0 when it does not fit.
unsigned decimal_command_id(int menu, int item);

// Ids of every item of every menu, given the item counts of menus 1, 2, ...;
// 0 for an item no id is left for.
std::vector<std::vector<unsigned>> assign_command_ids(const std::vector<std::size_t>& item_counts);

struct PopupItemRef {
    int menu = 0;
    int item = 0;
    bool operator==(const PopupItemRef& other) const { return menu == other.menu && item == other.item; }
};

// (menu << 16) | item; 0 for numbers outside 1..kMaxPopupNumber.
std::uintptr_t popup_item_data(int menu, int item);
// Menu and item of item data; {0, 0} for data no item has.
PopupItemRef decode_item_data(std::uintptr_t data);

}  // namespace skin
