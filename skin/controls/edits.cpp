/*
 * Skins edit and rich edit controls by putting a procedure in front of their own. Installing adds
 * an element to the record's `edits` list, and the procedure finds that element again on each
 * message to keep its focus, hover and selection state. From that state paint_edit_frame draws the
 * ring around the client area, while erase_edit_background supplies the washed skin behind the
 * text. Both compose the picture off screen and keep it in a memo, so a repaint with unchanged
 * inputs can skip the drawing. Scroll bars are separate overlays that the procedure moves and
 * repaints after whatever may have scrolled the edit.
 */
#include "skin/controls/edits.h"

#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/pen.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/frame_copy.h"
#include "skin/controls/scroll_overlays.h"
#include "skin/paint.h"

#include <windowsx.h>

namespace skin {

namespace {

const char kPropOwnWash[] = "Zqk_Szqk";
const char kPropLinkedWindow[] = "Zqk_gljb";
const COLORREF kDisabledTextColour = 0x606060;
// Stored in the record beside the hot position, because a position only counts within one list and
// says nothing about which list it belongs to.
const int kEditHotKind = 1;

LRESULT CALLBACK edit_handler(HWND edit, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT pass_on(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(edit, edit_handler, message, wparam, lparam);
}

bool has_scroll_bars(HWND edit) { return (::GetWindowLongPtrW(edit, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL)) != 0; }
void invalidate(HWND edit) { ::InvalidateRect(edit, nullptr, TRUE); }

// The property owns its GDI object; taking it out and deleting it in one step leaves no handle
// behind to a deleted object.
void delete_property_object(HWND window, const char* key) {
    if (HANDLE object = take_property(window, key)) ::DeleteObject(static_cast<HGDIOBJ>(object));
}

// Text drawn without a scroll bar leaves traces on a see-through background
// unless the whole edit repaints.
void refresh_unscrolled(HWND edit) {
    if (transparent_mode() && !has_scroll_bars(edit) && !is_rich_edit(edit)) invalidate(edit);
}

// `under_mouse` is in screen coordinates; null paints the bars with no part highlighted.
void paint_both_bars(HWND edit, POINT* under_mouse) {
    const LONG_PTR style = ::GetWindowLongPtrW(edit, GWL_STYLE);
    if (style & WS_VSCROLL)
        paint_vertical_bar(edit, under_mouse ? hit_scroll_part(edit, *under_mouse, true) : ScrollPart::none);
    if (style & WS_HSCROLL)
        paint_horizontal_bar(edit, under_mouse ? hit_scroll_part(edit, *under_mouse, false) : ScrollPart::none);
}

void on_mouse_move(HWND edit, std::size_t index) {
    // A leave request is used up once its message has been sent, so it is renewed on every move.
    track_mouse(edit);
    WindowSkinRecord& record = record_at(index);
    const int position = int(property_value(edit, kPropIndex));
    HWND parent = ::GetParent(edit);
    record.pointer_control = position;
    // The frame is repainted only when the pointer enters, not on each move. WM_MOUSELEAVE sets
    // hot_control to 0, and positions start at 1, so the next move over this edit always counts as
    // entering.
    if (record.hot_control != position || record.hot_kind != kEditHotKind || record.hot_parent != parent) {
        paint_edit_frame(edit, std::nullopt, true);
        record.hot_control = position;
        record.hot_kind = kEditHotKind;
        record.hot_parent = parent;
    }
    const EditSkin* element = element_of(edit, &WindowSkinRecord::edits);
    // Dragging a selection past the edge scrolls the text without a scroll message from a bar, so
    // the overlays are brought up to date here.
    if (element && element->selecting) {
        refresh_unscrolled(edit);
        update_scroll_overlays(edit);
    }
}

LRESULT CALLBACK edit_handler(HWND edit, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t index = 0;
    EditSkin* element = element_of(edit, &WindowSkinRecord::edits, &index);
    // Without an element there is no skin state to work from, and the edit behaves as if it were
    // not skinned.
    if (!element) return pass_on(edit, message, wparam, lparam);
    switch (message) {
    case WM_DESTROY:
        delete_property_object(edit, kPropBrush);
        delete_property_object(edit, kPropBitmap);
        destroy_scroll_overlays(edit);
        break;
    case WM_MOVE:
        if (transparent_mode() && !is_rich_edit(edit)) invalidate(edit);
        place_scroll_overlays(edit);
        break;
    case WM_SETFOCUS:
        element->focused = true;
        break;
    case WM_KILLFOCUS:
        element->focused = false;
        // An edit inside a combo box gets only its frame redrawn, at once and without hover; a
        // free-standing one repaints whole, which brings its frame along through WM_PAINT.
        if (!class_is(::GetParent(edit), "ComboBox"))
            invalidate(edit);
        else
            paint_edit_frame(edit, std::nullopt, false);
        break;
    case WM_PAINT:
        // The message still goes on afterwards, since the edit's own procedure has to draw the
        // text and validate the update region.
        paint_edit_frame(edit);
        break;
    case WM_ERASEBKGND:
        if (transparent_mode() && wparam) {
            HDC dc = reinterpret_cast<HDC>(wparam);
            ::SetBkMode(dc, TRANSPARENT);
            // Returning 1 reports the background as erased and keeps the edit's own procedure from
            // filling over the skin.
            erase_edit_background(edit, dc, true);
            return 1;
        }
        break;
    case WM_SHOWWINDOW:
        // A parent's hide or show leaves the edit's own state alone.
        place_scroll_overlays(edit, lparam == 0 ? std::optional<bool>(wparam != 0) : std::nullopt);
        if (property_value(edit, kPropOwnWash) == 1) {
            HWND linked = reinterpret_cast<HWND>(property_value(edit, kPropLinkedWindow));
            // The linked window follows the edit's visibility without being activated. The test
            // against `edit` prevents endless recursion, and IsWindow drops a handle whose window
            // is gone.
            if (linked && linked != edit && ::IsWindow(linked)) ::ShowWindow(linked, wparam ? SW_SHOWNA : SW_HIDE);
        }
        break;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(edit);
        break;
    case WM_WINDOWPOSCHANGED:
        place_scroll_overlays(edit);
        break;
    case WM_NCPAINT: {
        // The system draws the scroll bars (and its own border, which the
        // frame then covers); the region belongs to the system.
        const LRESULT result = ::DefWindowProcW(edit, WM_NCPAINT, wparam, lparam);
        paint_edit_frame(edit);
        update_scroll_overlays(edit);
        // Not passed on, because the previous procedure would draw the system's border over the
        // finished frame.
        return result;
    }
    case WM_NCMOUSEMOVE: {
        track_mouse(edit, TME_LEAVE | TME_NONCLIENT);
        // Screen coordinates can be negative on a monitor left of or above the primary one; these
        // macros keep the sign, where LOWORD would turn -5 into 65531.
        POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
        paint_both_bars(edit, &point);
        break;
    }
    case WM_NCMOUSELEAVE:
        paint_both_bars(edit, nullptr);
        break;
    case WM_NCLBUTTONDOWN:
        // Done before passing on, since the default handling of a press on a scroll bar runs its
        // own loop until the button is released.
        update_scroll_overlays(edit);
        break;
    case WM_MOUSEWHEEL:
    case WM_SETTEXT: {
        // The edit handles the message first, so that the overlays show the new position and not
        // the old one.
        const LRESULT result = pass_on(edit, message, wparam, lparam);
        update_scroll_overlays(edit);
        return result;
    }
    case WM_KEYDOWN: {
        refresh_unscrolled(edit);
        const LRESULT result = pass_on(edit, message, wparam, lparam);
        update_scroll_overlays(edit);
        return result;
    }
    case WM_HSCROLL:
    case WM_VSCROLL: {
        const LRESULT result = pass_on(edit, message, wparam, lparam);
        if (transparent_mode() && !is_rich_edit(edit)) invalidate(edit);
        if (message == WM_VSCROLL)
            paint_vertical_bar(edit);
        else
            paint_horizontal_bar(edit);
        return result;
    }
    case WM_MOUSEMOVE:
        on_mouse_move(edit, index);
        break;
    case WM_LBUTTONDOWN:
        element->selecting = true;
        refresh_unscrolled(edit);
        break;
    case WM_LBUTTONUP:
        element->selecting = false;
        break;
    case WM_MOUSELEAVE:
        record_at(index).hot_control = 0;
        paint_edit_frame(edit, std::nullopt, false);
        break;
    default:
        // Edit messages that scroll or change the text move the bars.
        if (message >= EM_GETSEL && message <= EM_GETIMESTATUS) {
            const ScrollState before = scroll_state(edit);
            const LRESULT result = pass_on(edit, message, wparam, lparam);
            repaint_scrolled_overlays(edit, before);
            return result;
        }
        break;
    }
    return pass_on(edit, message, wparam, lparam);
}

}  // namespace

void skin_edits(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons) return;
    // Rich edits take the same skin; their own rules are in the procedure.
    for (const char* class_name : {"Edit", kRichEditClasses[0], kRichEditClasses[1]})
        for (HWND edit : children.of_class(class_name)) skin_edit(index, edit);
}

bool skin_edit(std::size_t index, HWND edit) {
    if (!::IsWindow(edit)) return false;
    EditSkin element;
    element.hwnd = edit;
    // Fails for an edit already in the list, so a second call neither resets its text colours nor
    // attaches overlays again.
    if (!add_element<edit_handler, EditSkin, &WindowSkinRecord::edits>(index, std::move(element)))
        return false;
    set_property(edit, kPropTextColour, 0);
    set_property(edit, kPropDisabledTextColour, INT_PTR(kDisabledTextColour));
    const LONG_PTR style = ::GetWindowLongPtrW(edit, GWL_STYLE);
    attach_scroll_overlays(edit, (style & WS_VSCROLL) != 0, (style & WS_HSCROLL) != 0);
    return true;
}

// An empty `focused` or `hot` keeps the stored state: a mouse move passes only `hot`, so it cannot
// disturb the focus.
void paint_edit_frame(HWND edit, std::optional<bool> focused, std::optional<bool> hot) {
    const PaintScope scope;
    EditSkin* element = element_of(edit, &WindowSkinRecord::edits);
    if (!element) return;
    if (focused) element->focused = *focused;
    if (hot) element->hot = *hot;
    // Copied here, and the element looked up again after composing, because a pointer into the
    // `edits` vector goes stale once an element is added or removed.
    const bool is_focused = element->focused, is_hot = element->hot;
    RECT outer;
    ::GetWindowRect(edit, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    if (w <= 0 || h <= 0) return;
    const RECT client = client_area_in_window(edit);
    const bool washed = transparent_mode();
    const Wash wash = washed ? wash_of(edit) : Wash{};
    const COLORREF accent = engine().theme.accent_colour;
    const int kind = border_kind(edit);
    win::BitmapDC image = compose_background(edit, RECT{0, 0, w, h});
    if (!image) return;
    PaintInputs inputs;
    // Every value the drawing below depends on must be listed here; one left out would let the
    // memo replay an outdated frame.
    inputs.add(w).add(h).add(client).add(washed).add(wash.colour).add(wash.alpha).add(accent).add(kind).add(is_hot)
        .add(is_focused);
    EditSkin* again = element_of(edit, &WindowSkinRecord::edits);
    if (!again || !again->memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        // Only the ring around the client area is the skin's.
        graphics.set_clip_rect_i(0, 0, w, h);
        // Exclusive-or removes the client area because it lies wholly inside the first rectangle.
        // For a 200 by 24 window with client area (2,2) to (198,22), a ring two pixels wide
        // remains.
        graphics.set_clip_rect_i(client.left, client.top, client.right - client.left, client.bottom - client.top,
                                 Gdiplus::CombineModeXor);
        if (washed) {
            gfx::SolidBrush fill;
            if (fill.create(to_argb(wash.colour, wash.alpha))) graphics.fill_rectangle_i(fill, 0, 0, w, h);
        } else {
            graphics.clear(to_argb(0xFFFFFF, 255));
        }
        // GDI+ draws a rectangle's far edges at x + width and y + height. With w = 200 the outer
        // outline of width 199 covers columns 0 to 199, and the inner one, from 1 with width 197,
        // ends at 198.
        auto outline = [&](std::uint32_t argb, int x, int y, int rw, int rh) {
            gfx::Pen pen;
            if (pen.create(argb, 1.0f)) graphics.draw_rectangle_i(pen, x, y, rw, rh);
        };
        // Hover shows only on controls with an extended edge and takes the place of the focus
        // outline; with WS_BORDER, focus alone decides the colour.
        if (is_hot && kind == 2) {
            outline(to_argb(0xFFFFFF, 60), 0, 0, w - 1, h - 1);
            outline(to_argb(accent, 90), 0, 0, w - 1, h - 1);
            outline(to_argb(accent, 180), 1, 1, w - 3, h - 3);
        } else if (kind != 0) {
            outline(is_focused ? to_argb(accent, 180) : to_argb(0, 80), 0, 0, w - 1, h - 1);
        }
        // GDI+ must let go of the DC before the bitmap is read through GDI, by the memo or by the
        // copy to the window.
        graphics.delete_();
        if (again) again->memo.keep(image);
    }
    show_frame(edit, image);
}

void erase_edit_background(HWND window, HDC dc, bool into_dc, std::optional<int> alpha) {
    const PaintScope scope;
    const RECT client = client_area_in_window(window);
    const int w = client.right - client.left, h = client.bottom - client.top;
    if (w <= 0 || h <= 0) return;
    win::BitmapDC image = compose_background(window, client);
    if (!image) return;
    // A missing `alpha` becomes -1, which makes wash_of fall back to the engine's opacity.
    const Wash wash = wash_of(window, alpha.value_or(-1));
    PaintInputs inputs;
    inputs.add(w).add(h).add(wash.colour).add(wash.alpha);
    EditSkin* element = element_of(window, &WindowSkinRecord::edits);
    // A window outside the `edits` list has no memo and is simply drawn afresh each time.
    if (!element || !element->erase_memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        gfx::SolidBrush fill;
        if (graphics.from_dc(image.get()) && fill.create(to_argb(wash.colour, wash.alpha)))
            graphics.fill_rectangle_i(fill, 0, 0, w, h);
        graphics.delete_();
        if (element) element->erase_memo.keep(image);
    }
    // The image holds just the client area. With `into_dc` the target is a client DC and the copy
    // lands at its origin; otherwise the DC spans the whole window and the client offset is added.
    // With `into_dc` and no DC nothing is copied.
    if (into_dc) {
        if (dc) ::BitBlt(dc, 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
        return;
    }
    if (dc) {
        ::BitBlt(dc, client.left, client.top, w, h, image.get(), 0, 0, SRCCOPY);
        return;
    }
    win::WholeWindowDC screen(window);
    if (screen) ::BitBlt(screen.get(), client.left, client.top, w, h, image.get(), 0, 0, SRCCOPY);
}

}  // namespace skin
