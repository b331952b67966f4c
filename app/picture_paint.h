// Drawing the program's embedded pictures with the toolkit.
#pragma once

#include "gfx/image.h"

#include <windows.h>

namespace app {

// Draws the picture stretched over rect, with smooth scaling.
bool draw_picture_stretched(HDC dc, const RECT& rect, const gfx::Image& picture);

}  // namespace app
