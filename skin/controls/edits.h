// Edit controls of a skinned window: a skinned border and background, and
// their scroll bars covered by simulated ones (scroll_overlays.h).
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>
#include <optional>

namespace skin {

// Installer over the direct "Edit" children of `parent`.
void skin_edits(std::size_t index, const ChildWindows& children);
// Skins one edit (the edit inside a drop-down combo box); false when it
// was skinned already or cannot be.
bool skin_edit(std::size_t index, HWND edit);
// Paints the edit's frame ring over the skin; states not given are the
// element's, states given are stored in it.
void paint_edit_frame(HWND edit, std::optional<bool> focused = std::nullopt, std::optional<bool> hot = std::nullopt);
// Paints the skin behind the edit's client area, washed, into `dc` (at 0, 0
// when `into_dc`, else onto the edit's window DC at the client area).
void erase_edit_background(HWND window, HDC dc, bool into_dc, std::optional<int> alpha = std::nullopt);

}  // namespace skin
