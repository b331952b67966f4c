/*
 * Takes over the painting of progress bars: progress_proc answers their paint messages with
 * paint_progress, which draws the whole bar into a bitmap and then puts that on the window or a
 * given DC. Range and position are asked of the control at each paint, so no copy of them has to
 * be kept in step. The element holds the orientation and a memo of the last picture, which is
 * replayed when the size, the filled part and the accent colour are unchanged.
 */
#include "skin/controls/progress_bars.h"

#include "base/ui_scale.h"
#include "skin/controls/control_common.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/strokes.h"

namespace skin {

namespace {

using strokes::colour;

LRESULT CALLBACK progress_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

ProgressSkin* progress_of(HWND window) { return element_of(window, &WindowSkinRecord::progress_bars); }

LRESULT CALLBACK progress_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    if (!progress_of(window)) return win::call_previous(window, progress_proc, message, wparam, lparam);
    switch (message) {
    case WM_MOVE:
        // The bar's picture includes the skin behind it, which is different at the new place.
        paint_progress(window);
        break;
    case WM_PAINT: {
        {
            // PaintDC is opened to validate the window. The drawing itself goes through the
            // window's own DC, so it covers the whole bar and not just the invalid part.
            win::PaintDC paint(window);
            paint_progress(window);
        }
        // The default procedure is called in place of the control's own, which would draw the
        // system's bar over the skin.
        return ::DefWindowProcW(window, message, wparam, lparam);
    }
    case WM_ERASEBKGND:
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        // Reporting the background as erased avoids a plain fill flashing up before the next
        // paint.
        return 1;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(window);
        break;
    // The picture spans the border as well, so the message isn't passed on and the system's edge
    // isn't drawn.
    case WM_NCPAINT:
        paint_progress(window);
        return 1;
    default:
        // PBM_SETPOS and the like: the control invalidates itself and the
        // next WM_PAINT shows the new value.
        break;
    }
    return win::call_previous(window, progress_proc, message, wparam, lparam);
}

}  // namespace

void skin_progress_bars(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND child : children.of_class(PROGRESS_CLASSA)) {
        ProgressSkin element;
        element.hwnd = child;
        // Read once, when the bar is added; painting goes by this stored value.
        element.vertical = (::GetWindowLongPtrW(child, GWL_STYLE) & PBS_VERTICAL) != 0;
        add_element<progress_proc, ProgressSkin, &WindowSkinRecord::progress_bars>(index, std::move(element));
    }
}

void paint_progress(HWND bar, HDC target) {
    const PaintScope scope;
    const ProgressSkin* element = progress_of(bar);
    if (!element) return;
    const bool vertical = element->vertical;
    RECT outer;
    ::GetWindowRect(bar, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    PBRANGE range = {};
    ::SendMessageW(bar, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    const int pos = int(::SendMessageW(bar, PBM_GETPOS, 0, 0));
    // At position 25 of 0 to 100, a bar 200 wide is filled from x = 0 for 50 pixels. A vertical
    // one 200 high is filled for 50 pixels from y = 150 down to its bottom.
    const Box fill = progress_fill(vertical, w, h, pos, range.iLow, range.iHigh);
    win::BitmapDC image = compose_background(bar, RECT{0, 0, w, h});
    if (!image) return;
    const COLORREF accent = engine().theme.accent_colour;
    PaintInputs inputs;
    // The filled box goes in, not the position, so steps too small to see reuse the picture: on a
    // bar 200 wide with a range of 0 to 1000, positions 500 and 501 both fill 100 pixels.
    inputs.add(w).add(h).add(vertical).add(fill).add(accent);
    // Looked up again because messages have been sent to the control since the first lookup.
    ProgressSkin* again = progress_of(bar);
    if (!again || !again->memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        const gfx::GraphicsPath frame = strokes::rounded(0, 0, float(w - 1), float(h - 1), ui::px(5));
        if (frame) strokes::outline(graphics, frame, colour(0, 50));
        const gfx::GraphicsPath trough = strokes::rounded(1, 1, float(w - 2), float(h - 2), ui::px(1));
        // The shading runs across the bar's thickness: left to right when vertical, top to bottom
        // when horizontal.
        const gfx::PointF across = vertical ? gfx::PointF{float(w - 1), 0} : gfx::PointF{0, float(h - 1)};
        if (trough) strokes::fill_gradient(graphics, trough, {0, 0}, across, colour(0xFFFFFF, 160), colour(0, 30));
        // A filled part too small for its rounded inset shows nothing.
        if (fill.width > 3 && fill.height > 3) {
            // The inset takes 3 off each dimension, so a filled part 50 wide is drawn 47 wide from
            // x + 1, and one of 3 would have no width left.
            const gfx::GraphicsPath filled = strokes::rounded(float(fill.x + 1), float(fill.y + 1),
                                                              float(fill.width - 3), float(fill.height - 3),
                                                              ui::px(3));
            // A vertical fill starts below the bar's top. Both gradient points use this y, which
            // keeps the shading level instead of slanted.
            const float top = float(fill.y);
            if (filled) {
                strokes::fill_gradient(graphics, filled, {0, vertical ? top : 0},
                                       vertical ? gfx::PointF{float(w - 1), top} : gfx::PointF{0, float(h - 1)},
                                       colour(0xFFFFFF, 90), colour(accent, 255));
                strokes::outline(graphics, filled, colour(accent, 150));
            }
        }
        // Ended before the image is kept and shown, so that the drawing is complete in the bitmap.
        graphics.delete_();
        if (again) again->memo.keep(image);
    }
    // A caller's DC takes the picture when one is given, and the bar's window DC isn't opened.
    if (target) {
        strokes::finish(bar, image.get(), target, w, h, true);
        return;
    }
    win::WholeWindowDC own(bar);
    strokes::finish(bar, image.get(), own.get(), w, h, true);
}

}  // namespace skin
