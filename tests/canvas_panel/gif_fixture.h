// Small pictures made on the spot for the canvas panel's tests.
#pragma once

#include "base/types.h"

#include <windows.h>

#include <array>
#include <vector>

namespace canvas_test {

// An animated GIF of whole-colour frames with the given delays
// (hundredths of a second), looping forever.
ByteBuffer solid_gif(int width, int height, const std::array<COLORREF, 2>& colours,
                     const std::array<int, 2>& delays);

// An animated GIF with index 3 see-through: frame i shows a block of
// colours[i % 3] in the top-left quarter, moved i columns to the right, on
// nothing (each frame is disposed to the background).
ByteBuffer see_through_gif(int width, int height, const std::vector<COLORREF>& colours,
                           const std::vector<int>& delays);

// A PNG in one colour (0xAARRGGBB); with `left_transparent` its left half
// is fully transparent.
ByteBuffer solid_png(int width, int height, unsigned argb, bool left_transparent = false);

}  // namespace canvas_test
