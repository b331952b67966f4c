// Simulated scroll bars: disabled "Static" windows laid over a control's
// own scroll bars and painted by the skin. The control keeps scrolling
// itself; the overlays only paint, whenever it scrolls or is hovered.
// Edits keep theirs in their `edits` element, the list family in their
// `scrolled_lists` element.
#pragma once

#include "skin/control_elements.h"

#include <windows.h>

#include <optional>

namespace skin {

// Makes the overlay for one of the control's scroll bars, hidden 10 x 10 at
// (0, 0) while the control is hidden. The control must be skinned already.
HWND create_scroll_overlay(HWND control, bool vertical);
// Creates the overlays asked for and keeps them in the control's element
// (bars and auxiliary windows).
void attach_scroll_overlays(HWND control, bool vertical, bool horizontal);
// Destroys the control's overlays (at its own destruction).
void destroy_scroll_overlays(HWND control);
// Shows or hides both overlays with the control (or as `shown` says) and
// moves them onto its scroll bars. An overlay shows only where the control
// shows that scroll bar.
void place_scroll_overlays(HWND control, std::optional<bool> shown = std::nullopt);
// Overlay painters; `target` is a paint DC of the overlay, else its own DC
// is taken.
void paint_vertical_bar(HWND control, ScrollPart hot_part = ScrollPart::none, HDC target = nullptr);
void paint_horizontal_bar(HWND control, ScrollPart hot_part = ScrollPart::none, HDC target = nullptr);
// The part of the overlay under a screen point, as last painted.
ScrollPart hit_scroll_part(HWND control, POINT screen_point, bool vertical);
// Repaints the overlays whose scroll bars the control's style shows.
void update_scroll_overlays(HWND control);

// The scroll positions and ranges of a control, to repaint its overlays
// after a message that may have scrolled it.
struct ScrollState {
    SCROLLINFO vertical = {}, horizontal = {};
};
ScrollState scroll_state(HWND control);
// Repaints each overlay whose scroll bar changed since `before`.
void repaint_scrolled_overlays(HWND control, const ScrollState& before);

}  // namespace skin
