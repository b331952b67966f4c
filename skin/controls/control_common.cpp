/*
 * Gives the control skinners their shared readings of a window: class, font, wash, border and
 * owning record. Wash and owner live in window properties on the control itself, so a painter
 * needs only the handle to get them. The installers run over one snapshot of a parent's children,
 * standard controls first, then toolbars and transparent children, each handed the same record
 * index.
 */
#include "skin/controls/control_common.h"

#include "base/ui_scale.h"
#include "gfx/text.h"
#include "skin/controls/buttons.h"
#include "skin/controls/combo_boxes.h"
#include "skin/controls/edits.h"
#include "skin/controls/headers.h"
#include "skin/controls/list_family.h"
#include "skin/controls/progress_bars.h"
#include "skin/controls/toolbars.h"
#include "skin/controls/trackbars.h"
#include "skin/controls/transparent_children.h"
#include "skin/controls/updowns.h"

#include <cmath>

namespace skin {

namespace {
const char kPropWashColour[] = "Kj_bjys";
const char kPropWashAlpha[] = "Kj_bjystmd";
const char kPropOwnWash[] = "Zqk_Szqk";
const char kPropOwnWashColour[] = "Zqk_bjs";
const char kPropOwnWashAlpha[] = "Zqk_bjstmd";
}  // namespace

bool is_rich_edit(HWND window) {
    for (const char* name : kRichEditClasses)
        if (class_is(window, name)) return true;
    return false;
}

bool class_is(HWND window, const char* name) {
    char class_name[64] = {};
    // Case does not matter; a dead handle makes GetClassNameA return 0 and so matches nothing.
    return ::GetClassNameA(window, class_name, sizeof class_name) > 0 && ::lstrcmpiA(class_name, name) == 0;
}

INT_PTR property_value(HWND window, const char* key) { return read_property(window, key); }

void set_property(HWND window, const char* key, INT_PTR value) { write_property(window, key, value); }

FontInfo read_font_info(HWND window) {
    FontInfo info;
    // Done before the early returns, so the fallback font goes through ui::px as well.
    info.size = ui::px(info.size);
    HFONT handle = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    if (!handle) return info;
    win::WindowDC dc(window);
    gfx::Font font;
    if (!dc || !font.from_dc_hfont(dc.get(), handle)) return info;
    gfx::FontFamily family;
    if (font.family(family)) {
        const Text name = family.name();
        if (!name.empty()) info.face = name;
    }
    const float size = font.size();
    // A size of zero, within float error, becomes ui::px(12); otherwise the fraction is cut off,
    // so 13.5 gives 13 and -13.5 gives -13.
    info.size = std::fabs(size) <= 1e-7f ? ui::px(12) : int(size);
    info.style = font.style();
    return info;
}

Wash wash_of(HWND control, int fallback_alpha) {
    Wash wash;
    if (property_value(control, kPropOwnWash) == 1) {
        wash.colour = COLORREF(property_value(control, kPropOwnWashColour));
        wash.alpha = int(property_value(control, kPropOwnWashAlpha));
        return wash;
    }
    wash.colour = COLORREF(property_value(control, kPropWashColour));
    wash.alpha = int(property_value(control, kPropWashAlpha));
    // Colour 0 with alpha 0 counts as unset, so black at alpha 40 is kept while black at alpha 0
    // turns into the white fallback. A `fallback_alpha` of 0 is honoured; only a negative one
    // takes the engine's opacity.
    if (wash.colour == 0 && wash.alpha == 0) {
        wash.colour = 0xFFFFFF;
        wash.alpha = fallback_alpha >= 0 ? fallback_alpha : engine().control_alpha;
    }
    return wash;
}

int border_kind(HWND control) {
    // WS_BORDER wins over the extended edges: a control with both gives 1, and paint_edit_frame
    // then has no hot outline for it.
    if (::GetWindowLongPtrW(control, GWL_STYLE) & WS_BORDER) return 1;
    if (::GetWindowLongPtrW(control, GWL_EXSTYLE) & (WS_EX_WINDOWEDGE | WS_EX_CLIENTEDGE | WS_EX_DLGMODALFRAME))
        return 2;
    return 0;
}

void track_mouse(HWND window, DWORD flags) {
    TRACKMOUSEEVENT request = {};
    request.cbSize = sizeof request;
    request.dwFlags = flags;
    request.hwndTrack = window;
    request.dwHoverTime = HOVER_DEFAULT;
    ::TrackMouseEvent(&request);
}

std::size_t owner_index(HWND control, bool toolbar_keys) {
    const INT_PTR owner = property_value(control, toolbar_keys ? kPropToolbarOwner : kPropOwner);
    // The sign is tested before the cast, since a negative value would turn into a huge unsigned
    // index.
    return owner > 0 && engine().registry.valid_index(std::size_t(owner)) ? std::size_t(owner) : 0;
}

void run_standard_control_installers(std::size_t index, const ChildWindows& children) {
    skin_push_buttons(index, children);
    skin_check_and_radio(index, children);
    skin_edits(index, children);
    skin_combos(index, children);
    skin_trackbars(index, children);
    skin_progress_bars(index, children);
    skin_list_family(index, children);
    skin_updowns(index, children);
    skin_headers(index, children);
}

void run_control_installers(std::size_t index, HWND parent) {
    // Listed once for the whole run: what an installer adds to the parent
    // (a scroll bar's overlay) is nothing a later installer takes.
    const ChildWindows children(parent);
    run_standard_control_installers(index, children);
    skin_toolbars(index, children);
    skin_transparent_children(index, children);
}

}  // namespace skin
