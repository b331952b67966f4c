// Asks a running hwcheck to open its tray menu or its exit question, as the
// tray icon and the menu would, and moves the pointer over, clicks and
// scrolls the controls of a running control gallery, so a screenshot can
// show them.
// Usage: ui_poke tray-menu | close-menu | exit-question | answer-no
//        ui_poke has-box                        answers 0 while hwcheck shows a message box
//        ui_poke windows11-hover                pointer onto hwcheck's Windows 11 line, for its tip
//        ui_poke gallery-hover <control>        pointer to the control's middle
//        ui_poke gallery-pointer-away           pointer off the gallery
//        ui_poke gallery-close                  closes the gallery
//        ui_poke gallery-click <control>        a left click on the control
//        ui_poke gallery-scroll <control> <lines>   WM_VSCROLL line by line
// A control is named as gallery::control_id_by_name reads it.
#include "app/main_window.h"
#include "skin/popup_ids.h"
#include "tools/gallery/gallery_ids.h"

#include <windows.h>

#include <cstdlib>
#include <cstring>

namespace {

HWND gallery_window() { return ::FindWindowW(gallery::kGalleryClass, nullptr); }

int poke_gallery(int argc, char** argv) {
    HWND gallery = gallery_window();
    if (!gallery) return 1;
    const char* what = argv[1];
    if (std::strcmp(what, "gallery-pointer-away") == 0) {
        RECT area;
        ::GetWindowRect(gallery, &area);
        return ::SetCursorPos(area.right + 40, area.bottom + 40) ? 0 : 1;
    }
    if (std::strcmp(what, "gallery-close") == 0) return ::PostMessageW(gallery, WM_CLOSE, 0, 0) ? 0 : 1;
    if (argc < 3) return 2;
    HWND control = gallery::find_control(gallery, gallery::control_id_by_name(argv[2]));
    if (!control) return 1;
    RECT area;
    ::GetClientRect(control, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    if (std::strcmp(what, "gallery-hover") == 0) {
        // A real move of the pointer: the control sees WM_MOUSEMOVE and its
        // mouse tracking holds while the pointer stays.
        POINT point = {area.right / 2, area.bottom / 2};
        ::ClientToScreen(control, &point);
        return ::SetCursorPos(point.x, point.y) ? 0 : 1;
    }
    if (std::strcmp(what, "gallery-click") == 0) {
        ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
        ::PostMessageW(control, WM_LBUTTONUP, 0, middle);
        return 0;
    }
    if (std::strcmp(what, "gallery-scroll") == 0 && argc == 4) {
        for (int i = std::atoi(argv[3]); i > 0; --i) ::PostMessageW(control, WM_VSCROLL, SB_LINEDOWN, 0);
        ::PostMessageW(control, WM_VSCROLL, SB_ENDSCROLL, 0);
        return 0;
    }
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    if (std::strncmp(argv[1], "gallery-", 8) == 0) return poke_gallery(argc, argv);
    if (argc != 2) return 2;
    HWND main_window = ::FindWindowW(app::kMainWindowClass, nullptr);
    if (!main_window) return 1;
    if (std::strcmp(argv[1], "has-box") == 0) {
        HWND box = ::FindWindowW(L"#32770", nullptr);
        return box && ::GetWindow(box, GW_OWNER) == main_window && ::IsWindowVisible(box) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "windows11-hover") == 0) {
        HWND line = ::GetDlgItem(::GetDlgItem(main_window, app::kIdContentTab), app::kIdWindows11Label);
        RECT rect{};
        if (!line || !::IsWindowVisible(line) || !::GetWindowRect(line, &rect)) return 1;
        // A tip shows once the pointer moves and then rests: two moves.
        const int x = rect.left + 60, y = (rect.top + rect.bottom) / 2;
        ::SetCursorPos(x - 10, y);
        ::Sleep(100);
        return ::SetCursorPos(x, y) ? 0 : 1;
    }
    if (std::strcmp(argv[1], "tray-menu") == 0) {
        ::PostMessageW(main_window, app::kMsgTrayEvent, 1, WM_RBUTTONUP);
        return 0;
    }
    if (std::strcmp(argv[1], "close-menu") == 0) {
        // Ends the menu's tracking, as a click elsewhere would.
        ::PostMessageW(main_window, WM_CANCELMODE, 0, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "answer-no") == 0) {
        HWND question = ::FindWindowW(L"#32770", L"酷查提示：结束程序！");
        if (!question) return 1;
        ::PostMessageW(question, WM_COMMAND, IDNO, 0);
        return 0;
    }
    if (std::strcmp(argv[1], "exit-question") == 0) {
        const int tray_menu = 1, exit_item = 3;
        ::PostMessageW(main_window, WM_COMMAND, skin::decimal_command_id(tray_menu, exit_item), 0);
        return 0;
    }
    return 2;
}
