// Toolbars painted button by button over the skin background. A toolbar
// that hosts windows is also made a container, so they are skinned too.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>
#include <commctrl.h>

#include <cstddef>
#include <optional>

namespace skin {

void skin_toolbars(std::size_t index, const ChildWindows& children);
// The bar skinner; toolbars are the only bars the program gives it. False
// when the window lies in no skinned window or is a bar already.
bool skin_bar(HWND window, std::optional<COLORREF> back_colour = std::nullopt, COLORREF tint_colour = 0,
              int tint_alpha = 255, int mode = 0);

// Draws every button of the toolbar over the skin, into the composite and
// onto the screen.
void paint_toolbar(HWND toolbar);
// A disabled button's icon, image `image` of `images`: its grey and black
// pixels drop out, the others show in grey (reddish for an indeterminate
// button, TBSTATE_INDETERMINATE in `state`).
void grey_icon(HDC dc, int x, int y, HIMAGELIST images, int image, BYTE state);

}  // namespace skin
