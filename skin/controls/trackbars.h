// Trackbars of a skinned window: every paint is the skin's, over the skin
// background, mirrored into the window's composite.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>

namespace skin {

// Installer over the direct children of `parent`, for the record `index`.
void skin_trackbars(std::size_t index, const ChildWindows& children);

// Draws the whole trackbar: channel, selection, value line and a round
// thumb, larger while the mouse is over it; no tick marks.
void paint_trackbar(HWND trackbar);

}  // namespace skin
