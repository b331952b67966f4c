// Control fonts are sized in pixels (as windows report them); the engine's
// font cache is in points at the surface's resolution.
#pragma once

#include "gfx/graphics.h"
#include "skin/control_elements.h"
#include "skin/paint.h"

namespace skin {

inline const gfx::Font* pixel_font(const FontInfo& info, const gfx::Graphics& graphics) {
    float dpi = graphics.dpi_y();
    if (dpi <= 0) dpi = 96;
    return cached_font(info.face, float(info.size) * 72.0f / dpi, info.style);
}

}  // namespace skin
