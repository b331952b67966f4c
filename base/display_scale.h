// Takes the display's scale at start: the process says it is DPI-aware (so
// the system hands it the real DPI instead of stretching its bitmap), reads
// the DPI and sets ui::scale() to the largest factor at which a window of
// the given logical size fits the primary monitor's work area.
#pragma once

#include "base/ui_scale.h"

namespace win {

// Returns the factor set. Call once, before any window is made.
double take_display_scale(ui::Size logical_window);

// The system's DPI as this process sees it (96 where it cannot be read).
int system_dpi();

}  // namespace win
