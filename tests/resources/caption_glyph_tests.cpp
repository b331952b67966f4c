// The caption-button and message-box close glyphs as the program embeds them:
// each decodes to its fixed size, with a transparent ground and a white
// symbol in the middle, so the button painters can lay it over any face.
#include "gfx/core.h"
#include "gfx/image.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

class GdiplusSession : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_NE(gfx::gdiplus_start(), 0u) << "GDI+ did not start"; }
    void TearDown() override { gfx::gdiplus_stop(); }
};

const ::testing::Environment* const kSession = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

struct GlyphCase {
    int id;
    const char* name;
    int width;
    int height;
};

const GlyphCase kGlyphs[] = {
    {IDR_CAPTION_HELP_PNG, "caption_help.png", 26, 18},
    {IDR_CAPTION_MENU_PNG, "caption_menu.png", 26, 18},
    {IDR_CAPTION_MIN_PNG, "caption_min.png", 26, 18},
    {IDR_CAPTION_MAX_PNG, "caption_max.png", 26, 18},
    {IDR_CAPTION_RESTORE_PNG, "caption_restore.png", 26, 18},
    {IDR_CAPTION_CLOSE_PNG, "caption_close.png", 38, 18},
    {IDR_DIALOG_CLOSE_PNG, "dialog_close.png", 38, 18},
};

int alpha_of(gfx::ARGB c) { return static_cast<int>(c >> 24); }
bool opaque_white(gfx::ARGB c) { return c == 0xFFFFFFFFu; }

// Row-major mask of the opaque white pixels.
std::vector<bool> symbol_mask(const gfx::Bitmap& bitmap) {
    std::vector<bool> mask;
    for (int y = 0; y < bitmap.height(); ++y)
        for (int x = 0; x < bitmap.width(); ++x) mask.push_back(opaque_white(bitmap.get_pixel(x, y)));
    return mask;
}

TEST(CaptionGlyphs, EmbeddedPngsDecodeWithTransparentGroundAndCentredWhiteSymbol) {
    for (const GlyphCase& glyph : kGlyphs) {
        SCOPED_TRACE(glyph.name);
        const ResourceBlob blob = resources::blob(glyph.id);
        ASSERT_FALSE(blob.empty());
        EXPECT_STREQ(glyph.name, blob.name);
        ASSERT_GT(blob.size, 8u);
        EXPECT_EQ(0, std::memcmp(blob.data, "\x89PNG\r\n\x1a\n", 8));

        gfx::Bitmap bitmap;
        ASSERT_TRUE(bitmap.load_bytes(blob.copy()));
        ASSERT_EQ(glyph.width, bitmap.width());
        ASSERT_EQ(glyph.height, bitmap.height());
        EXPECT_NE(0u, bitmap.pixel_format() & PixelFormatAlpha) << "decoded without an alpha channel";

        const int right = glyph.width - 1;
        const int bottom = glyph.height - 1;
        EXPECT_EQ(0, alpha_of(bitmap.get_pixel(0, 0)));
        EXPECT_EQ(0, alpha_of(bitmap.get_pixel(right, 0)));
        EXPECT_EQ(0, alpha_of(bitmap.get_pixel(0, bottom)));
        EXPECT_EQ(0, alpha_of(bitmap.get_pixel(right, bottom)));

        // The symbol: opaque white pixels whose bounding box sits in the
        // middle (within a pixel each way) and keeps clear of the edges.
        int count = 0, left = glyph.width, top = glyph.height, last_x = -1, last_y = -1;
        for (int y = 0; y < glyph.height; ++y)
            for (int x = 0; x < glyph.width; ++x)
                if (opaque_white(bitmap.get_pixel(x, y))) {
                    ++count;
                    if (x < left) left = x;
                    if (x > last_x) last_x = x;
                    if (y < top) top = y;
                    if (y > last_y) last_y = y;
                }
        ASSERT_GE(count, 10) << "no white symbol";
        EXPECT_LE(std::abs(left - (right - last_x)), 1) << "columns " << left << ".." << last_x;
        EXPECT_GE(left, 2);
        EXPECT_GE(top, 2);
        EXPECT_LE(last_y, bottom - 2);
        // The minimise bar sits low like a taskbar button; every other
        // symbol is centred vertically too.
        if (glyph.id != IDR_CAPTION_MIN_PNG) {
            EXPECT_LE(std::abs(top - (bottom - last_y)), 1) << "rows " << top << ".." << last_y;
        }
    }
}

