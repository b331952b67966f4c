/*
 * Answers the messages children send to their parent: it picks text colours and background brushes
 * for them, repaints them after edits, scrolls and selections, and frees their brushes. Each brush
 * is stored as a property on the child itself, and that property owns it. A colour request fills
 * it, later requests may reuse it, and the destroy notice or a release by the parent empties it.
 * Commands and notifications draw little themselves; they invalidate the control, repaint its
 * simulated scroll bars or flag a tab control for a later repaint.
 */
#include "skin/controls/child_messages.h"

#include "skin/background.h"
#include "skin/controls/control_common.h"
#include "skin/controls/scroll_overlays.h"

#include <commctrl.h>

#include <algorithm>

namespace skin {

namespace {

// Notification codes as the children send them.
const UINT kEditUpdate = 0x400;           // EN_UPDATE
const UINT kEditChange = 0x300;           // EN_CHANGE
const UINT kEditHorizontalScroll = 0x601;  // EN_HSCROLL
const UINT kEditVerticalScroll = 0x602;    // EN_VSCROLL
// A tree view tells in the form its parent asks for (WM_NOTIFYFORMAT):
// ANSI or Unicode.
const int kTreeExpanding = -405;           // TVN_ITEMEXPANDINGA
const int kTreeExpanded = -406;            // TVN_ITEMEXPANDEDA
const int kTreeExpandingWide = -454;       // TVN_ITEMEXPANDINGW
const int kTreeExpandedWide = -455;        // TVN_ITEMEXPANDEDW
const int kTabSelectionChanging = -552;    // TCN_SELCHANGING
const int kUpDownDelta = -722;             // UDN_DELTAPOS

void delete_property_object(HWND window, const char* key) {
    if (HANDLE old = take_property(window, key)) ::DeleteObject(static_cast<HGDIOBJ>(old));
}

// A disabled control takes its colour from a separate property, so enabling or disabling it shows
// at the next colour request.
void text_colour_by_state(HWND control, HDC dc) {
    const char* key = ::IsWindowEnabled(control) ? kPropTextColour : kPropDisabledTextColour;
    ::SetTextColor(dc, static_cast<COLORREF>(property_value(control, key)));
}

// Statics and edits may carry an object of an older brush in "Kj_wtjb".
HBRUSH fresh_brush(HWND control) {
    delete_property_object(control, kPropBitmap);
    return control_background_brush(control);
}

void mark_tab_control(HWND tab_control) {
    if (ContainerSkin* tab = element_of(tab_control, &WindowSkinRecord::tabs)) tab->repaint_needed = true;
}

}  // namespace

// Replaces the control's brush: the old one is deleted first, so a control holds at most one.
// Without a bitmap or brush the result is null and the property stays empty, so a later request
// tries again.
HBRUSH control_background_brush(HWND control) {
    delete_property_object(control, kPropBrush);
    // The pattern brush keeps its own copy: the bitmap goes here.
    win::unique_hbitmap bitmap = background_bitmap(control);
    if (!bitmap) return nullptr;
    HBRUSH brush = ::CreatePatternBrush(bitmap.get());
    if (brush) write_property(control, kPropBrush, reinterpret_cast<INT_PTR>(brush));
    return brush;
}

// Returns the brush as the message result, or -1 when the request is not answered here. Text
// colour and transparent mode are set on the caller's DC at each answered request, even when the
// brush is reused.
LRESULT on_control_colour(UINT message, WPARAM wparam, LPARAM lparam) {
    const PaintScope scope;
    EngineState& state = engine();
    HWND control = reinterpret_cast<HWND>(lparam);
    HDC dc = reinterpret_cast<HDC>(wparam);
    if (!::IsWindow(control) || !dc) return -1;
    const bool both = state.skin_push_buttons && state.control_alpha_set;
    switch (message) {
    case WM_CTLCOLOREDIT: {
        if (!both || class_is(::GetParent(control), "ComboBox")) return -1;
        text_colour_by_state(control, dc);
        ::SetBkMode(dc, TRANSPARENT);
        // An edit keeps its brush until the property is emptied, so a changed background shows
        // only after a release. Statics below build a new one at each request.
        if (const INT_PTR existing = read_property(control, kPropBrush)) return LRESULT(existing);
        return reinterpret_cast<LRESULT>(fresh_brush(control));
    }
    case WM_CTLCOLORLISTBOX: {
        // Unlike the other cases, each list kind depends on just one of the two settings.
        const bool list_box = class_is(control, "ListBox") && state.skin_push_buttons;
        const bool combo_list = class_is(control, "ComboLBox") && state.control_alpha_set;
        if (!list_box && !combo_list) return -1;
        ::SetTextColor(dc, static_cast<COLORREF>(property_value(control, kPropTextColour)));
        ::SetBkMode(dc, TRANSPARENT);
        if (const INT_PTR existing = read_property(control, kPropBrush)) return LRESULT(existing);
        if (combo_list && ::GetParent(control) == ::GetDesktopWindow()) {
            // A dropped-down list: translucent, with the engine's colour key.
            ::SetWindowLongPtrW(control, GWL_EXSTYLE, ::GetWindowLongPtrW(control, GWL_EXSTYLE) | WS_EX_LAYERED);
            ::SetLayeredWindowAttributes(control, RGB(255, 0, 255), 220, LWA_COLORKEY | LWA_ALPHA);
            // A list comes here again whenever its brush property is empty; the search keeps it
            // from being entered twice.
            std::vector<HWND>& windows = state.brush_windows;
            if (std::find(windows.begin(), windows.end(), control) == windows.end()) windows.push_back(control);
        }
        return reinterpret_cast<LRESULT>(control_background_brush(control));
    }
    case WM_CTLCOLORBTN:
        if (!both) return -1;
        text_colour_by_state(control, dc);
        ::SetBkMode(dc, TRANSPARENT);
        // A stock brush: deleting it later, as every "Kj_dxjb" is, is harmless.
        // Set once: a button asks at every paint.
        if (const INT_PTR null_brush = reinterpret_cast<INT_PTR>(::GetStockObject(NULL_BRUSH)),
            current = read_property(control, kPropBrush);
            current != null_brush) {
            // An earlier pattern brush must go before its handle is overwritten, or nothing could
            // free it any more.
            if (current) delete_property_object(control, kPropBrush);
            write_property(control, kPropBrush, null_brush);
        }
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    case WM_CTLCOLORSTATIC:
        if (!both) return -1;
        text_colour_by_state(control, dc);
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(fresh_brush(control));
    default:
        return -1;
    }
}

// The notification code is the high word: wparam 0x03000005 is code 0x300, a text change, from
// control 5. Menu and accelerator commands carry no window in lparam and end at the window test.
void on_child_command(WPARAM wparam, LPARAM lparam) {
    const EngineState& state = engine();
    HWND control = reinterpret_cast<HWND>(lparam);
    if (!state.skin_push_buttons || !state.control_alpha_set || !::IsWindow(control)) return;
    const UINT code = HIWORD(wparam);
    if (is_rich_edit(control)) {
        // Only a rich edit the edit skinner gave simulated bars.
        const EditSkin* edit = element_of(control, &WindowSkinRecord::edits);
        if (code == kEditVerticalScroll && edit && edit->vertical_bar) paint_vertical_bar(control);
        if (code == kEditHorizontalScroll && edit && edit->horizontal_bar) paint_horizontal_bar(control);
    } else if (class_is(control, "Edit")) {
        if (code == kEditHorizontalScroll || code == kEditVerticalScroll || code == kEditUpdate) {
            ::InvalidateRect(control, nullptr, TRUE);
        } else if (code == kEditChange) {
            ::InvalidateRect(control, nullptr, TRUE);
            const EditSkin* edit = element_of(control, &WindowSkinRecord::edits);
            const LONG_PTR style = ::GetWindowLongPtrW(control, GWL_STYLE);
            // The style is read afresh, so a simulated bar is painted only while the edit still
            // has that scroll style.
            const bool vertical = edit && edit->vertical_bar && (style & WS_VSCROLL);
            const bool horizontal = edit && edit->horizontal_bar && (style & WS_HSCROLL);
            if (vertical) paint_vertical_bar(control);
            if (horizontal) paint_horizontal_bar(control);
        }
    } else if (class_is(control, "ListBox") || class_is(control, "ComboLBox")) {
        // The class must be settled before the code is read, since the numbers overlap: 3 is a
        // cancelled selection for a list box but a gained focus for a combo box.
        if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) ::InvalidateRect(control, nullptr, TRUE);
    } else if (class_is(control, "ComboBox")) {
        if (code == CBN_SELCHANGE || code == CBN_KILLFOCUS) ::InvalidateRect(control, nullptr, TRUE);
    }
}

