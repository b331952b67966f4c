// Children marked WS_EX_TRANSPARENT inside a skinned window erase their
// background with the skin behind them instead of a plain colour.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>

namespace skin {

// Takes every direct child of `parent` that has WS_EX_TRANSPARENT and is
// neither an "Edit" nor a rich edit (those have skinners of their own),
// for the window record `index`. A child taken before is left as it is.
void skin_transparent_children(std::size_t index, const ChildWindows& children);

}  // namespace skin
