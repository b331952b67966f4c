// Graphics: drawing checked by the pixels of a target bitmap.
#include <cmath>

#include "base/win_handles.h"
#include "tests/gfx/support.h"

namespace {

using gfx::ARGB;
using gfx::Bitmap;
using gfx::Graphics;
using gfx_test::blue;
using gfx_test::red;

// Colours are packed as 0xAARRGGBB. All three have alpha FF, so a fill replaces what is under it
// and a pixel can be compared with the constant exactly.
constexpr ARGB kWhite = 0xFFFFFFFF;
constexpr ARGB kRed = 0xFFFF0000;
constexpr ARGB kBlue = 0xFF0000FF;

// The program's font when this system has it, else the first installed one.
bool any_font(gfx::Font& font, float size) {
    // UnitPixel ties the size to canvas pixels, not to the resolution, so text takes up the same
    // room on any display setting.
    if (font.create_by_name("宋体", size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel)) return true;
    gfx::FontCollection installed;
    std::vector<gfx::FontFamily> families;
    // Asking for one family and insisting on a count of 1 is what makes families[0] valid below.
    // With no fonts installed the helper returns false.
    if (!installed.installed() || installed.families(1, families) != 1) return false;
    return font.create(families[0], size, Gdiplus::FontStyleRegular, Gdiplus::UnitPixel);
}

// A white 32 bpp canvas with a Graphics on it.
class Canvas : public ::testing::Test {
protected:
    // The ASSERT macros return from the enclosing function, so this must stay void. A failure here
    // is fatal within SetUp, and the test body is then not run.
    void open(int width, int height) {
        ASSERT_TRUE(bitmap.create_blank(width, height));
        ASSERT_TRUE(g.from_image(bitmap));
        ASSERT_TRUE(g.clear(kWhite));
    }
    void SetUp() override { open(40, 40); }
    // Waits for pending drawing to finish before reading, so tests can freely alternate drawing
    // calls and pixel checks.
    ARGB at(int x, int y) {
        g.flush(Gdiplus::FlushIntentionSync);
        return bitmap.get_pixel(x, y);
    }
    // Uses EXPECT because ASSERT cannot be used in a function that returns a value; a failed
    // create is recorded and the test goes on with the brush as it is.
    gfx::SolidBrush solid(ARGB color) {
        gfx::SolidBrush brush;
        EXPECT_TRUE(brush.create(color));
        return brush;
    }

