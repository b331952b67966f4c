// Progress bars of a skinned window: every paint is the skin's, over the skin
// background, mirrored into the window's composite.
#pragma once

#include <windows.h>

#include <cstddef>

namespace skin {

void skin_progress_bars(std::size_t index, HWND parent);

}  // namespace skin
