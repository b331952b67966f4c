// Header controls, alone or inside a list view, painted item by item.
#pragma once

#include "skin/controls/child_windows.h"

#include <windows.h>

#include <cstddef>

namespace skin {

// Installer over the direct "SysHeader32" children of `parent` and the
// headers of its direct list views.
void skin_headers(std::size_t index, const ChildWindows& children);
// Paints every item of a skinned header onto `target`, or onto its window
// DC when none is given, and into its owner's composite. Nothing for a
// header that is not skinned or not visible.
void paint_header(HWND header, HDC target = nullptr);
// 1-based index of the item under x (header client coordinates), away from
// the dividers; 0 for none.
int hit_header_item(HWND header, int x);

}  // namespace skin