    // Declared before g, so it is destroyed after it: the Graphics must not outlive the image it
    // draws on.
    Bitmap bitmap;
    Graphics g;
};

// The right and bottom edges are exclusive: x 5 with width 10 covers columns 5 to 14, and y 6 with
// height 4 covers rows 6 to 9. The checks sit on both sides of those limits.
TEST_F(Canvas, FillRectangleCoversExactlyItsPixels) {
    gfx::SolidBrush brush = solid(kRed);
    ASSERT_TRUE(g.fill_rectangle_i(brush, 5, 6, 10, 4));
    EXPECT_EQ(kRed, at(5, 6));
    EXPECT_EQ(kRed, at(14, 9));
    EXPECT_EQ(kWhite, at(15, 9));
    EXPECT_EQ(kWhite, at(14, 10));
    EXPECT_EQ(kWhite, at(4, 6));
    ASSERT_TRUE(g.fill_rectangles(brush, {gfx::RectF{30, 30, 2, 2}, gfx::RectF{0, 30, 2, 2}}));
    EXPECT_EQ(kRed, at(31, 31));
    EXPECT_EQ(kRed, at(1, 31));
}

TEST_F(Canvas, TranslucentFillBlends) {
    // Black at alpha 0x80 (128 of 255) over white leaves 255 * (255 - 128) / 255 = 127 in each
    // channel; the tolerance of 2 allows for rounding.
    gfx::SolidBrush half = solid(0x80000000);
    ASSERT_TRUE(g.fill_rectangle_i(half, 0, 0, 10, 10));
    EXPECT_NEAR(127, red(at(5, 5)), 2);
}

TEST_F(Canvas, LinearGradientRunsFromFirstToSecondColour) {
    gfx::LinearGradientBrush brush;
    // The gradient axis spans the canvas width, so red falls roughly as 255 * (1 - x / 40): about
    // 249 at x 1, 128 at x 20 and 13 at x 38. Blue rises the opposite way.
    ASSERT_TRUE(brush.create(gfx::PointF{0, 0}, gfx::PointF{40, 0}, kRed, kBlue));
    ASSERT_TRUE(g.fill_rectangle(brush, 0, 0, 40, 40));
    ARGB left = at(1, 20), middle = at(20, 20), right = at(38, 20);
    EXPECT_GT(red(left), 220);
    EXPECT_GT(blue(right), 220);
    EXPECT_GT(red(left), red(middle));
    EXPECT_GT(red(middle), red(right));
    EXPECT_NEAR(128, red(middle), 25);
}

TEST_F(Canvas, PathGradientIsBrightestAtItsCentre) {
    gfx::GraphicsPath path;
    ASSERT_TRUE(path.create());
    ASSERT_TRUE(path.add_ellipse(0, 0, 40, 40));
    gfx::PathGradientBrush brush;
    ASSERT_TRUE(brush.from_path(path));
    ASSERT_TRUE(brush.set_center_color(kRed));
    // A single surround colour applies to the whole boundary. Red therefore fades with distance
    // from the centre: (20, 2) is 18 of 20 units out and nearly black, (20, 12) only 8 units out.
    ASSERT_TRUE(brush.set_surround_colors({0xFF000000}));
    ASSERT_TRUE(g.fill_path(brush, path));
    EXPECT_GT(red(at(20, 20)), 200);
    EXPECT_LT(red(at(20, 2)), red(at(20, 12)));
    EXPECT_EQ(kWhite, at(0, 0));
}

TEST_F(Canvas, RoundRectPathLeavesTheCornersOut) {
    gfx::GraphicsPath path;
    ASSERT_TRUE(path.create());
    ASSERT_TRUE(path.add_round_rect(0, 0, 40, 40, 50));
    gfx::SolidBrush brush = solid(kBlue);
    ASSERT_TRUE(g.fill_path(brush, path));
    EXPECT_EQ(kWhite, at(0, 0));
    EXPECT_EQ(kWhite, at(39, 39));
    EXPECT_EQ(kBlue, at(20, 20));
    EXPECT_EQ(kBlue, at(20, 1));
    gfx::Pen pen;
    ASSERT_TRUE(pen.create(kRed, 1));
    // The bottom row is within the canvas, so a one-pixel line at y 39 has to show up there, over
    // the blue fill.
    ASSERT_TRUE(g.draw_line_i(pen, 0, 39, 39, 39));
    EXPECT_EQ(kRed, at(20, 39));
}

TEST_F(Canvas, ClipRectAndPathLimitTheFill) {
    gfx::SolidBrush brush = solid(kRed);
    ASSERT_TRUE(g.set_clip_rect_i(10, 10, 10, 10));
    gfx::Rect bounds = g.clip_bounds_i();
    EXPECT_EQ(10, bounds.x);
    EXPECT_EQ(10, bounds.width);
    EXPECT_TRUE(g.is_visible_point_i(15, 15));
    EXPECT_FALSE(g.is_visible_point_i(5, 5));
    ASSERT_TRUE(g.fill_rectangle_i(brush, 0, 0, 40, 40));
    EXPECT_EQ(kRed, at(15, 15));
    EXPECT_EQ(kWhite, at(9, 15));
    // The clip starts at 10 and is 10 wide, so column 19 is the last one painted and 20 is already
    // outside.
    EXPECT_EQ(kWhite, at(20, 15));

    // Without this the rectangle could still restrict drawing, and the circle would not be tested
    // on its own.
    ASSERT_TRUE(g.reset_clip());
    gfx::GraphicsPath circle;
    ASSERT_TRUE(circle.create());
    ASSERT_TRUE(circle.add_ellipse(20, 20, 20, 20));
    ASSERT_TRUE(g.set_clip_path(circle));
    gfx::SolidBrush blue_brush = solid(kBlue);
    ASSERT_TRUE(g.fill_rectangle_i(blue_brush, 0, 0, 40, 40));
    EXPECT_EQ(kBlue, at(30, 30));
    // The circle has centre (30, 30) and radius 10. This pixel is inside its bounding square but
    // about 12 units from the centre, so a clip that used only the bounds would fail here.
    EXPECT_EQ(kWhite, at(21, 21));
    EXPECT_EQ(kRed, at(15, 15));

    gfx::Region clip;
    ASSERT_TRUE(clip.create());
    ASSERT_TRUE(g.get_clip(clip));
    EXPECT_TRUE(clip.is_visible_point(30, 30));
    EXPECT_FALSE(clip.is_visible_point(21, 21));
}

TEST_F(Canvas, TransformsMoveTheDrawing) {
    gfx::SolidBrush brush = solid(kRed);
    ASSERT_TRUE(g.translate_transform(20, 10));
    ASSERT_TRUE(g.fill_rectangle_i(brush, 0, 0, 3, 3));
    EXPECT_EQ(kRed, at(21, 11));
    EXPECT_EQ(kWhite, at(1, 1));

    ASSERT_TRUE(g.reset_transform());
    // Scaling about (10, 10) keeps that point fixed and doubles distances from it: x 11 becomes 10
    // + 1 * 2 = 12, and y 12 becomes 10 + 2 * 2 = 14.
    ASSERT_TRUE(g.scale_transform_at(2, 2, gfx::PointF{10, 10}));
    std::vector<gfx::PointF> points = {{10, 10}, {11, 10}, {10, 12}};
    ASSERT_TRUE(g.transform_points(Gdiplus::CoordinateSpaceDevice, Gdiplus::CoordinateSpaceWorld, points));
    EXPECT_NEAR(10, points[0].x, 1e-4);
    EXPECT_NEAR(10, points[0].y, 1e-4);
    EXPECT_NEAR(12, points[1].x, 1e-4);
    EXPECT_NEAR(14, points[2].y, 1e-4);

    ASSERT_TRUE(g.reset_transform());
    // With y pointing down, a positive angle turns clockwise on screen: (30, 20) lies 10 to the
    // right of the pivot and ends 10 below it, at (20, 30).
    ASSERT_TRUE(g.rotate_transform_at(90, gfx::PointF{20, 20}, Gdiplus::MatrixOrderAppend));
    std::vector<gfx::Point> turned = {{20, 20}, {30, 20}};
    ASSERT_TRUE(g.transform_points_i(Gdiplus::CoordinateSpaceDevice, Gdiplus::CoordinateSpaceWorld, turned));
    EXPECT_EQ(20, turned[0].x);
    EXPECT_EQ(20, turned[0].y);
    EXPECT_EQ(20, turned[1].x);
    EXPECT_EQ(30, turned[1].y);
}

TEST_F(Canvas, SavedStateComesBack) {
    ASSERT_TRUE(g.translate_transform(5, 0));
    // Taken while the shift is 5, so restoring drops the later 100 and the origin maps to 5, not
    // 105.
    Gdiplus::GraphicsState state = g.save_state();
    ASSERT_TRUE(g.translate_transform(100, 0));
    ASSERT_TRUE(g.restore_state(state));
    std::vector<gfx::PointF> p = {{0, 0}};
    ASSERT_TRUE(g.transform_points(Gdiplus::CoordinateSpaceDevice, Gdiplus::CoordinateSpaceWorld, p));
    EXPECT_NEAR(5, p[0].x, 1e-4);

    gfx::Matrix matrix;
    ASSERT_TRUE(matrix.create());
    ASSERT_TRUE(g.get_transform(matrix));
    EXPECT_FLOAT_EQ(5, matrix.offset_x());
}

TEST_F(Canvas, DrawImageRectScalesTheWholePicture) {
    Bitmap quad;
    ASSERT_TRUE(quad.load_bytes(gfx_test::png_from_pixels(2, 2, {kRed, kBlue, 0xFF00FF00, 0xFF000000})));
    // Natural size is physical size: at the canvas's resolution, one pixel each.
    ASSERT_TRUE(quad.set_resolution(g.dpi_x(), g.dpi_y()));
    // Nearest neighbour keeps the colours unmixed, and the half-pixel offset lines samples up with
    // pixel centres. Each source pixel then becomes a clean 10 by 10 block, which allows exact
    // comparisons.
    ASSERT_TRUE(g.set_interpolation_mode(Gdiplus::InterpolationModeNearestNeighbor));
    ASSERT_TRUE(g.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHalf));
    ASSERT_TRUE(g.draw_image_rect(quad, 0, 0, 20, 20));
    EXPECT_EQ(kRed, at(4, 4));
    EXPECT_EQ(kBlue, at(15, 4));
    EXPECT_EQ(0xFF00FF00u, at(4, 15));
    EXPECT_EQ(0xFF000000u, at(15, 15));
    EXPECT_EQ(kWhite, at(25, 25));
    ASSERT_TRUE(g.draw_image_i(quad, 30, 30));
    EXPECT_EQ(kBlue, at(31, 30));
    EXPECT_EQ(kWhite, at(32, 30));
}

