// Engine-drawn labels: the whole text whatever its length, glow on and
// off, right alignment, and hidden labels kept out of the composite.
#include "skin/engine.h"
#include "skin/labels.h"
#include "skin/skin_window.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a skinned window with one engine-drawn STATIC label, and judges the drawing by
// comparing two images of the window: the finished frame and the bare skin background. Where they
// differ inside the label's rectangle, the label has drawn. Tests style the label, set its text
// and pump messages so that painting is done before they count pixels.
class Label : public ::testing::Test {
protected:
    void SetUp() override {
        skin_test::start_engine();
        window_ = skin_test::make_window(WS_POPUP, 600, 460);
        ASSERT_TRUE(skin::skin_window(window_));
        // Created and added after its parent is skinned, since add_label refuses a label on a
        // plain window.
        label_ = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_LEFT, kX, kY, kW, kH, window_,
                                   nullptr, nullptr, nullptr);
        ASSERT_EQ(skin::add_label(label_), 1);
        ::ShowWindow(window_, SW_SHOW);
        skin_test::pump();
    }
    void TearDown() override {
        ::DestroyWindow(window_);
        skin_test::pump();
    }
    skin::WindowSkinRecord& record() { return skin::record_at(skin::record_of(window_)); }
    // Pixels of the label in the composite that differ from the bare skin.
    int drawn_pixels(int top, int bottom, int left = 0, int right = kW) {
        // Rows and columns are given relative to the label, with the end excluded, and shifted by
        // kX and kY to window positions.
        const skin_test::Pixels frame(record().dc_frame.get()), skin(record().dc_background.get());
        int count = 0;
        for (int y = kY + top; y < kY + bottom; y += 1)
            for (int x = kX + left; x < kX + right; x += 1)
                if (frame.at(x, y) != skin.at(x, y)) ++count;
        return count;
    }
    // Scans columns from the right and stops at the first that differs from the skin. The result
    // is relative to the label, or -1 when nothing is drawn.
    int rightmost_drawn_column() {
        const skin_test::Pixels frame(record().dc_frame.get()), skin(record().dc_background.get());
        for (int x = kW - 1; x >= 0; --x)
            for (int y = 0; y < kH; ++y)
                if (frame.at(kX + x, kY + y) != skin.at(kX + x, kY + y)) return x;
        return -1;
    }
    // The label ends at 540,410, inside the 600 x 460 window, so every pixel read lies within both
    // images.
    static constexpr int kX = 40, kY = 130, kW = 500, kH = 280;
    HWND window_ = nullptr;
    HWND label_ = nullptr;
};

TEST_F(Label, ShowsTextPastEightKilobytes) {
    skin::LabelOptions options;
    options.font_size = 14;
    options.line_align = 0;
    skin::style_label(label_, options);
    // A first line longer than any fixed buffer, with a double-byte
    // character across the 8 KB mark, then the line that must still show.
    Text text(8191, 'x');
    // The x characters fill bytes 0 to 8190, so this character takes bytes 8191 and 8192, one on
    // each side of the mark.
    text += "内";
    text += Text(300, 'y');
    // The line break starts at byte 8493 (8191 + 2 + 300), so text cut at 8 KB would lose the
    // second line altogether.
    text += "\r\n内存：8 GB";
    ::SetWindowTextA(label_, text.c_str());
    skin_test::pump();
    EXPECT_GT(drawn_pixels(0, 24), 0) << "first line";
    EXPECT_GT(drawn_pixels(26, 60), 20) << "the line after the 8 KB mark";
}

TEST_F(Label, GlowComesAndGoesWithItsColour) {
    auto green_pixels = [&] {
        int count = 0;
        for (int y = kY; y < kY + 60; ++y)
            for (int x = kX; x < kX + 200; ++x) {
                const COLORREF c = ::GetPixel(record().dc_frame.get(), x, y);
                // Green must lead both other channels by more than 40, so white, grey and faintly
                // tinted pixels do not count: 0,255,0 does, 200,200,200 does not.
                if (GetGValue(c) > GetRValue(c) + 40 && GetGValue(c) > GetBValue(c) + 40) ++count;
            }
        return count;
    };
    skin::LabelOptions glow;
    // Reads as green whether red or blue is the low byte.
    glow.glow_colour = 0x00FF00;
    glow.line_align = 0;
    skin::style_label(label_, glow);
    ::SetWindowTextA(label_, "检测结果");
    skin_test::pump();
    EXPECT_GT(green_pixels(), 10);

    skin::LabelOptions plain;
    // -1 means no glow. It must also remove the one already drawn, not just leave out the next.
    plain.glow_colour = -1;
    skin::style_label(label_, plain);
    ::UpdateWindow(label_);
    skin_test::pump();
    EXPECT_EQ(green_pixels(), 0);
    EXPECT_GT(drawn_pixels(0, 60), 0) << "the text itself stays";
}

TEST_F(Label, RightAlignedTextStaysFlushRight) {
    skin::LabelOptions options;
    options.align = 2;
    options.line_align = 0;
    skin::style_label(label_, options);
    ::SetWindowTextA(label_, "操作系统：");
    skin_test::pump();
    const int long_right = rightmost_drawn_column();
    ::SetWindowTextA(label_, "主板：");
    skin_test::pump();
    const int short_right = rightmost_drawn_column();
    // Rules out text drawn on the left, and the -1 of an empty label, before the two edges are
    // compared.
    ASSERT_GT(long_right, kW / 2);
    // Both texts end in the same full-width colon, so their last drawn columns should nearly agree
    // despite the different lengths.
    EXPECT_NEAR(short_right, long_right, 3);
}

TEST_F(Label, HiddenLabelStaysOutOfTheComposite) {
    ::ShowWindow(label_, SW_HIDE);
    skin_test::pump();
    ::SetWindowTextA(label_, "检测结果：建议装");
    skin_test::pump();
    // Text set while the label is hidden must not bring it into the frame.
    EXPECT_EQ(drawn_pixels(0, kH), 0);
    ::ShowWindow(label_, SW_SHOW);
    skin_test::pump();
    ::UpdateWindow(label_);
    EXPECT_GT(drawn_pixels(0, kH), 0) << "drawn once it shows";
}

}  // namespace
