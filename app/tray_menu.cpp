#include "app/tray_menu.h"

#include "base/gbk_wide.h"
#include "app/main_window.h"
#include "app/product.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/message_box.h"
#include "skin/popup_menu.h"

#include <shellapi.h>

namespace app {

namespace {

const int kTrayMenu = 1;
enum TrayItem { kShowHide = 1, kWebSite = 2, kExit = 3 };

}  // namespace

void build_tray_menu(HWND main_window) {
    const int menu = skin::create_popup_menu(90, 25);
    skin::add_popup_item(menu, "显示/隐藏", resources::blob(IDR_MENU_SHOW_PNG).copy());
    skin::add_popup_item(menu, "访问官网", resources::blob(IDR_MENU_WEB_PNG).copy());
    skin::add_popup_item(menu, "退出", resources::blob(IDR_MENU_EXIT_PNG).copy());
    skin::set_popup_callback(menu, [main_window](int item) { tray_command(main_window, item); });
}

void on_tray_event(HWND main_window, TrayEventKind kind) {
    if (kind != kTrayContextMenu) return;
    const Text text = ::IsWindowVisible(main_window) ? "隐藏软件" : "显示软件";
    const ByteBuffer icon = resources::blob(IDR_MENU_SHOW_PNG).copy();
    skin::set_popup_item(kTrayMenu, kShowHide, &text, &icon);
    POINT cursor{};
    ::GetCursorPos(&cursor);
    skin::show_popup_menu(kTrayMenu, main_window, cursor.x, cursor.y - 2);
}

void show_centred(HWND window) {
    if (::IsIconic(window) || ::IsZoomed(window)) ::ShowWindow(window, SW_RESTORE);
    // Placed before it shows, so it never appears at its old place first:
    // in the middle of the screen it is on (the nearest one when it is off
    // every screen).
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    RECT area{0, 0, ::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CYSCREEN)};
    if (::GetMonitorInfoW(::MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) area = monitor.rcMonitor;
    RECT frame{};
    ::GetWindowRect(window, &frame);
    const int width = frame.right - frame.left, height = frame.bottom - frame.top;
    ::SetWindowPos(window, nullptr, area.left + (area.right - area.left - width) / 2,
                   area.top + (area.bottom - area.top - height) / 2, 0, 0,
                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    ::ShowWindow(window, SW_SHOW);
    ::SetForegroundWindow(window);
}

void show_on_request(HWND window) {
    if (!::IsWindowVisible(window)) {
        show_centred(window);
        return;
    }
    if (::IsIconic(window)) ::ShowWindow(window, SW_RESTORE);
    ::SetForegroundWindow(window);
}

void tray_command(HWND main_window, int item) {
    switch (item) {
    case kShowHide:
        if (::IsWindowVisible(main_window)) {
            ::ShowWindow(main_window, SW_HIDE);
            // Hidden, it keeps a minimised state, which nobody sees; the next
            // show restores it first.
            ::SetWindowLongPtrW(main_window, GWL_STYLE, ::GetWindowLongPtrW(main_window, GWL_STYLE) | WS_MINIMIZE);
        } else {
            show_centred(main_window);
        }
        break;
    case kWebSite:
        ::ShellExecuteW(nullptr, L"open", gbk::to_wide(kProductWebSite).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
        break;
    case kExit:
        if (skin::message_box(main_window, "是否要退出程序？", "酷查提示：结束程序！", MB_YESNO) == skin::kAnswerYes)
            ::PostMessageW(main_window, kMsgDestroyRequest, 0, 0);
        break;
    default:
        break;
    }
}

}  // namespace app
