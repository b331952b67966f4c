/*
 * Finds the parts of a control's window rectangle that the control draws itself, and puts a
 * composed image on the screen and into the owner's composite around them. The rectangle functions
 * start from screen coordinates and shift them to the control's window, then to its parent.
 * show_frame fills those parts of the image with the key colour, blits the rest to the window DC
 * and passes the changed image to mirror_keyed, which relies on that fill to skip the same areas.
 */
#include "skin/controls/frame_copy.h"

#include "skin/controls/control_common.h"

#include <vector>

namespace skin {

RECT client_area_in_window(HWND control) {
    RECT outer, client;
    ::GetWindowRect(control, &outer);
    ::GetClientRect(control, &client);
    POINT origin = {0, 0};
    ::ClientToScreen(control, &origin);
    // Both corners are in screen coordinates, so the difference is the border: a window at 100
    // whose client area starts at 102 gives x = 2.
    const int x = origin.x - outer.left, y = origin.y - outer.top;
    return RECT{x, y, x + client.right, y + client.bottom};
}

bool scroll_bar_in_window(HWND control, bool vertical, RECT& rect) {
    const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
    if (!(style & (vertical ? WS_VSCROLL : WS_HSCROLL))) return false;
    SCROLLBARINFO info = {};
    info.cbSize = sizeof info;
    if (!::GetScrollBarInfo(control, vertical ? LONG(OBJID_VSCROLL) : LONG(OBJID_HSCROLL), &info)) return false;
    // rgstate[0] is the state of the bar as a whole; the style bit alone does not prove that the
    // bar shows.
    if (info.rgstate[0] & STATE_SYSTEM_INVISIBLE) return false;
    if (::IsRectEmpty(&info.rcScrollBar)) return false;
    RECT outer;
    ::GetWindowRect(control, &outer);
    rect = info.rcScrollBar;
    ::OffsetRect(&rect, -outer.left, -outer.top);
    return true;
}

bool scroll_bar_in_parent(HWND control, bool vertical, RECT& rect) {
    if (!scroll_bar_in_window(control, vertical, rect)) return false;
    RECT outer;
    ::GetWindowRect(control, &outer);
    ::OffsetRect(&rect, outer.left, outer.top);
    ::MapWindowPoints(nullptr, ::GetParent(control), reinterpret_cast<POINT*>(&rect), 2);
    return true;
}

void show_frame(HWND control, const win::BitmapDC& image) {
    const PaintScope scope;
    if (!image) return;
    std::vector<RECT> holes = {client_area_in_window(control)};
    for (bool vertical : {true, false}) {
        RECT bar;
        if (scroll_bar_in_window(control, vertical, bar)) holes.push_back(bar);
    }
    {
        win::unique_hbrush key(::CreateSolidBrush(kColourKey));
        if (!key) return;
        // This overwrites the caller's image for good, so the image cannot serve again as a full
        // picture of the control.
        for (const RECT& hole : holes) ::FillRect(image.get(), &hole, key.get());
    }
    {
        win::WholeWindowDC screen(control);
        if (screen) {
            for (const RECT& hole : holes) ::ExcludeClipRect(screen.get(), hole.left, hole.top, hole.right, hole.bottom);
            ::BitBlt(screen.get(), 0, 0, image.width(), image.height(), image.get(), 0, 0, SRCCOPY);
        }
    }
    mirror_keyed(control, image);
}

void mirror_keyed(HWND control, const win::BitmapDC& image) {
    const PaintScope scope;
    const std::size_t owner = owner_index(control);
    if (!owner || !image) return;
    WindowSkinRecord& record = record_at(owner);
    // This DC stays in the record between paints, so the exclusions made below must be lifted at
    // the end, or later drawing would miss those areas.
    HDC frame = record.dc_frame.get();
    if (!frame) return;
    ++engine().counts.control_paints;
    RECT outer;
    ::GetWindowRect(control, &outer);
    ::MapWindowPoints(nullptr, record.hwnd, reinterpret_cast<POINT*>(&outer), 2);
    // Children that draw themselves are left out of the composite.
    for (HWND child = ::GetWindow(control, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child) || (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, record.hwnd, reinterpret_cast<POINT*>(&rect), 2);
        ::ExcludeClipRect(frame, rect.left, rect.top, rect.right, rect.bottom);
    }
    ::TransparentBlt(frame, outer.left, outer.top, image.width(), image.height(), image.get(), 0, 0, image.width(),
                     image.height(), kColourKey);
    ::SelectClipRgn(frame, nullptr);
}

}  // namespace skin
