/*
 * Fills a rectangle with a picture through GDI+, returning false when the rectangle is empty or
 * drawing fails.
 */
#include "app/picture_paint.h"

#include "gfx/graphics.h"

namespace app {

bool draw_picture_stretched(HDC dc, const RECT& rect, const gfx::Image& picture) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    if (width <= 0 || height <= 0 || picture.width() <= 0) return false;
    gfx::Graphics graphics;
    if (!graphics.from_dc(dc)) return false;
    graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
    // Half-pixel offset samples at pixel centres, which keeps scaled edges from shifting.
    graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHalf);
    return graphics.draw_image_rect_i(picture, rect.left, rect.top, width, height);
}

}  // namespace app
