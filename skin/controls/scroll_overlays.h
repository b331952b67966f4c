// Simulated scroll bars: disabled "Static" windows laid over a control's
// own scroll bars and painted by the skin. The control keeps scrolling
// itself; the overlays only paint, whenever it scrolls or is hovered.
#pragma once

#include "skin/control_elements.h"

#include <windows.h>

#include <optional>

namespace skin {

// Makes the overlay for one of the control's scroll bars, hidden 10 x 10 at
// (0, 0) while the control is hidden.
HWND create_scroll_overlay(HWND control, bool vertical);
// Shows or hides both overlays with the control (or as `shown` says) and
// moves them onto its scroll bars.
void place_scroll_overlays(HWND control, std::optional<bool> shown = std::nullopt);
void paint_vertical_bar(HWND control, ScrollPart hot_part = ScrollPart::none);
void paint_horizontal_bar(HWND control, ScrollPart hot_part = ScrollPart::none);
// The part of the overlay under a screen point, as last painted.
ScrollPart hit_scroll_part(HWND control, POINT screen_point, bool vertical);
// Repaints the overlays whose scroll bars the control's style shows.
void update_scroll_overlays(HWND control);

}  // namespace skin
