// Toolbars painted button by button over the skin background. A toolbar
// that hosts windows is also made a container, so they are skinned too.
#pragma once

#include <windows.h>

#include <cstddef>
#include <optional>

namespace skin {

void skin_toolbars(std::size_t index, HWND parent);
// The bar skinner; toolbars are the only bars the program gives it.
bool skin_bar(HWND window, std::optional<COLORREF> back_colour = std::nullopt, COLORREF tint_colour = 0,
              int tint_alpha = 255, int mode = 0);

}  // namespace skin
