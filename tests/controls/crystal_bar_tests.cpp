/*
 * Checks the crystal progress bar by having it draw into a memory bitmap and reading single pixels
 * back, so only the test that compares with the screen shows a window. The fixture first sets the
 * shared font and button colour, then makes a 500 x 20 bar with range 0 to 100 on a hidden popup.
 * Tests change position, range or style, paint and compare with the gradient ends, frame and
 * corner colours. The last test goes without the fixture and checks which windows the bar accepts.
 */
#include "base/win_handles.h"
#include "controls/crystal_progress_bar.h"

#include <gtest/gtest.h>

#include <commctrl.h>

#include <string>

namespace {

const COLORREF kButtonFace = RGB(1, 2, 3);  // easy to tell from every style colour
const int kWidth = 500, kHeight = 20;

struct Rgb {
    int r, g, b;
};
Rgb rgb(COLORREF c) { return {GetRValue(c), GetGValue(c), GetBValue(c)}; }

// Whether c lies within the box spanned by two gradient end colours.
bool between(COLORREF c, COLORREF a, COLORREF b) {
    const Rgb x = rgb(c), p = rgb(a), q = rgb(b);
    // A gradient may rise in one channel while it falls in another, hence min and max. From
    // 0xFAF2D4 to 0xFCD652 green runs from 242 down to 214, so with the slack of 2 the values 212
    // to 244 pass.
    auto in = [](int v, int e1, int e2) { return v >= std::min(e1, e2) - 2 && v <= std::max(e1, e2) + 2; };
    return in(x.r, p.r, q.r) && in(x.g, p.g, q.g) && in(x.b, p.b, q.b);
}

class CrystalBar : public ::testing::Test {
protected:
    void SetUp() override {
        // Registers the system's progress bar class, which must exist before the bar's window is
        // created.
        INITCOMMONCONTROLSEX controls = {sizeof controls, ICC_PROGRESS_CLASS};
        ::InitCommonControlsEx(&controls);
        font_.reset(::CreateFontA(12, 0, 0, 0, FW_NORMAL, 0, 0, 0, GB2312_CHARSET, 0, 0, 0, 0, "宋体"));
        // Hands over the bare font handle; font_ stays the owner and, as a member, lives until
        // after TearDown has destroyed the window.
        controls::set_crystal_bar_shared({font_.get(), kButtonFace});
        parent_ = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 600, 100, nullptr, nullptr, nullptr, nullptr);
        ASSERT_TRUE(parent_);
        ASSERT_TRUE(bar_.create(parent_, 10, 10, kWidth, kHeight));
        bar_.set_range(0, 100);
    }
    void TearDown() override { ::DestroyWindow(parent_); }

    // Paints the bar into a bitmap and reads a pixel.
    struct Canvas {
        // The bitmap is made to match the screen DC, because a new memory DC is monochrome and a
        // bitmap matched to it would lose the colours.
        Canvas(int w, int h) : bitmap(::CreateCompatibleBitmap(screen.get(), w, h)), select(dc.get(), bitmap.get()) {}
        win::WindowDC screen{nullptr};
        win::MemoryDC dc{screen.get()};
        win::unique_hbitmap bitmap;
        // Keep this member last: members are built in order of declaration and destroyed in
        // reverse, so the bitmap is deselected before it is deleted.
        win::SelectObjectScope select;
        COLORREF at(int x, int y) const { return ::GetPixel(dc.get(), x, y); }
    };
    std::unique_ptr<Canvas> paint(int w = kWidth, int h = kHeight) {
        auto canvas = std::make_unique<Canvas>(w, h);
        ::SendMessageA(bar_.handle(), WM_PRINTCLIENT, reinterpret_cast<WPARAM>(canvas->dc.get()), PRF_CLIENT);
        return canvas;
    }
    // Looks only at the middle of the bar and counts only exact matches, so smoothed glyph edges
    // do not count.
    int dark_text_pixels(const Canvas& canvas) const {
        int count = 0;
        for (int x = 150; x < 350; ++x)
            for (int y = 3; y < 17; ++y)
                if (canvas.at(x, y) == RGB(0, 0, 0x66)) ++count;  // style 1 text colour 0x660000
        return count;
    }

    win::unique_hfont font_;
    HWND parent_ = nullptr;
    controls::CrystalProgressBar bar_;
};

TEST_F(CrystalBar, PaintsTroughBarFrameAndCutCorners) {
    bar_.set_position(57);
    const auto canvas = paint();
    // Top half of the trough and of the bar (style 1).
    EXPECT_TRUE(between(canvas->at(400, 4), 0xFFFAFB, 0xFFF8EA));
    // Position 57 fills about 285 of the 500 pixels, so x = 100 lies in the bar and x = 400 in the
    // trough. Rows 4 and 15 fall into the upper and the lower half.
    EXPECT_TRUE(between(canvas->at(100, 4), 0xFAF2D4, 0xFCD652));
    EXPECT_TRUE(between(canvas->at(100, 15), 0xED6D3C, 0xF3BF3D));
    EXPECT_EQ(canvas->at(250, 0), 0xD68A1Au);  // frame
    EXPECT_EQ(canvas->at(0, 0), kButtonFace);
    EXPECT_EQ(canvas->at(1, 0), kButtonFace);
    // The cut corner: the first two pixels of the top row show the button face and the frame
    // passes through (1, 1). The opposite corner mirrors this.
    EXPECT_EQ(canvas->at(1, 1), 0xD68A1Au);
    EXPECT_EQ(canvas->at(kWidth - 1, kHeight - 1), kButtonFace);
    EXPECT_EQ(canvas->at(kWidth - 2, kHeight - 2), 0xD68A1Au);
}

