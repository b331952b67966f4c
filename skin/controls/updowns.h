// Up-down controls of a skinned window: every paint is the skin's, over the skin
// background, mirrored into the window's composite.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>
#include <optional>

namespace skin {

// Installer over the direct children of `parent`, for the record `index`.
void skin_updowns(std::size_t index, const ChildWindows& children);

// Draws both halves; while hot the half under `point` (a mouse message's
// lParam) is lit, and pressed when `pressed`. What is not given comes from
// the control's last mouse messages.
void paint_updown(HWND updown, std::optional<bool> hot = std::nullopt, std::optional<bool> pressed = std::nullopt,
                  std::optional<LPARAM> point = std::nullopt);

}  // namespace skin
