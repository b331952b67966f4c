#include "skin/controls/child_messages.h"

#include "skin/background.h"
#include "skin/controls/control_common.h"

namespace skin {

namespace {

void text_colour_by_state(HWND control, HDC dc) {
    const char* key = ::IsWindowEnabled(control) ? kPropTextColour : kPropDisabledTextColour;
    ::SetTextColor(dc, static_cast<COLORREF>(reinterpret_cast<INT_PTR>(::GetPropA(control, key))));
}

}  // namespace

HBRUSH control_background_brush(HWND control) {
    if (HANDLE old = ::RemovePropA(control, kPropBrush)) ::DeleteObject(static_cast<HGDIOBJ>(old));
    win::unique_hbitmap bitmap = background_bitmap(control);
    if (!bitmap) return nullptr;
    HBRUSH brush = ::CreatePatternBrush(bitmap.get());
    if (brush) ::SetPropA(control, kPropBrush, brush);
    return brush;
}

// The colour answers that make skinned children look transparent; -1 when
// the message is left to the previous procedure.
LRESULT on_control_colour(UINT message, WPARAM wparam, LPARAM lparam) {
    const EngineState& state = engine();
    HWND control = reinterpret_cast<HWND>(lparam);
    HDC dc = reinterpret_cast<HDC>(wparam);
    if (!::IsWindow(control) || !dc) return -1;
    const bool both = state.skin_push_buttons && state.control_alpha_set;
    switch (message) {
    case WM_CTLCOLOREDIT: {
        if (!both || class_is(::GetParent(control), "ComboBox")) return -1;
        text_colour_by_state(control, dc);
        ::SetBkMode(dc, TRANSPARENT);
        if (HANDLE existing = ::GetPropA(control, kPropBrush)) return reinterpret_cast<LRESULT>(existing);
        return reinterpret_cast<LRESULT>(control_background_brush(control));
    }
    case WM_CTLCOLORLISTBOX: {
        const bool list_box = class_is(control, "ListBox") && state.skin_push_buttons;
        const bool combo_list = class_is(control, "ComboLBox") && state.control_alpha_set;
        if (!list_box && !combo_list) return -1;
        ::SetTextColor(dc, static_cast<COLORREF>(reinterpret_cast<INT_PTR>(::GetPropA(control, kPropTextColour))));
        ::SetBkMode(dc, TRANSPARENT);
        if (HANDLE existing = ::GetPropA(control, kPropBrush)) return reinterpret_cast<LRESULT>(existing);
        if (combo_list && ::GetParent(control) == ::GetDesktopWindow()) {
            ::SetWindowLongPtrA(control, GWL_EXSTYLE, ::GetWindowLongPtrA(control, GWL_EXSTYLE) | WS_EX_LAYERED);
            ::SetLayeredWindowAttributes(control, 0, 220, LWA_ALPHA);
            engine().brush_windows.push_back(control);
        }
        return reinterpret_cast<LRESULT>(control_background_brush(control));
    }
    case WM_CTLCOLORBTN:
        if (!both) return -1;
        text_colour_by_state(control, dc);
        ::SetBkMode(dc, TRANSPARENT);
        if (HANDLE old = ::RemovePropA(control, kPropBrush)) ::DeleteObject(static_cast<HGDIOBJ>(old));
        // A stock brush: the property is cleared again on removal, deleting it is harmless.
        return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
    case WM_CTLCOLORSTATIC:
        if (!both) return -1;
        text_colour_by_state(control, dc);
        ::SetBkMode(dc, TRANSPARENT);
        return reinterpret_cast<LRESULT>(control_background_brush(control));
    default:
        return -1;
    }
}

void on_child_command(WPARAM, LPARAM) {}

void on_child_notify(LPARAM) {}

}  // namespace skin
