// The theme's colour sampling and faded pictures, and what a skinned window
// takes down with it.
#include "gfx/core.h"
#include "gfx/graphics.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

namespace {

// A PNG `width` x `height` of one colour with a last column of another.
ByteBuffer picture(int width, int height, gfx::ARGB fill, gfx::ARGB last_column) {
    gfx::Bitmap bitmap;
    if (!bitmap.create_blank(width, height)) return ByteBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.set_pixel(x, y, x == width - 1 ? last_column : fill);
    return bitmap.save_bytes(gfx::kPngFormat);
}

TEST(Theme, EdgeColourSamplesTheRightmostTenthEvenOfTinyPictures) {
    skin_test::start_engine();
    const gfx::ARGB blue = 0xFF0000FF, red = 0xFFFF0000;
    struct Case { int width, height; COLORREF expected; } cases[] = {
        {10, 4, RGB(255, 0, 0)},  // ten wide: only the last column
        {1, 1, RGB(255, 0, 0)},   // smaller than the border on both sides
        {20, 1, RGB(127, 0, 127)},  // one row; the last two columns, half each (about)
    };
    for (const Case& c : cases) {
        const COLORREF average = skin::average_edge_colour(picture(c.width, c.height, blue, red), 2000);
        EXPECT_NEAR(GetRValue(average), GetRValue(c.expected), 20) << c.width << "x" << c.height;
        EXPECT_NEAR(GetBValue(average), GetBValue(c.expected), 20) << c.width << "x" << c.height;
    }
    EXPECT_EQ(skin::average_edge_colour(ByteBuffer{1, 2, 3}, 2000), 0u) << "not a picture";
}

TEST(Theme, FadedPictureRunsIntoTheBaseColourAtItsSideAndBottom) {
    skin_test::start_engine();
    const ByteBuffer white = picture(100, 100, 0xFFFFFFFF, 0xFFFFFFFF);
    for (bool left : {false, true}) {
        gfx::Bitmap faded;
        ASSERT_TRUE(faded.load_bytes(skin::make_faded_image(white, RGB(0, 0, 255), left)));
        const int side_x = left ? 0 : 99;
        EXPECT_GT(faded.get_pixel(side_x, 10) & 0xFF, 0xF0u) << "blue at the faded side";
        EXPECT_LT((faded.get_pixel(side_x, 10) >> 16) & 0xFF, 0x20u);
        EXPECT_LT((faded.get_pixel(50, 99) >> 16) & 0xFF, 0x20u) << "blue at the bottom";
        EXPECT_EQ(faded.get_pixel(left ? 90 : 10, 10), 0xFFFFFFFFu) << "the far side untouched";
    }
}

TEST(Theme, WindowMenuGoesWithTheWindowOnce) {
    skin_test::start_engine();
    HWND window = skin_test::make_window();
    ASSERT_TRUE(skin::skin_window(window));
    HMENU menu = ::CreateMenu();
    ::AppendMenuA(menu, MF_STRING, 1, "x");
    ::SetMenu(window, menu);
    ::SetPropA(window, skin::kPropWindowMenu, menu);
    ::DestroyWindow(window);
    EXPECT_FALSE(::IsMenu(menu));
    EXPECT_EQ(skin::engine().registry.count(), 0u);
}

}  // namespace
