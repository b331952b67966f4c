#include "skin/backdrop.h"

#include "skin/background.h"

namespace skin {

void paint_behind(HWND child, HDC dc) {
    // Inside a skinned window the skin lies behind; elsewhere the parent
    // erases into the DC as if it were its own.
    RECT client;
    ::GetClientRect(child, &client);
    if (win::BitmapDC behind = compose_background(child, client)) {
        ::BitBlt(dc, 0, 0, client.right, client.bottom, behind.get(), 0, 0, SRCCOPY);
        return;
    }
    HWND parent = ::GetParent(child);
    if (!parent) return;
    POINT origin = {0, 0};
    ::MapWindowPoints(child, parent, &origin, 1);
    POINT previous;
    ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    ::SendMessageW(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace skin
