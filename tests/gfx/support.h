// What the toolkit's test programs share: one GDI+ session per program,
// the embedded fixture pictures, small pictures made in code, and pixel
// helpers.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "gfx/graphics.h"
#include "tests/gfx/fixture_ids.h"

namespace gfx_test {

// Bytes of an embedded fixture picture; empty when it is missing.
ByteBuffer fixture(int id);

// A 32 bpp ARGB picture of width x height from row-major pixels, encoded
// as PNG.
ByteBuffer png_from_pixels(int width, int height, const std::vector<gfx::ARGB>& pixels);

// A blank 32 bpp ARGB bitmap of one colour.
gfx::Bitmap solid_bitmap(int width, int height, gfx::ARGB color);

inline int red(gfx::ARGB c) { return (c >> 16) & 0xFF; }
inline int green(gfx::ARGB c) { return (c >> 8) & 0xFF; }
inline int blue(gfx::ARGB c) { return c & 0xFF; }
inline int alpha(gfx::ARGB c) { return (c >> 24) & 0xFF; }

// Wine's GDI+ leaves a few functions out; such a case is skipped, and only
// on that status.
#define SKIP_IF_NOT_IMPLEMENTED(what)                                                         \
    do {                                                                                    \
        if (gfx::last_status == Gdiplus::NotImplemented)                                     \
            GTEST_SKIP() << what << ": this GDI+ answers NotImplemented (6)";                 \
    } while (0)

}  // namespace gfx_test
