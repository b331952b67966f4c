// The tray icon's popup menu: show or hide the window, open the web site,
// exit after a confirmation.
#pragma once

#include "app/tray_icon.h"

#include <windows.h>

namespace app {

// Builds the menu (engine menu number 1) for the main window.
void build_tray_menu(HWND main_window);

// A tray event of the main window: only the context-menu kind opens the menu.
void on_tray_event(HWND main_window, TrayEventKind kind);

// The menu's commands by item number.
void tray_command(HWND main_window, int item);

// Shows a hidden window centred on the work area and in front.
void show_centred(HWND window);

// A later start of the program asked for the window: from the tray it shows
// as the menu's show command shows it; shown, it is restored and brought to
// the front where it is.
void show_on_request(HWND window);

}  // namespace app
