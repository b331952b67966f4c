#include "app/tray_icon.h"

#include <shellapi.h>

#include <cstring>

#include "base/gbk_wide.h"

namespace app {

namespace {

const UINT kTrayIconId = 1;
const std::size_t kTooltipBytes = 62;

std::uint32_t read_le32(const std::uint8_t* p) {
    return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}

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

win::unique_hicon icon_from_ico_bytes(const ResourceBlob& ico) {
    // ICONDIR (6 bytes), then 16-byte entries: size of the picture at +8,
    // its offset at +12.
    if (ico.size < 6 + 16 || ico.data[2] != 1 || ico.data[4] == 0) return win::unique_hicon();
    const std::uint32_t bytes = read_le32(ico.data + 6 + 8);
    const std::uint32_t offset = read_le32(ico.data + 6 + 12);
    if (offset > ico.size || bytes > ico.size - offset || bytes == 0) return win::unique_hicon();
    const int width = ico.data[6] ? ico.data[6] : 256;
    const int height = ico.data[7] ? ico.data[7] : 256;
    return win::unique_hicon(::CreateIconFromResourceEx(const_cast<PBYTE>(ico.data + offset), bytes, TRUE,
                                                        0x00030000, width, height, LR_DEFAULTCOLOR));
}

bool TrayIcon::add(HWND owner, UINT callback_message, const ResourceBlob& ico, const Text& tooltip) {
    remove();
    owner_ = owner;
    callback_message_ = callback_message;
    icon_ = icon_from_ico_bytes(ico);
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
