// Small pictures made on the spot for the canvas panel's tests.
#pragma once

#include "base/types.h"

#include <windows.h>

#include <array>

namespace canvas_test {

// An animated GIF of whole-colour frames with the given delays
// (hundredths of a second), looping forever.
ByteBuffer solid_gif(int width, int height, const std::array<COLORREF, 2>& colours,
                     const std::array<int, 2>& delays);

// A PNG in one colour (0xAARRGGBB); with `left_transparent` its left half
// is fully transparent.
ByteBuffer solid_png(int width, int height, unsigned argb, bool left_transparent = false);

}  // namespace canvas_test
