// The engine's popup menus, numbered from 1 (a menu's number is its place
// in the engine's list and changes when an earlier menu is destroyed).
// Every item is owner-drawn: the skinned owner window measures and paints
// the items through the hooks below, and hands their WM_COMMAND to
// dispatch_popup_command, which calls the menu's callback with the item
// number. The menu's own window ("#32768") is made translucent and
// round-cornered, with a skinned border, as it pops up. UI thread only.
#pragma once

#include "base/types.h"
#include "base/win_handles.h"
#include "gfx/image.h"

#include <windows.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace skin {

using PopupCallback = std::function<void(int item_number)>;

struct PopupItem {
    UINT id = 0;      // command id (see skin/popup_ids.h)
    ByteBuffer image;  // encoded picture, may be empty
    std::shared_ptr<gfx::Bitmap> picture;  // the image decoded once, at the icon's scaled size
    Text text;
    HMENU submenu = nullptr;  // the handle of another engine menu
    Text font = "宋体";
    COLORREF text_colour = 0;
    int font_size = 12;
    int font_style = 0;  // 0 regular, 1 bold
    bool separator = false;
};

struct PopupMenu {
    win::unique_hmenu hmenu;
    PopupCallback on_item;
    int item_width = 150;
    int item_height = 22;
    int colour = -1;  // selection and icon column; -1: the theme's accent colour
    std::vector<PopupItem> items;
};

// What the module keeps, in the engine's state (EngineState::popup_menus).
struct PopupMenuState {
    std::vector<PopupMenu> menus;
    // Set between WM_INITMENUPOPUP of an engine menu and its menu window
    // popping up (or the menu loop ending first).
    win::unique_hwineventhook menu_hook;
};

// A new empty menu (item width 150 and item height 22 unless given); its
// number, 0 when the system gives no menu.
int create_popup_menu(std::optional<int> item_width = std::nullopt, std::optional<int> item_height = std::nullopt);
// Adds an owner-drawn item: at the end, or at the 1-based `position` (an
// item there and those after it move down one place). A `submenu` naming
// another engine menu opens that menu from the item; 0, the menu itself or
// a number above the menu count adds a plain item. 1, or 0 for a number that
// names no menu and when no command id is left.
int add_popup_item(int menu, const Text& text, const ByteBuffer& image, bool separator = false, bool grayed = false,
                   bool checked = false, std::optional<int> submenu = std::nullopt,
                   std::optional<int> position = std::nullopt);
int set_popup_callback(int menu, PopupCallback callback);
// Replaces an item's text and/or image (nullptr keeps the old value); 0 for
// numbers that name no item.
int set_popup_item(int menu, int item, const Text* text, const ByteBuffer* image);
// Tracks the menu at the screen point from the owner window, which gets the
// chosen command; gives the owner an empty menu bar (kept in "Ck_cdjb")
// when it has none. 0 for a number that names no menu.
int show_popup_menu(int menu, HWND owner, int x, int y);
// Destroys one menu (later menus move down one number), or every menu
// without a number. 0 for a number that names no menu.
int destroy_popup_menu(std::optional<int> menu = std::nullopt);
int popup_menu_count();
HMENU popup_menu_handle(int menu);
// Text of an item as it stands (empty for a bad number).
Text popup_item_text(int menu, int item);

// The WM_COMMAND id of an item, as its owner receives it; 0 for a submenu
// item. For an item this process does not hold (another process's menu)
// the decimal id that item takes, 0 when it would not be decimal.
UINT popup_command_id(int menu, int item);

// Runs the callback of the menu a WM_COMMAND wParam belongs to; false when
// it is no command of an engine menu item.
bool dispatch_popup_command(WPARAM command);

// The skinned window's procedure hands these over. Each answers false for
// what is not one of the engine's menus, which then goes on unchanged.
bool measure_popup_item(MEASUREITEMSTRUCT& item);                           // WM_MEASUREITEM, wParam 0
bool draw_popup_item(const DRAWITEMSTRUCT& item, std::size_t record_index);  // WM_DRAWITEM, ODT_MENU
void on_init_menu_popup(HMENU menu);                                         // WM_INITMENUPOPUP
void on_menu_loop_end();  // WM_UNINITMENUPOPUP, WM_EXITMENULOOP

// Skins a menu window ("#32768"): layered at alpha 220 unless it is layered
// already, rounded, subclassed once, skinned border.
void skin_menu_window(HWND window);
// Whether the pop-up hook is waiting for a menu window.
bool popup_hook_installed();

}  // namespace skin
