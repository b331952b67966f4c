// What every control skinner shares: finding a control's element again,
// the installer protocol, fonts, washes, borders and the hover fields.
#pragma once

#include "base/window_subclass.h"
#include "skin/controls/child_windows.h"
#include "skin/engine.h"

#include <windows.h>

#include <cstddef>
#include <vector>

namespace skin {

bool class_is(HWND window, const char* name);
// A rich edit 2.0 in either of its forms, "RichEdit20A" or "RichEdit20W":
// one control, made by an ANSI or a Unicode caller.
inline const char* const kRichEditClasses[] = {"RichEdit20A", "RichEdit20W"};
bool is_rich_edit(HWND window);
// Transparent mode: controls draw over the skin with the engine's opacity.
inline bool transparent_mode() { return engine().control_alpha_set; }
INT_PTR property_value(HWND window, const char* key);
void set_property(HWND window, const char* key, INT_PTR value);

// The font the window draws with, as the skinners pass it to GDI+: "宋体"
// 12 when the window has none.
FontInfo read_font_info(HWND window);

// The wash laid over the skin behind a control: its "Zqk_" override, else
// "Kj_bjys" at "Kj_bjystmd", else white at `fallback_alpha` (the engine's
// control opacity when not given).
struct Wash {
    COLORREF colour = 0xFFFFFF;
    int alpha = 0;
};
Wash wash_of(HWND control, int fallback_alpha = -1);

// 1: WS_BORDER; 2: a window, client or modal edge; 0: no border line.
int border_kind(HWND control);

// Asks for WM_MOUSELEAVE (and whatever else `flags` adds).
void track_mouse(HWND window, DWORD flags = TME_LEAVE);

// The record named by a control's "Hw_FuID" (or "Kj_FuID"), 0 when it
// names none.
std::size_t owner_index(HWND control, bool toolbar_keys = false);

// A control's element in one of its owner's lists; nullptr for anything
// else. Found by the control's handle in the records' lists, which hold
// every skinned control, rather than through its "Hw_FuID" and "Hw_lbID":
// reading a property is a trip to the server under Wine, and handlers look
// their element up on every message.
template <class Element>
Element* element_of(HWND control, std::vector<Element> WindowSkinRecord::*list, std::size_t* record = nullptr) {
    if (!control) return nullptr;
    const std::size_t records = engine().registry.count();
    for (std::size_t owner = 1; owner <= records; ++owner) {
        for (Element& element : record_at(owner).*list) {
            if (element.hwnd != control) continue;
            if (record) *record = owner;
            return &element;
        }
    }
    return nullptr;
}

template <class Element>
bool in_list(const std::vector<Element>& elements, HWND control) {
    for (const Element& element : elements)
        if (element.hwnd == control) return true;
    return false;
}

namespace detail {
// Drops a control's element when its subclassing ends and renumbers the
// elements after it.
template <class Element, std::vector<Element> WindowSkinRecord::*List, bool ToolbarKeys>
void release_element(HWND control, void*) {
    const std::size_t owner = owner_index(control, ToolbarKeys);
    if (!owner) return;
    std::vector<Element>& elements = record_at(owner).*List;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].hwnd != control) continue;
        elements.erase(elements.begin() + std::ptrdiff_t(i));
        for (std::size_t j = i; j < elements.size(); ++j)
            set_property(elements[j].hwnd, ToolbarKeys ? kPropToolbarIndex : kPropIndex, INT_PTR(j + 1));
        break;
    }
    take_property(control, ToolbarKeys ? kPropToolbarIndex : kPropIndex);
    take_property(control, ToolbarKeys ? kPropToolbarOwner : kPropOwner);
}
}  // namespace detail

// The installer protocol: appends `element` for the control to the record's
// list, sets "Hw_lbID" and "Hw_FuID" (the "Kj_" keys for toolbars), and puts
// Handler in front of the control's procedure ("Hw_hProc" / "Kj_hProc").
// The element goes, and the numbers after it close up, when the control is
// destroyed. Nothing happens (nullptr) when the control is in the list
// already or Handler cannot be installed.
template <WNDPROC Handler, class Element, std::vector<Element> WindowSkinRecord::*List, bool ToolbarKeys = false>
Element* add_element(std::size_t index, Element element) {
    if (!engine().registry.valid_index(index)) return nullptr;
    HWND control = element.hwnd;
    std::vector<Element>& elements = record_at(index).*List;
    if (!control || in_list(elements, control)) return nullptr;
    if (!win::install_subclass<Handler>(control, ToolbarKeys ? kPropToolbarPreviousProc : kPropPreviousProc, nullptr,
                                        &detail::release_element<Element, List, ToolbarKeys>))
        return nullptr;
    elements.push_back(std::move(element));
    set_property(control, ToolbarKeys ? kPropToolbarIndex : kPropIndex, INT_PTR(elements.size()));
    set_property(control, ToolbarKeys ? kPropToolbarOwner : kPropOwner, INT_PTR(index));
    return &elements.back();
}

// Runs the installers of the standard controls (the ones the control
// skinning switch turns off) over `children` for the record `index`, in
// their fixed order: push buttons, check boxes and radio buttons, edits
// then combo boxes, trackbars, progress bars, the list family, up-downs,
// headers.
void run_standard_control_installers(std::size_t index, const ChildWindows& children);

// Runs every control installer over the direct children of `parent` for
// the record `index`: the standard controls', then toolbars, then
// transparent children.
void run_control_installers(std::size_t index, HWND parent);

}  // namespace skin
