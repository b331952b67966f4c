// Progress bars of a skinned window: every paint is the skin's, over the skin
// background, mirrored into the window's composite.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>

namespace skin {

// Installer over the direct children of `parent`, for the record `index`.
void skin_progress_bars(std::size_t index, const ChildWindows& children);

// Draws the whole bar (frame, trough, the filled part) onto `target`, the
// bar's window DC unless given.
void paint_progress(HWND bar, HDC target = nullptr);

}  // namespace skin
