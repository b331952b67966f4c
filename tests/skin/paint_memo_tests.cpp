// The paint memo: a picture is copied back only for the same background
// and the same inputs, and exactly as it was kept.
#include "skin/paint.h"
#include "skin/paint_memo.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using skin::PaintInputs;
using skin::PaintMemo;

std::uint32_t* pixels(const win::BitmapDC& image) {
    DIBSECTION section = {};
    if (::GetObjectA(image.bitmap(), sizeof section, &section) != int(sizeof section)) return nullptr;
    ::GdiFlush();
    return static_cast<std::uint32_t*>(section.dsBm.bmBits);
}

// A w x h image filled with `background`, as a composed background would be.
win::BitmapDC background(int w, int h, std::uint32_t colour) {
    win::BitmapDC image = skin::new_memory_dc(w, h);
    if (std::uint32_t* p = pixels(image)) std::fill(p, p + w * h, colour);
    return image;
}

PaintInputs inputs(int state, const Text& caption = "确定") {
    PaintInputs made;
    made.add(state).add(caption);
    return made;
}

// Draws a "picture" over the background: a GDI rectangle, so the memo has
// to see GDI's pending drawing too.
void draw(const win::BitmapDC& image, COLORREF colour) {
    win::unique_hbrush brush(::CreateSolidBrush(colour));
    RECT rect{2, 2, image.width() - 2, image.height() - 2};
    ::FillRect(image.get(), &rect, brush.get());
}

std::vector<std::uint32_t> copy_of(const win::BitmapDC& image) {
    const std::uint32_t* p = pixels(image);
    return std::vector<std::uint32_t>(p, p + image.width() * image.height());
}

TEST(PaintMemo, ReplaysTheKeptPictureForTheSameBackgroundAndInputs) {
    PaintMemo memo;
    win::BitmapDC first = background(20, 10, 0x00336699);
    ASSERT_TRUE(first);
    EXPECT_FALSE(memo.replay(first, inputs(1))) << "nothing kept yet";
    draw(first, RGB(200, 10, 10));
    memo.keep(first);
    const std::vector<std::uint32_t> drawn = copy_of(first);

    win::BitmapDC second = background(20, 10, 0x00336699);
    ASSERT_TRUE(memo.replay(second, inputs(1)));
    EXPECT_EQ(copy_of(second), drawn);
}

TEST(PaintMemo, DrawsAgainWhenAnythingDiffers) {
    struct Case {
        const char* what;
        int width, height;
        std::uint32_t colour;
        int state;
        Text caption;
        int changed_pixel;  // -1: none
    };
    const Case cases[] = {
        {"another state", 20, 10, 0x00336699, 2, "确定", -1},
        {"another caption", 20, 10, 0x00336699, 1, "取消", -1},
        {"another size", 21, 10, 0x00336699, 1, "确定", -1},
        {"another background", 20, 10, 0x00336600, 1, "确定", -1},
        {"one background pixel changed", 20, 10, 0x00336699, 1, "确定", 137},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PaintMemo memo;
        win::BitmapDC first = background(20, 10, 0x00336699);
        ASSERT_FALSE(memo.replay(first, inputs(1)));
        draw(first, RGB(200, 10, 10));
        memo.keep(first);

        win::BitmapDC second = background(c.width, c.height, c.colour);
        if (c.changed_pixel >= 0) pixels(second)[c.changed_pixel] ^= 1;
        const std::vector<std::uint32_t> untouched = copy_of(second);
        EXPECT_FALSE(memo.replay(second, inputs(c.state, c.caption)));
        EXPECT_EQ(copy_of(second), untouched) << "a miss leaves the background for drawing";
    }
}

// A control going back and forth between looks finds each again; past the
// memo's size the look used longest ago is drawn again.
TEST(PaintMemo, KeepsAsManyLooksAsItsSizeAndDropsTheOneUsedLongestAgo) {
    PaintMemo memo(2);
    const COLORREF inks[] = {RGB(200, 10, 10), RGB(10, 200, 10), RGB(10, 10, 200)};
    std::vector<std::uint32_t> drawn[3];
    // Each look drawn with its own state and ink; true when it came back kept.
    auto paint = [&](int look) {
        win::BitmapDC image = background(20, 10, 0x00336699);
        const bool replayed = memo.replay(image, inputs(look));
        if (replayed) {
            EXPECT_EQ(copy_of(image), drawn[look]) << "look " << look << " comes back as it was drawn";
        } else {
            draw(image, inks[look]);
            memo.keep(image);
            drawn[look] = copy_of(image);
        }
        return replayed;
    };
    EXPECT_FALSE(paint(0));
    EXPECT_FALSE(paint(1));
    EXPECT_TRUE(paint(0)) << "hot and back: both kept";
    EXPECT_TRUE(paint(1));
    EXPECT_EQ(memo.kept(), 2u);
    EXPECT_FALSE(paint(2)) << "a third look";
    EXPECT_FALSE(paint(0)) << "look 0 was used longest ago: it went for look 2";
    EXPECT_TRUE(paint(2));
    EXPECT_EQ(memo.kept(), 2u);
}

TEST(PaintMemo, KeepsOnlyWhatFollowsANotedBackground) {
    PaintMemo memo;
    win::BitmapDC image = background(8, 8, 0x00FFFFFF);
    memo.keep(image);  // no replay before: nothing to pair the picture with
    EXPECT_FALSE(memo.replay(image, inputs(0)));
    draw(image, RGB(0, 0, 0));
    memo.keep(image);
    memo.forget();
    win::BitmapDC again = background(8, 8, 0x00FFFFFF);
    EXPECT_FALSE(memo.replay(again, inputs(0))) << "forgotten";
}

}  // namespace
