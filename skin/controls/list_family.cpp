/*
 * Gives list-like child controls a skinned look by routing their messages through list_handler and
 * having them draw into a memory bitmap that already holds the washed skin. skin_list_family adds
 * a ListSkin element for a control, and that element carries the state the other functions share:
 * repaint_needed, hovering, hot and focused, and the hot scroll-bar part. Messages that change the
 * control set repaint_needed; on_paint then chooses between copying the old picture back from the
 * composite and a full redraw. Code that passes a message to the control looks its element up
 * again afterwards before using it, because the control's own handling can run other code in
 * between.
 */
#include "skin/controls/list_family.h"

#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/pen.h"
#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/frame_copy.h"
#include "skin/controls/key_fringe.h"
#include "skin/controls/scroll_geometry.h"
#include "skin/controls/scroll_overlays.h"
#include "skin/paint.h"

#include <commctrl.h>
#include <windowsx.h>

#include <cstdint>

namespace skin {

namespace {

// Stored in the record's hot_kind beside hot_control, so that a position is compared together with
// the family it belongs to.
const int kListHotKind = 4;
const LONG_PTR kOwnerDrawnList = 0x10 | 0x20;  // LBS_OWNERDRAWFIXED, LBS_OWNERDRAWVARIABLE
const LONG_PTR kUnskinnedListView = 0x10;

enum class ListKind { list_box, combo_list, list_view, tree_view, other };

// IP-address and date-time controls come out as other; on_paint tests for the date-time class
// separately.
ListKind kind_of(HWND control) {
    if (class_is(control, "ListBox")) return ListKind::list_box;
    if (class_is(control, "ComboLBox")) return ListKind::combo_list;
    if (class_is(control, WC_LISTVIEWA)) return ListKind::list_view;
    if (class_is(control, WC_TREEVIEWA)) return ListKind::tree_view;
    return ListKind::other;
}

// Declared early because the helpers below name the handler to say whose predecessor a message
// should go to.
LRESULT CALLBACK list_handler(HWND control, UINT message, WPARAM wparam, LPARAM lparam);

LRESULT pass_on(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    return win::call_previous(control, list_handler, message, wparam, lparam);
}

// Null when the control has no element, which callers must test. `index`, when given, receives the
// position of the record that holds it.
ListSkin* element_of_list(HWND control, std::size_t* index = nullptr) {
    return element_of(control, &WindowSkinRecord::scrolled_lists, index);
}

void delete_property_object(HWND window, const char* key) {
    if (HANDLE object = take_property(window, key)) ::DeleteObject(static_cast<HGDIOBJ>(object));
}

void paint_bars_cold(HWND control) {
    paint_vertical_bar(control);
    paint_horizontal_bar(control);
}

// Takes a hot scroll-bar part back, when there is one.
void cool_bars(HWND control) {
    ListSkin* element = element_of_list(control);
    if (!element || element->hot_part == ScrollPart::none) return;
    element->hot_part = ScrollPart::none;
    paint_bars_cold(control);
}

// False means no element was added, and the callers then leave the control's styles and colours
// alone. A new element starts with repaint_needed set, so its first WM_PAINT draws in full instead
// of copying from the composite.
bool add_list(std::size_t index, HWND control, bool with_bars) {
    ListSkin element;
    element.hwnd = control;
    element.repaint_needed = true;
    if (!add_element<list_handler, ListSkin, &WindowSkinRecord::scrolled_lists>(index, std::move(element)))
        return false;
    if (with_bars) attach_scroll_overlays(control, true, true);
    return true;
}

// A simple combo box's list lies inside the combo's frame: it loses its own.
void strip_border(HWND list) {
    const WindowStyles before = {static_cast<unsigned long>(::GetWindowLongPtrW(list, GWL_STYLE)),
                                 static_cast<unsigned long>(::GetWindowLongPtrW(list, GWL_EXSTYLE))};
    const WindowStyles after = without_border_styles(before);
    // Windows keeps the old frame size after a style change until SWP_FRAMECHANGED makes it
    // recalculate, so both styles are written first and the position call follows. An unchanged
    // list skips all three calls.
    if (after == before) return;
    ::SetWindowLongPtrW(list, GWL_STYLE, LONG_PTR(after.style));
    ::SetWindowLongPtrW(list, GWL_EXSTYLE, LONG_PTR(after.ex_style));
    ::SetWindowPos(list, nullptr, 0, 0, 0, 0,
                   SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Pixels of the default window colour take the list view's own colour.
void recolour(const win::BitmapDC& image, COLORREF colour) {
    const int w = image.width(), h = image.height();
    // The picture is laid over a bitmap filled with the new colour, with the system window colour
    // as the transparent one, and the result is copied back. Text drawn in exactly that window
    // colour changes with the background. If a bitmap or brush can't be made, the image stays as
    // it was.
    win::BitmapDC coloured = new_memory_dc(w, h);
    win::unique_hbrush brush(::CreateSolidBrush(colour));
    if (!coloured || !brush) return;
    const RECT all = {0, 0, w, h};
    ::FillRect(coloured.get(), &all, brush.get());
    ::TransparentBlt(coloured.get(), 0, 0, w, h, image.get(), 0, 0, w, h, ::GetSysColor(COLOR_WINDOW));
    ::BitBlt(image.get(), 0, 0, w, h, coloured.get(), 0, 0, SRCCOPY);
}

// Shows a finished client image, mirrors it and lets the control's
// children (a list view's header) repaint over it.
void show_client_image(HWND control, HDC paint_dc, const win::BitmapDC& image) {
    {
        // The inner block gives the screen DC back before the mirroring starts. Without a screen
        // DC just the visible copy is skipped; the composite still receives the image.
        ChildClippedDC screen(control, paint_dc);
        if (screen) ::BitBlt(screen.get(), 0, 0, image.width(), image.height(), image.get(), 0, 0, SRCCOPY);
    }
    mirror_to_composite(control, image.get(), false, false);
}

// GetObject fills a whole DIBSECTION only for a DIB section; for other bitmaps it returns a
// smaller size, and the answer here is null. The pointer belongs to the bitmap and is good only
// while `image` lives.
std::uint32_t* dib_pixels(const win::BitmapDC& image) {
    DIBSECTION section = {};
    if (::GetObjectW(image.bitmap(), sizeof section, &section) != int(sizeof section) ||
        section.dsBm.bmBitsPixel != 32)
        return nullptr;
    return static_cast<std::uint32_t*>(section.dsBm.bmBits);
}

// A COLORREF keeps red in its lowest byte, a 32-bit DIB pixel keeps blue there: pure red 0x0000FF
// becomes 0xFF0000.
std::uint32_t rgb_of(COLORREF colour) {
    return (std::uint32_t(GetRValue(colour)) << 16) | (std::uint32_t(GetGValue(colour)) << 8) | GetBValue(colour);
}

// Where a larger font's antialiased text mixed its edges with the key, the
// edges go over the washed skin at their coverage and leave the key behind.
void clear_key_fringes(HWND tree, const win::BitmapDC& drawn, const win::BitmapDC& image) {
    // One index runs through both pixel arrays below, so the sizes have to match.
    if (drawn.width() != image.width() || drawn.height() != image.height()) return;
    ::GdiFlush();
    // GDI may batch its drawing, so the flush has to come before the bits are read directly;
    // otherwise the tree's latest text could be absent from them.
    std::uint32_t* from = dib_pixels(drawn);
    std::uint32_t* onto = dib_pixels(image);
    if (!from || !onto) return;
    COLORREF ink = COLORREF(::SendMessageW(tree, TVM_GETTEXTCOLOR, 0, 0));
    if (ink & 0xFF000000) ink = ::GetSysColor(COLOR_WINDOWTEXT);  // -1: the default
    const std::uint32_t text = rgb_of(ink), key = rgb_of(kColourKey);
    const std::size_t count = std::size_t(drawn.width()) * std::size_t(drawn.height());
    for (std::size_t i = 0; i < count; ++i) {
        // The top byte is masked off for comparing, since GDI gives it no dependable value, and is
        // kept when a pixel is written back.
        const std::uint32_t pixel = from[i] & 0xFFFFFF;
        if (pixel == key) continue;
        // With a white key and black text, for example, 0x9B9B9B reads as coverage 100. Over a
        // background of 0xC8C8C8 that gives (0 * 100 + 200 * 155 + 127) / 255 = 122, so the pixel
        // written is 0x7A7A7A.
        if (const int coverage = key_fringe_coverage(pixel, key, text)) {
            onto[i] = (onto[i] & 0xFF000000) | over(text, coverage, onto[i] & 0xFFFFFF);
            // The source pixel becomes key so that the TransparentBlt in paint_tree skips it. Left
            // as it was, the mixed colour would be copied over the corrected one.
            from[i] = (from[i] & 0xFF000000) | key;
        }
    }
}

// The tree draws on its colour key; only its lines, glyphs and text go
// over the washed skin.
LRESULT paint_tree(HWND tree, WPARAM wparam, LPARAM lparam) {
    const RECT client = client_area_in_window(tree);
    // Two bitmaps of the same client area: the tree draws on the first, which it fills with the
    // key set in skin_list_family, and the second holds the washed skin that ends up on screen.
    win::BitmapDC drawn = compose_background(tree, client);
    win::BitmapDC image = list_background_dc(tree);
    // The fallback comes before PaintDC is opened. Opening it validates the window, and the tree's
    // own WM_PAINT would then find nothing left to draw.
    if (!drawn || !image) return pass_on(tree, WM_PAINT, wparam, lparam);
    {
        win::PaintDC paint(tree);
        // The common controls draw into a DC passed in WM_PAINT's wparam, which is how the tree's
        // output lands in the bitmap.
        pass_on(tree, WM_PAINT, reinterpret_cast<WPARAM>(drawn.get()), 0);
        clear_key_fringes(tree, drawn, image);
        ::TransparentBlt(image.get(), 0, 0, image.width(), image.height(), drawn.get(), 0, 0, drawn.width(),
                         drawn.height(), kColourKey);
        show_client_image(tree, paint.get(), image);
    }
    // Cleared after the image has been shown and mirrored, so the composite now holds a picture
    // that later paints may copy.
    if (ListSkin* element = element_of_list(tree)) element->repaint_needed = false;
    return ::DefWindowProcW(tree, WM_PAINT, 0, 0);
}

// The frame is painted first whichever path the client area takes. The paths that pass the message
// on or return early for refresh_lists leave repaint_needed set, so that a later paint doesn't
// copy an outdated composite.
LRESULT on_paint(HWND control, std::size_t index, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope;
    paint_list_frame(control);
    ListSkin* element = element_of_list(control);
    if (!element) return pass_on(control, WM_PAINT, wparam, lparam);
    const WindowSkinRecord& record = record_at(index);
    // While the window is dragged the list repaints from the composite.
    if (!record.moving || element->hovering) element->repaint_needed = true;
    // Gets in here only while record.moving is set, the pointer isn't hovering and nothing has
    // marked the element since its last full paint.
    if (!element->repaint_needed) {
        {
            // PaintDC validates the window as well as giving the DC to copy into; without it
            // Windows would keep sending WM_PAINT.
            win::PaintDC paint(control);
            restore_from_composite(control, false, true, paint.get());
        }
        return ::DefWindowProcW(control, WM_PAINT, 0, 0);
    }
    const ListKind kind = kind_of(control);
    const bool transparent = transparent_mode();
    if (transparent && kind == ListKind::tree_view) return paint_tree(control, wparam, lparam);
    const bool draws_over_skin = kind == ListKind::list_view || kind == ListKind::list_box ||
                                 kind == ListKind::combo_list || class_is(control, DATETIMEPICK_CLASSA);
    // Without transparency, or for a control such as the IP-address one, the control paints itself
    // in the ordinary way inside the skin's frame.
    if (!transparent || !draws_over_skin) return pass_on(control, WM_PAINT, wparam, lparam);
    // The paint is swallowed: opening and closing PaintDC validates the window so the message
    // doesn't come straight back.
    if (kind == ListKind::list_view && record.refresh_lists) {
        // The window's next full paint refreshes it.
        { win::PaintDC paint(control); }
        return ::DefWindowProcW(control, WM_PAINT, 0, 0);
    }
    win::BitmapDC image = list_background_dc(control);
    // As in paint_tree, this fallback must come before PaintDC validates the window.
    if (!image) return pass_on(control, WM_PAINT, wparam, lparam);
    {
        win::PaintDC paint(control);
        pass_on(control, WM_PAINT, reinterpret_cast<WPARAM>(image.get()), 0);
        // The recolouring has to follow the control's drawing, because it replaces the background
        // colour the list view has just put into the image.
        if (kind == ListKind::list_view)
            if (const ListSkin* drawn = element_of_list(control); drawn && drawn->recolour)
                recolour(image, drawn->recolour);
        show_client_image(control, paint.get(), image);
        image.reset();
        // Direct children are invalidated with erasing, so a header draws itself again after the
        // list's picture has been put up.
        for (HWND child = ::GetWindow(control, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::IsWindowVisible(child)) ::InvalidateRect(child, nullptr, TRUE);
        if (ListSkin* drawn = element_of_list(control)) drawn->repaint_needed = false;
    }
    return ::DefWindowProcW(control, WM_PAINT, 0, 0);
}

// -1: the message goes on.
LRESULT on_erase(HWND control, HDC dc) {
    // An answer of 1 tells the control its background is erased, which keeps a plain fill from
    // covering the skin. The -1 lets list_handler hand the message to the control.
    if (!transparent_mode() || !dc) return -1;
    const ListKind kind = kind_of(control);
    const bool owner_drawn = kind == ListKind::list_box && (::GetWindowLongPtrW(control, GWL_STYLE) & kOwnerDrawnList);
    if (kind == ListKind::tree_view || kind == ListKind::list_view || owner_drawn) {
        ::SetBkMode(dc, TRANSPARENT);
        return 1;
    }
    // Owner-drawn list boxes have been answered above, so the text colour from the property
    // reaches just the lists that draw their own items.
    if (kind == ListKind::list_box || kind == ListKind::combo_list) {
        ::SetBkMode(dc, TRANSPARENT);
        ::SetTextColor(dc, COLORREF(property_value(control, kPropTextColour)));
        return 1;
    }
    return -1;
}

void on_mouse_move(HWND control, std::size_t index) {
    ListSkin* element = element_of_list(control);
    if (!element) return;
    // A tracking request lapses once it has fired, so it is renewed on moves until hovering is
    // set. A hover is asked for only with list_option on; without it these requests don't lead to
    // WM_MOUSEHOVER.
    if (!element->hovering) track_mouse(control, TME_LEAVE | (engine().list_option ? TME_HOVER : 0));
    WindowSkinRecord& record = record_at(index);
    const int position = int(property_value(control, kPropIndex));
    record.pointer_control = position;
    // The frame is painted hot on the first move over the control; later moves find the same
    // position and kind and skip it. Positions start at 1, as 0 in hot_control means that nothing
    // is hot. Comparing the kind too keeps position 2 of another family from passing for position
    // 2 here.
    if (position >= 1 && (record.hot_control != position || record.hot_kind != kListHotKind)) {
        paint_list_frame(control, true);
        record.hot_control = position;
        record.hot_kind = kListHotKind;
        record.hot_parent = ::GetParent(control);
    }
    cool_bars(control);
}

void on_nc_mouse_move(HWND control, WPARAM hit, LPARAM lparam) {
    // Leave tracking for the non-client area is a separate request and ends in WM_NCMOUSELEAVE,
    // where the hot bar part is taken back.
    track_mouse(control, TME_LEAVE | TME_NONCLIENT);
    // The screen coordinates are signed: on a monitor left of the primary one x is negative, which
    // LOWORD would turn into a large positive number.
    const POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
    ListSkin* element = element_of_list(control);
    if (!element) return;
    if (hit == HTVSCROLL || hit == HTHSCROLL) {
        const bool vertical = hit == HTVSCROLL;
        // Stored as well as painted, so that the scroll messages can draw the same part hot again
        // after the bar has moved.
        element->hot_part = hit_scroll_part(control, point, vertical);
        if (vertical)
            paint_vertical_bar(control, element->hot_part);
        else
            paint_horizontal_bar(control, element->hot_part);
        return;
    }
    cool_bars(control);
}

// Cases that break pass the message on at the end, after the skin's work. Cases that must paint
// once the control has acted call pass_on themselves and return its result.
LRESULT CALLBACK list_handler(HWND control, UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope(paints_on(message));
    std::size_t index = 0;
    ListSkin* element = element_of_list(control, &index);
    if (!element) return pass_on(control, message, wparam, lparam);
    switch (message) {
    // The brush, the bitmap and the overlays are released while the window still exists, then the
    // control gets the message for its own clean-up.
    case WM_DESTROY:
        delete_property_object(control, kPropBrush);
        delete_property_object(control, kPropBitmap);
        destroy_scroll_overlays(control);
        break;
    case WM_MOVE:
        // The picture contains the skin behind the control, so it no longer fits once the control
        // has moved.
        if (transparent_mode()) ::InvalidateRect(control, nullptr, TRUE);
        break;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        // Stored before the frame is painted, because paint_list_frame without arguments draws the
        // element's own state.
        element->focused = message == WM_SETFOCUS;
        paint_list_frame(control);
        break;
    case WM_PAINT:
        return on_paint(control, index, wparam, lparam);
    case WM_ERASEBKGND: {
        const LRESULT erased = on_erase(control, reinterpret_cast<HDC>(wparam));
        if (erased != -1) return erased;
        break;
    }
    case WM_SHOWWINDOW:
        // A parent's hide or show leaves the control's own state alone.
        place_scroll_overlays(control, lparam == 0 ? std::optional<bool>(wparam != 0) : std::nullopt);
        break;
    case WM_WINDOWPOSCHANGING:
        mark_parent_moved(control);
        break;
    case WM_WINDOWPOSCHANGED:
        place_scroll_overlays(control);
        element->repaint_needed = true;
        break;
    case WM_SETTEXT:
        element->repaint_needed = true;
        break;
    case WM_NCPAINT: {
        // A scroll bar no overlay covers (a simple combo box's list has
        // none) is the system's to draw; the frame goes on top.
        const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
        // The control's own non-client painting runs just for such a bar. Otherwise the message
        // ends here, and the system's border isn't drawn.
        if (((style & WS_VSCROLL) && !element->vertical_bar) || ((style & WS_HSCROLL) && !element->horizontal_bar))
            win::call_previous(control, list_handler, message, wparam, lparam);
        if (ListSkin* after = element_of(control, &WindowSkinRecord::scrolled_lists)) {
            paint_list_frame(control);
            if (after->vertical_bar || after->horizontal_bar) update_scroll_overlays(control);
        }
        return 0;
    }
    case WM_NCMOUSEMOVE:
        on_nc_mouse_move(control, wparam, lparam);
        break;
    case WM_NCLBUTTONDOWN:
        // The pressed part is painted before the message goes on, because the default handling of
        // a scroll-bar press runs its own loop until the button is released.
        if (wparam == HTVSCROLL || wparam == HTHSCROLL) {
            const POINT point = {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
            const bool vertical = wparam == HTVSCROLL;
            const ScrollPart part = hit_scroll_part(control, point, vertical);
            if (vertical)
                paint_vertical_bar(control, part);
            else
                paint_horizontal_bar(control, part);
        }
        break;
    case WM_KEYDOWN: {
        element->repaint_needed = true;
        // The four arrow keys have consecutive codes, left, up, right and down, so a range test
        // covers them. key_scrolling then holds until a key is released.
        const bool arrow = wparam >= VK_LEFT && wparam <= VK_DOWN;
        if (arrow) element->key_scrolling = true;
        const LRESULT result = pass_on(control, message, wparam, lparam);
        // Any key may have scrolled the list.
        paint_bars_cold(control);
        return result;
    }
    case WM_KEYUP:
        element->repaint_needed = true;
        element->key_scrolling = false;
        break;
    case WM_HSCROLL:
    case WM_VSCROLL:
    case WM_MOUSEWHEEL: {
        element->repaint_needed = true;
        // Copied beforehand because the element isn't looked up again after the control has
        // handled the message.
        const ScrollPart hot_part = element->hot_part;
        // Scrolling shifts pixels already on screen, and the skin drawn into them would travel
        // with the items; invalidating the whole client area has it drawn in place.
        if (transparent_mode()) ::InvalidateRect(control, nullptr, TRUE);
        const LRESULT result = pass_on(control, message, wparam, lparam);
        // WM_VSCROLL repaints the vertical bar and WM_HSCROLL the horizontal one, with the hot
        // part kept. The wheel may move either, so both are painted, with no hot part.
        if (message != WM_HSCROLL) paint_vertical_bar(control, message == WM_VSCROLL ? hot_part : ScrollPart::none);
        if (message != WM_VSCROLL) paint_horizontal_bar(control, message == WM_HSCROLL ? hot_part : ScrollPart::none);
        return result;
    }
    case WM_MOUSEMOVE:
        on_mouse_move(control, index);
        break;
    case WM_MOUSEHOVER:
        element->hovering = true;
        break;
    case WM_NCMOUSELEAVE:
        cool_bars(control);
        break;
    case WM_MOUSELEAVE:
        element->hovering = false;
        // Clearing hot_control makes the next move over the control count as a new entry and paint
        // the frame hot again.
        record_at(index).hot_control = 0;
        paint_list_frame(control, false);
        cool_bars(control);
        break;
    default:
        // The control's own messages (a new top index, items added or
        // removed, a selection made visible) may move its scroll bars.
        if ((message >= LB_ADDSTRING && message <= LB_MSGMAX) || (message >= LVM_FIRST && message < LVM_FIRST + 0x200)) {
            // The second range runs from 0x1000 to 0x11FF and so takes in the tree view's
            // messages, which begin at 0x1100. The scroll state is read before the control acts,
            // so that repaint_scrolled_overlays can compare it with the state afterwards.
            const ScrollState before = scroll_state(control);
            const LRESULT result = pass_on(control, message, wparam, lparam);
            if (ListSkin* after = element_of_list(control)) after->repaint_needed = true;
            repaint_scrolled_overlays(control, before);
            return result;
        }
        break;
    }
    return pass_on(control, message, wparam, lparam);
}

}  // namespace

void skin_list_family(std::size_t index, const ChildWindows& children) {
    if (!engine().skin_push_buttons || !engine().registry.valid_index(index)) return;
    const bool transparent = transparent_mode();
    for (HWND list : children.of_class("ListBox")) add_list(index, list, true);
    for (HWND combo : children.of_class("ComboBox"))
        for (HWND list : ChildWindows(combo).of_class("ComboLBox")) {
            if (::GetWindowLongPtrW(list, GWL_STYLE) & LBS_OWNERDRAWFIXED) continue;
            if (add_list(index, list, false)) strip_border(list);
        }
    for (HWND view : children.of_class(WC_LISTVIEWA)) {
        if (::GetWindowLongPtrW(view, GWL_STYLE) & kUnskinnedListView) continue;
        // Without a text background colour the item text lets the skin in the image show through.
        if (add_list(index, view, true) && transparent) ::SendMessageW(view, LVM_SETTEXTBKCOLOR, 0, LPARAM(CLR_NONE));
    }
    // paint_tree depends on this colour: whatever the tree leaves in the key becomes skin.
    for (HWND tree : children.of_class(WC_TREEVIEWA))
        if (add_list(index, tree, true) && transparent) ::SendMessageW(tree, TVM_SETBKCOLOR, 0, LPARAM(kColourKey));
    // These two classes are added without scroll overlays.
    for (HWND address : children.of_class(WC_IPADDRESSA)) add_list(index, address, false);
    for (HWND picker : children.of_class(DATETIMEPICK_CLASSA)) add_list(index, picker, false);
}

win::BitmapDC list_background_dc(HWND control) {
    const PaintScope scope;
    const RECT client = client_area_in_window(control);
    const int w = client.right - client.left, h = client.bottom - client.top;
    // A control without a client area gives an empty image, which the painters test for before
    // they open PaintDC.
    if (w <= 0 || h <= 0) return win::BitmapDC();
    win::BitmapDC image = compose_background(control, client);
    if (!image) return image;
    const Wash wash = wash_of(control);
    PaintInputs inputs;
    // These are the values the wash is drawn from. A new one that affects the drawing has to be
    // added here too, or a picture kept for other values could be replayed.
    inputs.add(w).add(h).add(wash.colour).add(wash.alpha);
    ListSkin* element = element_of_list(control);
    if (!element || !element->background_memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        gfx::SolidBrush fill;
        if (graphics.from_dc(image.get()) && fill.create(to_argb(wash.colour, wash.alpha)))
            graphics.fill_rectangle_i(fill, 0, 0, w, h);
        // Graphics is ended before the image is kept, so that its drawing has reached the bitmap.
        // The same order holds in paint_list_frame.
        graphics.delete_();
        if (element) element->background_memo.keep(image);
    }
    return image;
}

void paint_list_frame(HWND control, std::optional<bool> hot, std::optional<bool> focused) {
    const PaintScope scope;
    ListSkin* element = element_of_list(control);
    if (!element) return;
    // The states are stored before the early returns below, so they stay current even for a
    // control whose frame isn't drawn.
    if (hot) element->hot = *hot;
    if (focused) element->focused = *focused;
    const bool is_hot = element->hot, is_focused = element->focused;
    // Nothing of the frame is drawn for a combo box's list or a borderless control.
    if (kind_of(control) == ListKind::combo_list || border_kind(control) == 0) return;
    RECT outer;
    ::GetWindowRect(control, &outer);
    const int w = outer.right - outer.left, h = outer.bottom - outer.top;
    if (w <= 0 || h <= 0) return;
    const RECT client = client_area_in_window(control);
    win::BitmapDC image = compose_background(control, RECT{0, 0, w, h});
    if (!image) return;
    const bool washed = transparent_mode();
    const int alpha = engine().control_alpha, list_option = engine().list_option;
    const COLORREF accent = engine().theme.accent_colour;
    PaintInputs inputs;
    inputs.add(w).add(h).add(client).add(washed).add(alpha).add(accent).add(is_hot).add(list_option).add(is_focused);
    // Looked up again after the background was composed; the states were copied above for the same
    // reason. Without an element the frame is still drawn, but not kept.
    ListSkin* again = element_of_list(control);
    if (!again || !again->memo.replay(image, std::move(inputs))) {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        graphics.set_clip_rect_i(0, 0, w, h);
        // The client area lies inside the window, so XOR takes it out and leaves the ring. In a
        // 100 x 60 window with a client area of 96 x 56 at 2, 2, that is a border two pixels wide.
        graphics.set_clip_rect_i(client.left, client.top, client.right - client.left, client.bottom - client.top,
                                 Gdiplus::CombineModeXor);
        if (washed) {
            gfx::SolidBrush fill;
            if (fill.create(to_argb(0xFFFFFF, alpha))) graphics.fill_rectangle_i(fill, 0, 0, w, h);
        } else {
            graphics.clear(to_argb(0xFFFFFF, 255));
        }
        // The clip is lifted before the outline, since the two-pixel pen could otherwise be cut
        // where the border is just one pixel wide.
        graphics.reset_clip();
        gfx::Pen pen;
        // Hot wins over focused, but only with list_option on; without it a hot control gets the
        // one-pixel line. The wide pen is centred on its rectangle, so it starts at 1 and is w - 2
        // across to stay inside the window.
        if (is_hot && list_option) {
            if (pen.create(to_argb(accent, 200), 2.0f)) graphics.draw_rectangle_i(pen, 1, 1, w - 2, h - 2);
        } else if (pen.create(is_focused ? to_argb(accent, 200) : to_argb(0, 90), 1.0f)) {
            graphics.draw_rectangle_i(pen, 0, 0, w - 1, h - 1);
        }
        graphics.delete_();
        if (again) again->memo.keep(image);
    }
    show_frame(control, image);
}

}  // namespace skin
