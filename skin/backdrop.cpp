#include "skin/backdrop.h"

namespace skin {

void paint_behind(HWND child, HDC dc) {
    HWND parent = ::GetParent(child);
    if (!parent) return;
    POINT origin = {0, 0};
    ::MapWindowPoints(child, parent, &origin, 1);
    POINT previous;
    ::OffsetViewportOrgEx(dc, -origin.x, -origin.y, &previous);
    ::SendMessageA(parent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
    ::SetViewportOrgEx(dc, previous.x, previous.y, nullptr);
}

}  // namespace skin
