// The program's icon in the notification area.
#pragma once

#include "base/gbk.h"
#include "base/types.h"
#include "base/win_handles.h"

#include <windows.h>

namespace app {

// Kinds of tray events the main window receives.
enum TrayEventKind { kTrayNone = 0, kTrayLeftUp = 1, kTrayLeftDoubleClick = 2, kTrayContextMenu = 3 };
TrayEventKind tray_event_kind(LPARAM notification);

// The program's icon (IDI_PROGRAM) at `size` pixels square, made from the
// picture of its icon group that suits that size best.
win::unique_hicon load_program_icon(HINSTANCE instance, int size);

// Cuts a tooltip to at most max_bytes without splitting a double-byte character.
inline Text cut_tooltip(const Text& tooltip, std::size_t max_bytes) { return gbk::cut(tooltip, max_bytes); }

class TrayIcon {
public:
    TrayIcon() = default;
    TrayIcon(const TrayIcon&) = delete;
    TrayIcon& operator=(const TrayIcon&) = delete;
    ~TrayIcon() { remove(); }

    // Puts up the icon; its mouse notifications come back as callback_message.
    bool add(HWND owner, UINT callback_message, win::unique_hicon icon, const Text& tooltip);
    // Puts it up again after the notification area was rebuilt.
    bool restore();
    void remove();

private:
    bool notify(DWORD action);

    HWND owner_ = nullptr;
    UINT callback_message_ = 0;
    win::unique_hicon icon_;
    Text tooltip_;
    bool shown_ = false;
};

}  // namespace app
