#include "app/tray_icon.h"

#include "resources/resource_ids.h"

#include <shellapi.h>

#include <cstring>
#include <utility>

#include "base/gbk_wide.h"

namespace app {

namespace {

const UINT kTrayIconId = 1;
const std::size_t kTooltipBytes = 62;

}  // namespace

TrayEventKind tray_event_kind(LPARAM notification) {
    switch (LOWORD(notification)) {
    case WM_LBUTTONUP: return kTrayLeftUp;
    case WM_LBUTTONDBLCLK: return kTrayLeftDoubleClick;
    case WM_RBUTTONUP:
    case WM_CONTEXTMENU: return kTrayContextMenu;
    default: return kTrayNone;
    }
}

win::unique_hicon load_program_icon(HINSTANCE instance, int size) {
    return win::unique_hicon(static_cast<HICON>(
        ::LoadImageW(instance, MAKEINTRESOURCEW(IDI_PROGRAM), IMAGE_ICON, size, size, LR_DEFAULTCOLOR)));
}

bool TrayIcon::add(HWND owner, UINT callback_message, win::unique_hicon icon, const Text& tooltip) {
    remove();
    owner_ = owner;
    callback_message_ = callback_message;
    icon_ = std::move(icon);
    tooltip_ = cut_tooltip(tooltip, kTooltipBytes);
    shown_ = notify(NIM_ADD);
    return shown_;
}

bool TrayIcon::restore() {
    if (!owner_) return false;
    shown_ = notify(NIM_ADD);
    return shown_;
}

void TrayIcon::remove() {
    if (shown_) notify(NIM_DELETE);
    shown_ = false;
}

bool TrayIcon::notify(DWORD action) {
    NOTIFYICONDATAW data{};
    data.cbSize = NOTIFYICONDATAW_V1_SIZE;  // understood by every shell since Windows 95
    data.hWnd = owner_;
    data.uID = kTrayIconId;
    data.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    data.uCallbackMessage = callback_message_;
    data.hIcon = icon_.get();
    // At most 62 bytes of GBK: never more characters than the tip holds.
    const std::wstring tip = gbk::to_wide(tooltip_);
    std::memcpy(data.szTip, tip.c_str(), (tip.size() + 1) * sizeof(wchar_t));
    return ::Shell_NotifyIconW(action, &data) != FALSE;
}

}  // namespace app
