// The engine's rounded-rectangle path, shared by every painter.
#pragma once

#include "gfx/path.h"

namespace skin {

// Adds a closed rounded rectangle to path (creating the path when it is
// empty): four corner arcs of diameter radius (clamped to 1..100), clockwise
// from the top-right corner. The bottom-right arc's box is one pixel larger
// and starts one pixel further in, so it ends, like the others, at x + w and
// y + h. False when a path call fails.
bool rounded_rect_path(gfx::GraphicsPath& path, float x, float y, float w, float h, int radius);

}  // namespace skin
