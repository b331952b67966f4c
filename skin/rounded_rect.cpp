/*
 * Builds a closed rounded rectangle from four arcs, stopping at the first path call that fails.
 */
#include "skin/rounded_rect.h"

#include <algorithm>

namespace skin {

bool rounded_rect_path(gfx::GraphicsPath& path, float x, float y, float w, float h, int radius) {
    if (path.empty() && !path.create()) return false;
    const float r = static_cast<float>(std::clamp(radius, 1, 100));
    // GDI+ joins successive arcs with straight lines, which supply the edges.
    return path.add_arc(x + w - r, y, r, r, 270, 90) &&
           path.add_arc(x + w - r - 1, y + h - r - 1, r + 1, r + 1, 0, 90) &&
           path.add_arc(x, y + h - r, r, r, 90, 90) &&
           path.add_arc(x, y, r, r, 180, 90) &&
           path.close_figure();
}

}  // namespace skin
