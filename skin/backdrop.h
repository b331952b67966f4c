// What lies behind a child window, for controls that draw over their parent.
#pragma once

#include <windows.h>

namespace skin {

// Paints the parent's background under `child` into dc, in the child's
// coordinates: the parent erases into dc as if it were its own.
void paint_behind(HWND child, HDC dc);

}  // namespace skin
