/*
 * Subclasses the up-down controls of a skinned window and draws their two halves with GDI+ over
 * the skin background. skin_updowns records each control's orientation, updown_proc follows the
 * mouse and the button, and paint_updown draws off-screen and copies the image out last. Which
 * half is lit is worked out from a mouse point at each paint, so the handlers pass a point or
 * leave one in the element. The record's hot_control and hot_kind tell which control of the window
 * is hot, and hot_half which part of it.
 */
#include "skin/controls/updowns.h"

#include "base/ui_scale.h"
#include "resources/resource_ids.h"
#include "skin/controls/control_common.h"
#include "skin/controls/range_geometry.h"
#include "skin/controls/strokes.h"

#include <windowsx.h>

namespace skin {

namespace {

using strokes::colour;

// What an up-down writes into its record's hot_kind while it shows its
// hover state.
const int kHotKind = 8;

LRESULT CALLBACK updown_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

UpDownSkin* updown_of(HWND window, std::size_t* record = nullptr) {
    return element_of(window, &WindowSkinRecord::updowns, record);
}

SIZE window_size(HWND window) {
    RECT outer;
    ::GetWindowRect(window, &outer);
    return SIZE{outer.right - outer.left, outer.bottom - outer.top};
}

// GET_X_LPARAM and GET_Y_LPARAM keep the sign, so a point left of or above the control during
// mouse capture stays negative instead of becoming a number near 65535.
int half_at(HWND window, bool horizontal, LPARAM point) {
    const SIZE size = window_size(window);
    return updown_half(horizontal, size.cx, size.cy, GET_X_LPARAM(point), GET_Y_LPARAM(point));
}

LRESULT CALLBACK updown_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t record = 0;
    UpDownSkin* element = updown_of(window, &record);
    if (!element) return win::call_previous(window, updown_proc, message, wparam, lparam);
    switch (message) {
    case WM_MOVE:
        paint_updown(window);
        break;
    case WM_PAINT:
        // The previous procedure does not get this message, or it would draw the standard buttons
        // over the skin.
        paint_updown(window);
        return ::DefWindowProcW(window, message, wparam, lparam);  // validates the window
    case WM_ERASEBKGND:
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return 1;
    // Swallowed without painting: paint_updown covers the whole window rectangle, frame included.
    case WM_NCPAINT:
        return 1;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(window);
        break;
    case WM_MOUSEMOVE: {
        track_mouse(window);
        const int position = int(property_value(window, kPropIndex));
        const int half = half_at(window, element->horizontal, lparam);
        WindowSkinRecord& owner = record_at(record);
        owner.pointer_control = position;
        // Within the half already lit nothing changes.
        if (owner.hot_control != position || owner.hot_kind != kHotKind || half != element->hot_half) {
            if (position > 0) {
                // The state is passed in because the element does not hold it yet: hot is set only
                // afterwards, and press_point still has the place of the last button message.
                paint_updown(window, true, std::nullopt, lparam);
                element->hot = true;
            }
            WindowSkinRecord& after = record_at(record);
            after.hot_control = after.pointer_control;
            after.hot_kind = kHotKind;
            // Remembered for the next move, so that crossing to the other half repaints although
            // control and kind stay the same.
            element->hot_half = half;
        }
        break;
    }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
        // The control's own repaint shows the press.
        element->pressed = message == WM_LBUTTONDOWN;
        // A paint called without a point, as from WM_PAINT, falls back on this one to find the
        // half.
        element->press_point = lparam;
        break;
    case WM_MOUSELEAVE:
        // hot_half keeps its old value, but with hot_control at zero the next move repaints even
        // when it enters the same half again.
        record_at(record).hot_control = 0;
        element->hot = false;
        paint_updown(window, false);
        break;
    default:
        break;
    }
    return win::call_previous(window, updown_proc, message, wparam, lparam);
}

}  // namespace

void skin_updowns(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    for (HWND child : children.of_class(UPDOWN_CLASSA)) {
        UpDownSkin element;
        element.hwnd = child;
        element.horizontal = (::GetWindowLongPtrW(child, GWL_STYLE) & UDS_HORZ) != 0;
        add_element<updown_proc, UpDownSkin, &WindowSkinRecord::updowns>(index, std::move(element));
    }
}

