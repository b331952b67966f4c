#include "skin/popup_menu.h"

#include "base/win_handles.h"

#include <vector>

namespace skin {

namespace {

// Command identifiers: menu number in the high part, item number in the low.
const UINT kCommandBase = 0x4000;
const UINT kItemsPerMenu = 0x100;

struct PopupItem {
    Text text;
    ByteBuffer image;
};

struct PopupMenu {
    win::unique_hmenu handle;
    int item_width = 150;
    int item_height = 25;
    std::vector<PopupItem> items;
    PopupCallback callback = nullptr;
};

// The engine's menu list, shared by the whole UI thread.
std::vector<PopupMenu>& menus() {
    static std::vector<PopupMenu> list;
    return list;
}

PopupMenu* menu_at(int number) {
    auto& list = menus();
    return number >= 1 && number <= static_cast<int>(list.size()) ? &list[number - 1] : nullptr;
}


// Later menus move down when one is removed, so identifiers follow positions.
void renumber_commands() {
    auto& list = menus();
    for (std::size_t m = 0; m < list.size(); ++m) {
        for (std::size_t i = 0; i < list[m].items.size(); ++i) {
            MENUITEMINFOA info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_ID;
            info.wID = popup_command_id(static_cast<int>(m + 1), static_cast<int>(i + 1));
            ::SetMenuItemInfoA(list[m].handle.get(), static_cast<UINT>(i), TRUE, &info);
        }
    }
}

}  // namespace

UINT popup_command_id(int menu, int item) {
    return kCommandBase + static_cast<UINT>(menu - 1) * kItemsPerMenu + static_cast<UINT>(item);
}

int create_popup_menu(int item_width, int item_height) {
    PopupMenu menu;
    menu.handle.reset(::CreatePopupMenu());
    if (!menu.handle) return 0;
    menu.item_width = item_width;
    menu.item_height = item_height;
    menus().push_back(std::move(menu));
    return static_cast<int>(menus().size());
}

int add_popup_item(int number, const Text& text, const ByteBuffer& image) {
    PopupMenu* menu = menu_at(number);
    if (!menu || menu->items.size() + 1 >= kItemsPerMenu) return 0;
    menu->items.push_back({text, image});
    const int item = static_cast<int>(menu->items.size());
    if (!::AppendMenuA(menu->handle.get(), MF_STRING, popup_command_id(number, item), text.c_str())) {
        menu->items.pop_back();
        return 0;
    }
    return item;
}

int set_popup_callback(int number, PopupCallback callback) {
    PopupMenu* menu = menu_at(number);
    if (!menu) return 0;
    menu->callback = callback;
    return 1;
}

int set_popup_item(int number, int item, const Text* text, const ByteBuffer* image) {
    PopupMenu* menu = menu_at(number);
    if (!menu || item < 1 || item > static_cast<int>(menu->items.size())) return 0;
    PopupItem& entry = menu->items[item - 1];
    if (text) {
        entry.text = *text;
        ::ModifyMenuA(menu->handle.get(), static_cast<UINT>(item - 1), MF_BYPOSITION | MF_STRING,
                      popup_command_id(number, item), entry.text.c_str());
    }
    if (image) entry.image = *image;
    return 1;
}

int show_popup_menu(int number, HWND owner, int x, int y) {
    PopupMenu* menu = menu_at(number);
    if (!menu) return 0;
    // A menu opened from the notification area closes on a click elsewhere
    // only when its owner is in the foreground.
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(menu->handle.get(), TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, 0, owner,
                     nullptr);
    ::PostMessageA(owner, WM_NULL, 0, 0);
    return 1;
}

int destroy_popup_menu(int number) {
    if (!menu_at(number)) return 0;
    menus().erase(menus().begin() + (number - 1));
    renumber_commands();
    return 1;
}

int popup_menu_count() { return static_cast<int>(menus().size()); }

Text popup_item_text(int number, int item) {
    PopupMenu* menu = menu_at(number);
    if (!menu || item < 1 || item > static_cast<int>(menu->items.size())) return Text();
    return menu->items[item - 1].text;
}

bool dispatch_popup_command(WPARAM command) {
    const UINT id = LOWORD(command);
    if (id < kCommandBase) return false;
    const int number = static_cast<int>((id - kCommandBase) / kItemsPerMenu) + 1;
    const int item = static_cast<int>((id - kCommandBase) % kItemsPerMenu);
    PopupMenu* menu = menu_at(number);
    if (!menu || item < 1 || item > static_cast<int>(menu->items.size())) return false;
    if (menu->callback) menu->callback(item);
    return true;
}

// The menus draw themselves as plain menus for now.
bool measure_popup_item(MEASUREITEMSTRUCT&) { return false; }
bool draw_popup_item(const DRAWITEMSTRUCT&, std::size_t) { return false; }
void on_init_menu_popup(HMENU) {}
void on_menu_loop_end() {}

}  // namespace skin