TEST_F(Canvas, TextRendersInsideItsBox) {
    gfx::Font font;
    ASSERT_TRUE(any_font(font, 14));
    gfx::SolidBrush black = solid(0xFF000000);
    const Text text = "酷查 Hw";
    gfx::RectF box{4, 10, 32, 20};
    gfx::RectF measured;
    // The layout area is far larger than the text needs, so the measured size is not limited by
    // it.
    ASSERT_TRUE(g.measure_string(text, font, gfx::RectF{0, 0, 1000, 100}, nullptr, measured));
    EXPECT_GT(measured.width, 10.0f);
    EXPECT_GT(measured.height, 5.0f);
    // Glyph edges may reach past the layout box; the clip is what makes a strict zero count
    // outside it a fair demand.
    ASSERT_TRUE(g.set_clip_rect(box.x, box.y, box.width, box.height));
    ASSERT_TRUE(g.draw_string(text, font, black, box));
    int inside = 0, outside = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            // Any shade other than white counts as ink, including antialiased edges.
            bool ink = at(x, y) != kWhite;
            bool in_box = x >= 4 && x < 36 && y >= 10 && y < 30;
            (in_box ? inside : outside) += ink ? 1 : 0;
        }
    EXPECT_GT(inside, 10);
    EXPECT_EQ(0, outside);
}