// Each argument left out is taken from the element, so a handler can show a state that is not
// stored yet. The drawing itself is reused from the element's memo while its inputs stay equal.
void paint_updown(HWND updown, std::optional<bool> hot, std::optional<bool> pressed, std::optional<LPARAM> point) {
    const PaintScope scope;
    const UpDownSkin* element = updown_of(updown);
    if (!element) return;
    const bool horizontal = element->horizontal;
    const bool is_hot = hot.value_or(element->hot);
    const bool is_pressed = pressed.value_or(element->pressed);
    const LPARAM at = point.value_or(element->press_point);
    const SIZE size = window_size(updown);
    const int w = size.cx, h = size.cy;
    win::BitmapDC image = compose_background(updown, RECT{0, 0, w, h});
    if (!image) return;
    const COLORREF accent = engine().theme.accent_colour;
    // Pressed alone lights nothing: only the half under the mouse is.
    const int selected = is_hot ? updown_half(horizontal, w, h, GET_X_LPARAM(at), GET_Y_LPARAM(at)) : -1;
    PaintInputs inputs;
    // The point enters only as the half it selects, so two points in one half give the same inputs
    // and can share a picture.
    inputs.add(w).add(h).add(horizontal).add(selected).add(is_pressed).add(accent);
    // Found anew after the background was composed; if the element is gone, the control is drawn
    // but the image is not kept.
    UpDownSkin* again = updown_of(updown);
    if (!again || !again->memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
        graphics.set_compositing_quality(Gdiplus::CompositingQualityHighQuality);
        const gfx::GraphicsPath face = strokes::rounded(0, 0, float(w - 1), float(h - 1), ui::px(3));
        if (face) strokes::fill(graphics, face, colour(0xFFFFFF, 160));

        // Whole-number halves: a width of 17 gives q = 8, so the halves cover columns 0 to 7 and 8
        // to 15, and column 16 shows only the face.
        const int q = w / 2, r = h / 2;
        for (int half = 0; half < 2; ++half) {
            const Box box = horizontal ? Box{half * q, 0, q, h} : Box{0, half * r, w, r};
            // Each half has a gradient of its own along the axis on which the halves lie. With a
            // height of 20 the upper one runs from 0 to 9 and the lower one from 10 to 20.
            gfx::PointF start, end;
            if (horizontal) {
                start = half == 0 ? gfx::PointF{0, 0} : gfx::PointF{float(q - 1), 0};
                end = half == 0 ? gfx::PointF{float(q - 1), 0} : gfx::PointF{float(w), 0};
            } else {
                start = half == 0 ? gfx::PointF{0, 0} : gfx::PointF{0, float(r)};
                end = half == 0 ? gfx::PointF{0, float(r - 1)} : gfx::PointF{0, float(h)};
            }
            const gfx::GraphicsPath path =
                strokes::rounded(float(box.x), float(box.y), float(box.width - 1), float(box.height - 1), ui::px(3));
            if (!path) continue;
            gfx::ARGB pen_colour;
            if (half == selected) {
                pen_colour = colour(accent, 200);
                // Pressing turns the gradient round: accent to white while pressed, white to
                // accent while merely hot.
                if (is_pressed)
                    strokes::fill_gradient(graphics, path, start, end, colour(accent, 100), colour(0xFFFFFF, 150));
                else
                    strokes::fill_gradient(graphics, path, start, end, colour(0xFFFFFF, 100), colour(accent, 150));
            } else {
                pen_colour = colour(0, 100);
                // Only the upper half of a vertical control starts with the stronger white, 60;
                // the lower half and both horizontal ones start with 20.
                const int first_alpha = !horizontal && half == 0 ? 60 : 20;
                strokes::fill_gradient(graphics, path, start, end, colour(0xFFFFFF, first_alpha), colour(accent, 100));
            }
            const int glyph_id = horizontal ? (half == 0 ? IDR_ARROW_LEFT_PNG : IDR_ARROW_RIGHT_PNG)
                                            : (half == 0 ? IDR_ARROW_UP_PNG : IDR_ARROW_DOWN_PNG);
            // Without a picture the half is still filled and outlined. The sizes are floats so
            // that centring keeps fractions: a glyph 7 wide in a half 16 wide starts 4.5 from its
            // edge.
            if (const auto glyph = engine_display_picture(glyph_id)) {
                const float gw = float(glyph->width()), gh = float(glyph->height());
                graphics.draw_image_rect(*glyph, box.x + (box.width - gw) / 2, box.y + (box.height - gh) / 2, gw, gh);
            }
            // Outlined last, so that neither the fill nor the arrow covers the edge.
            strokes::outline(graphics, path, pen_colour);
        }
        // GDI+ has to be finished with the bitmap before the memo and the screen copy read it.
        graphics.delete_();
        if (again) again->memo.keep(image);
    }
    win::WholeWindowDC target(updown);
    strokes::finish(updown, image.get(), target.get(), w, h, true);
}

}  // namespace skin
