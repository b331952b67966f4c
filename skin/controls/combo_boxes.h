// Combo boxes painted whole by the skin: frame, drop button and the text of
// drop-down lists; their edit is skinned as an edit.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>
#include <optional>

namespace skin {

// Installer over the direct "ComboBox" children of `parent`.
void skin_combos(std::size_t index, const ChildWindows& children);
// Paints a skinned combo box (hot: the hover frame; focused: stored in its
// element when given) onto `target`, or onto its window DC when none is
// given, and into its owner's composite. Nothing for a combo box that is
// not skinned or not visible.
void paint_combo(HWND combo, bool hot, std::optional<bool> focused = std::nullopt, HDC target = nullptr);

}  // namespace skin
