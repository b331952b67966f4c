// The engine's popup menus, numbered from 1. A menu's commands reach its
// owner window as WM_COMMAND; the owner hands them to dispatch_popup_command,
// which calls the menu's callback with the item number.
#pragma once

#include "base/types.h"

#include <windows.h>

#include <cstddef>
#include <functional>

namespace skin {

using PopupCallback = std::function<void(int item_number)>;

int create_popup_menu(int item_width, int item_height);
int add_popup_item(int menu, const Text& text, const ByteBuffer& image);
int set_popup_callback(int menu, PopupCallback callback);
// Replaces an item's text and/or image (nullptr keeps the old value).
int set_popup_item(int menu, int item, const Text* text, const ByteBuffer* image);
int show_popup_menu(int menu, HWND owner, int x, int y);
int destroy_popup_menu(int menu);
int popup_menu_count();
// Text of an item as it stands (empty for a bad number).
Text popup_item_text(int menu, int item);

// The WM_COMMAND identifier of an item, as its owner receives it.
UINT popup_command_id(int menu, int item);

// Runs the callback of the menu a WM_COMMAND identifier belongs to; false
// when it is no popup menu command.
bool dispatch_popup_command(WPARAM command);

// The skinned window's procedure hands these over. Each answers false for
// what is not one of the engine's menus, which then goes on unchanged.
bool measure_popup_item(MEASUREITEMSTRUCT& item);                           // WM_MEASUREITEM, wParam 0
bool draw_popup_item(const DRAWITEMSTRUCT& item, std::size_t record_index);  // WM_DRAWITEM, ODT_MENU
void on_init_menu_popup(HMENU menu);                                         // WM_INITMENUPOPUP
void on_menu_loop_end();  // WM_UNINITMENUPOPUP, WM_EXITMENULOOP

}  // namespace skin