TEST(CaptionGlyphs, EachButtonHasItsOwnSymbol) {
    // Two ids compiled from the same file would give two buttons one look;
    // the caption and dialog close glyphs share the cross and differ only in
    // the rim, so they are compared as bytes instead.
    std::vector<std::vector<bool>> masks;
    for (const GlyphCase& glyph : kGlyphs) {
        if (glyph.id == IDR_DIALOG_CLOSE_PNG) continue;
        gfx::Bitmap bitmap;
        ASSERT_TRUE(bitmap.load_bytes(resources::blob(glyph.id).copy())) << glyph.name;
        masks.push_back(symbol_mask(bitmap));
    }
    for (std::size_t i = 0; i < masks.size(); ++i)
        for (std::size_t j = i + 1; j < masks.size(); ++j)
            EXPECT_NE(masks[i], masks[j]) << kGlyphs[i].name << " and " << kGlyphs[j].name;

    const ResourceBlob caption = resources::blob(IDR_CAPTION_CLOSE_PNG);
    const ResourceBlob dialog = resources::blob(IDR_DIALOG_CLOSE_PNG);
    ASSERT_FALSE(caption.empty());
    ASSERT_FALSE(dialog.empty());
    EXPECT_NE(caption.copy(), dialog.copy());
}

// The control glyphs: dark arrows on a transparent ground, each pointing its
// own way (the side of its widest row), and the toolbar's drop arrow.
TEST(ControlGlyphs, ArrowsDecodeAtTheirSizesAndPointTheirWay) {
    struct Arrow {
        int id;
        const char* name;
        int width, height;
        char points;  // 'u', 'd', 'l', 'r'
    };
    const Arrow arrows[] = {
        {IDR_ARROW_UP_PNG, "arrow_up.png", 14, 14, 'u'},       {IDR_ARROW_DOWN_PNG, "arrow_down.png", 14, 14, 'd'},
        {IDR_ARROW_LEFT_PNG, "arrow_left.png", 14, 14, 'l'},   {IDR_ARROW_RIGHT_PNG, "arrow_right.png", 14, 14, 'r'},
        {IDR_DROP_ARROW_PNG, "drop_arrow.png", 7, 5, 'd'},
    };
    for (const Arrow& arrow : arrows) {
        SCOPED_TRACE(arrow.name);
        const ResourceBlob blob = resources::blob(arrow.id);
        EXPECT_STREQ(arrow.name, blob.name);
        gfx::Bitmap bitmap;
        ASSERT_TRUE(bitmap.load_bytes(blob.copy()));
        ASSERT_EQ(arrow.width, bitmap.width());
        ASSERT_EQ(arrow.height, bitmap.height());
        // Count the opaque dark pixels per row and per column.
        std::vector<int> rows(std::size_t(arrow.height)), columns(std::size_t(arrow.width));
        for (int y = 0; y < arrow.height; ++y)
            for (int x = 0; x < arrow.width; ++x) {
                const gfx::ARGB c = bitmap.get_pixel(x, y);
                if (alpha_of(c) == 255 && (c & 0xFF) < 0x80) ++rows[std::size_t(y)], ++columns[std::size_t(x)];
            }
        auto first_used = [](const std::vector<int>& counts) {
            std::size_t i = 0;
            while (i < counts.size() && counts[i] == 0) ++i;
            return i;
        };
        auto last_used = [](const std::vector<int>& counts) {
            std::size_t i = counts.size();
            while (i > 0 && counts[i - 1] == 0) --i;
            return i - 1;
        };
        ASSERT_LT(first_used(rows), rows.size()) << "no symbol";
        const bool vertical = arrow.points == 'u' || arrow.points == 'd';
        const std::vector<int>& along = vertical ? rows : columns;
        const int at_start = along[first_used(along)], at_end = along[last_used(along)];
        if (arrow.points == 'u' || arrow.points == 'l')
            EXPECT_LT(at_start, at_end);
        else
            EXPECT_GT(at_start, at_end);
    }
}

}  // namespace