void on_child_notify(LPARAM lparam) {
    NMHDR header;
    if (!copy_message_struct(lparam, header) || !::IsWindow(header.hwndFrom)) return;
    // The code field is unsigned, so -552 arrives as 4294966744; the cast makes it match the
    // negative constants.
    switch (static_cast<int>(header.code)) {
    case kTreeExpanding:
    case kTreeExpanded:
    case kTreeExpandingWide:
    case kTreeExpandedWide:
        ::InvalidateRect(header.hwndFrom, nullptr, TRUE);
        break;
    case kTabSelectionChanging:
        mark_tab_control(header.hwndFrom);
        break;
    case kUpDownDelta: {
        HWND parent = ::GetParent(header.hwndFrom);
        // The scroll arrows of a tab control are an up-down child of it, so the tab control to
        // flag is the sender's parent.
        if (class_is(header.hwndFrom, UPDOWN_CLASSA) && class_is(parent, WC_TABCONTROLA)) mark_tab_control(parent);
        break;
    }
    default:
        break;
    }
}

// The event must be tested first, because for mouse events lparam holds coordinates instead of a
// child handle. The notice comes while the child still exists, so its properties can still be
// read. It also climbs to further ancestors; the parent test leaves the work to the direct one.
void on_parent_notify(HWND parent, WPARAM wparam, LPARAM lparam) {
    if (LOWORD(wparam) != WM_DESTROY) return;
    HWND child = reinterpret_cast<HWND>(lparam);
    if (!::IsWindow(child) || ::GetParent(child) != parent) return;
    delete_property_object(child, kPropBrush);
    delete_property_object(child, kPropBitmap);
}

// Empties the brush property of direct children only, so their next colour request builds a brush
// from the current background.
void release_child_brushes(HWND parent) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        delete_property_object(child, kPropBrush);
}

}  // namespace skin
