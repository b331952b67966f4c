// Asks a running hwcheck to open its tray menu or its exit question, as the
// tray icon and the menu would, so a screenshot can show them.
// Usage: ui_poke tray-menu | close-menu | exit-question | answer-no
#include "app/main_window.h"
#include "skin/popup_ids.h"

#include <windows.h>

#include <cstring>

int main(int argc, char** argv) {
    if (argc != 2) return 2;
    HWND main_window = ::FindWindowA(app::kMainWindowClass, nullptr);
    if (!main_window) return 1;
    if (std::strcmp(argv[1], "tray-menu") == 0) {
        ::PostMessageA(main_window, app::kMsgTrayEvent, 1, WM_RBUTTONUP);
        return 0;
    }
    if (std::strcmp(argv[1], "close-menu") == 0) {
        // Ends the menu's tracking, as a click elsewhere would.
        ::PostMessageA(main_window, WM_CANCELMODE, 0, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "answer-no") == 0) {
        HWND question = ::FindWindowA("#32770", "酷查提示：结束程序！");
        if (!question) return 1;
        ::PostMessageA(question, WM_COMMAND, IDNO, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "exit-question") == 0) {
        const int tray_menu = 1, exit_item = 3;
        ::PostMessageA(main_window, WM_COMMAND, skin::decimal_command_id(tray_menu, exit_item), 0);
        return 0;
    }
    return 2;
}