TEST_F(Canvas, CharacterRangesNeedAPositiveCount) {
    gfx::Font font;
    ASSERT_TRUE(any_font(font, 12));
    std::vector<gfx::Region> regions(2);
    ASSERT_TRUE(regions[0].create());
    // Remembers the native handle to prove that the rejected call neither replaces nor resizes the
    // caller's regions.
    Gdiplus::GpRegion* kept = regions[0].region();
    EXPECT_FALSE(g.measure_character_ranges("abc", font, gfx::RectF{0, 0, 100, 20}, nullptr, 0, regions));
    EXPECT_EQ(Gdiplus::InvalidParameter, gfx::last_status);
    ASSERT_EQ(2u, regions.size());
    EXPECT_EQ(kept, regions[0].region());

    gfx::StringFormat format;
    ASSERT_TRUE(format.create());
    // Each pair is a start and a length, so these select "a" and "c" and skip "b".
    ASSERT_TRUE(format.set_measurable_character_ranges({{0, 1}, {2, 1}}));
    EXPECT_EQ(2, format.measurable_character_range_count());
    // The result is held back and asserted after the skip macro, so a system lacking this call
    // skips the test and does not fail it.
    bool measured = g.measure_character_ranges("abc", font, gfx::RectF{0, 0, 100, 20}, &format, 2, regions);
    SKIP_IF_NOT_IMPLEMENTED("GdipMeasureCharacterRanges");
    ASSERT_TRUE(measured);
    ASSERT_EQ(2u, regions.size());
    gfx::RectF first = regions[0].bounds(g), third = regions[1].bounds(g);
    EXPECT_GT(first.width, 0.0f);
    EXPECT_GT(third.x, first.x);
}

