// List boxes, the lists of simple combo boxes, list views, tree views,
// IP-address and date-time controls: they draw themselves over the skin
// background and repaint from the composite between changes.
#pragma once

#include "base/win_handles.h"
#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>
#include <optional>

namespace skin {

void skin_list_family(std::size_t index, const ChildWindows& children);
// The control's client area: the skin behind it with its wash.
win::BitmapDC list_background_dc(HWND control);
// Paints the control's frame ring; states not given are the element's,
// states given are stored in it.
void paint_list_frame(HWND control, std::optional<bool> hot = std::nullopt,
                      std::optional<bool> focused = std::nullopt);

}  // namespace skin
