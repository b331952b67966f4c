/*
 * Lets transparent children show the skin by replacing their background erase.
 * skin_transparent_children hooks the children that takes() accepts and gives them their
 * properties; on WM_ERASEBKGND the handler composes the skin behind the child, lays the child's
 * wash over it and copies the result into the DC it was given.
 */
#include "skin/controls/transparent_children.h"

#include "base/window_subclass.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/engine.h"

namespace skin {

namespace {

const COLORREF kDisabledTextColour = 0x606060;

// The child's own wash over the skin, if it has one: none by default.
void wash(HWND child, HDC dc, int width, int height) {
    const Wash own = wash_of(child, 0);
    if (own.alpha <= 0) return;
    gfx::Graphics graphics;
    gfx::SolidBrush brush;
    if (graphics.from_dc(dc) && brush.create(to_argb(own.colour, own.alpha)))
        graphics.fill_rectangle_i(brush, 0, 0, width, height);
}

LRESULT CALLBACK transparent_child_handler(HWND child, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    // Applies only when set_control_options was given an alpha. Otherwise, or when no background
    // can be composed, the previous procedure erases as usual.
    if (message == WM_ERASEBKGND && engine().control_alpha_set && wparam) {
        HDC dc = reinterpret_cast<HDC>(wparam);
        ::SetBkMode(dc, TRANSPARENT);
        RECT client;
        ::GetClientRect(child, &client);
        if (win::BitmapDC behind = compose_background(child, client)) {
            wash(child, behind.get(), client.right, client.bottom);
            ::BitBlt(dc, 0, 0, client.right, client.bottom, behind.get(), 0, 0, SRCCOPY);
            // Nonzero reports the background as erased; passing the message on would paint over
            // the skin.
            return 1;
        }
    }
    return win::call_previous(child, transparent_child_handler, message, wparam, lparam);
}

bool takes(HWND child) {
    return (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) && !class_is(child, "Edit") && !is_rich_edit(child);
}

}  // namespace

void skin_transparent_children(std::size_t index, const ChildWindows& children) {
    for (HWND child : children.all()) {
        if (!takes(child) || !win::install_subclass<transparent_child_handler>(child, kPropPreviousProc)) continue;
        // These children have no element in a control list, so their index is 0 rather than a
        // position.
        set_property(child, kPropIndex, 0);
        set_property(child, kPropOwner, INT_PTR(index));
        set_property(child, kPropTextColour, 0);
        set_property(child, kPropDisabledTextColour, INT_PTR(kDisabledTextColour));
    }
}

}  // namespace skin