TEST(GraphicsOnDc, DrawsIntoAMemoryDcBitmap) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(info.bmiHeader);
    info.bmiHeader.biWidth = 16;
    // A negative height makes the bitmap top-down, so pixel (x, y) is found at index y * 16 + x.
    info.bmiHeader.biHeight = -16;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    win::unique_hbitmap dib(::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    ASSERT_TRUE(dib);
    win::MemoryDC dc(nullptr);
    // Declared last so that it is destroyed first, ending the selection before the DC and the
    // bitmap are released.
    win::SelectObjectScope select(dc.get(), dib.get());
    {
        // The inner scope destroys the Graphics before the bitmap's memory is read directly.
        Graphics g;
        ASSERT_TRUE(g.from_dc(dc.get()));
        ASSERT_TRUE(g.clear(0xFF000000));
        gfx::SolidBrush brush;
        ASSERT_TRUE(brush.create(0xFF00FF00));
        ASSERT_TRUE(g.fill_rectangle_i(brush, 8, 0, 8, 16));
    }
    ::GdiFlush();
    const auto* pixels = static_cast<const std::uint32_t*>(bits);
    // The mask drops the top byte, which carries no colour in this format. Columns 2 and 12 of row
    // 3 fall on either side of the fill's start at column 8.
    EXPECT_EQ(0x000000u, pixels[3 * 16 + 2] & 0xFFFFFF);
    EXPECT_EQ(0x00FF00u, pixels[3 * 16 + 12] & 0xFFFFFF);
}

TEST(GraphicsEmpty, EveryOperationFailsHarmlessly) {
    Graphics g;
    gfx::SolidBrush brush;
    ASSERT_TRUE(brush.create(kRed));
    EXPECT_FALSE(g.fill_rectangle(brush, 0, 0, 1, 1));
    EXPECT_EQ(Gdiplus::InvalidParameter, gfx::last_status);
    EXPECT_FALSE(g.clear(kRed));
    // There is nothing to delete yet, hence false; the same call at the end succeeds because a
    // target was attached in between.
    EXPECT_FALSE(g.delete_());

    Bitmap bitmap = gfx_test::solid_bitmap(4, 4, kWhite);
    ASSERT_TRUE(g.from_image(bitmap));
    // The Graphics is now valid, so the failures that follow come from the empty brush, point list
    // and pictures.
    gfx::SolidBrush empty_brush;
    EXPECT_FALSE(g.fill_rectangle(empty_brush, 0, 0, 4, 4));
    EXPECT_FALSE(g.fill_polygon(brush, {}));
    Bitmap empty_picture;
    EXPECT_FALSE(g.draw_image(empty_picture, 0, 0));
    EXPECT_FALSE(g.draw_image_rect(empty_picture, 0, 0, 4, 4));
    g.flush();
    // Still white after the flush, which shows that none of the failed calls drew anything here.
    EXPECT_EQ(kWhite, bitmap.get_pixel(1, 1));
    EXPECT_TRUE(g.delete_());
}

}  // namespace