TEST_F(CrystalBar, EmptyAndFullBar) {
    bar_.set_position(0);
    auto canvas = paint();
    EXPECT_TRUE(between(canvas->at(5, 4), 0xFFFAFB, 0xFFF8EA));
    bar_.set_position(100);
    canvas = paint();
    EXPECT_TRUE(between(canvas->at(kWidth - 4, 4), 0xFAF2D4, 0xFCD652));
}

TEST_F(CrystalBar, TextStyleDrawsTheTextOnlyWhenItHasOne) {
    bar_.set_position(57);
    bar_.set_text_style(0, "当前进度:");
    EXPECT_EQ(dark_text_pixels(*paint()), 0);
    bar_.set_text_style(5, "当前进度:");
    EXPECT_GT(dark_text_pixels(*paint()), 20);
}

TEST_F(CrystalBar, ColourStyleOutsideTheTableIsStyleOne) {
    bar_.set_color_style(9);
    EXPECT_EQ(bar_.color_style(), 1);
    // A valid style after the rejected one shows that the fallback to 1 applies only to numbers
    // outside the table.
    bar_.set_color_style(4);
    EXPECT_EQ(bar_.color_style(), 4);
    bar_.set_position(100);
    EXPECT_EQ(paint()->at(250, 0), 0x4ACC3Eu);  // green frame
}

TEST_F(CrystalBar, RangeAndPositionAreTheControls) {
    bar_.set_range(10, 60);
    int low = 0, high = 0;
    bar_.range(low, high);
    EXPECT_EQ(low, 10);
    EXPECT_EQ(high, 60);
    bar_.set_position(35);
    // Reported in units of the range, not in percent: 35 is halfway from 10 to 60 and must not
    // come back as 50.
    EXPECT_EQ(bar_.position(), 35);
    EXPECT_EQ(bar_.width(), kWidth);
    EXPECT_EQ(bar_.height(), kHeight);
    EXPECT_EQ(bar_.create(parent_, 0, 0, 1, 1), bar_.handle());  // already created
}

TEST_F(CrystalBar, TheScreenShowsThePrintedPictureAfterEachStepAndAResize) {
    // Paints to the screen go through a picture the bar keeps while its
    // size stays; what they show must be what a fresh paint makes.
    ::ShowWindow(parent_, SW_SHOWNOACTIVATE);
    ::UpdateWindow(parent_);
    bar_.set_text_style(5, "当前进度:");
    auto screen_matches_print = [&](const char* when) {
        RECT size;
        ::GetWindowRect(bar_.handle(), &size);
        const int w = size.right - size.left, h = size.bottom - size.top;
        const auto printed = paint(w, h);
        win::WindowDC screen(bar_.handle());
        win::unique_hrgn shape(::CreateRectRgn(0, 0, 0, 0));
        // GetWindowRgn copies into a region that must already exist, hence the empty one above.
        // ERROR would mean the window has no shape set.
        ASSERT_NE(::GetWindowRgn(bar_.handle(), shape.get()), ERROR) << when;
        int differing = 0, compared = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (!::PtInRegion(shape.get(), x, y)) continue;  // cut off by the rounded corners
                ++compared;
                if (::GetPixel(screen.get(), x, y) != printed->at(x, y)) ++differing;
            }
        // Without this an empty region would skip each pixel and the comparison would pass with
        // nothing compared.
        EXPECT_GT(compared, w * h / 2) << when;
        EXPECT_EQ(differing, 0) << when;
    };
    // The step from 57 to 58 moves the bar's end by only 5 pixels, which the kept picture must not
    // miss.
    for (int position : {0, 57, 58, 100}) {
        bar_.set_position(position);
        screen_matches_print(("position " + std::to_string(position)).c_str());
    }
    const int wider = kWidth + 40, taller = kHeight + 4;
    // At 540 x 24 the picture kept for the old size no longer fits, so the next paint has to go
    // through a new one.
    bar_.move(nullptr, nullptr, &wider, &taller, false);
    ::UpdateWindow(bar_.handle());
    bar_.set_position(40);
    screen_matches_print("resized");
}

TEST(CrystalBarAttach, OnlyProgressControls) {
    controls::CrystalProgressBar bar;
    EXPECT_EQ(bar.create(reinterpret_cast<HWND>(0x1234), 0, 0, 10, 10), nullptr);
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    // Remembered to show that a refused attach leaves the window's procedure as it was.
    const LONG_PTR proc = ::GetWindowLongPtrA(label, GWLP_WNDPROC);
    EXPECT_EQ(bar.attach(label), 0);
    EXPECT_EQ(::GetWindowLongPtrA(label, GWLP_WNDPROC), proc);
    EXPECT_FALSE(bar.is_created());

    // Created with a sunken edge on purpose, so that the cleared extended style below is attach's
    // doing.
    HWND progress = ::CreateWindowExA(WS_EX_CLIENTEDGE, PROGRESS_CLASSA, "", WS_POPUP, 0, 0, 100, 10, nullptr, nullptr,
                                      nullptr, nullptr);
    EXPECT_EQ(bar.attach(progress), 1);
    EXPECT_EQ(::GetWindowLongA(progress, GWL_EXSTYLE), 0);
    EXPECT_EQ(bar.attach(progress), 0);  // already holds a bar
    ::DestroyWindow(progress);
    ::DestroyWindow(label);
}

}  // namespace
