// Toolbars: installed with the toolbar keys, made containers only when they
// host windows, repainted with the hot item after the mouse moves, and
// disabled icons in grey.
#include "base/win_handles.h"
#include "skin/controls/containers.h"
#include "skin/controls/toolbars.h"
#include "skin/paint.h"
#include "tests/skin_containers/fixture.h"

#include <commctrl.h>

#include <vector>

namespace {

using container_test::SkinnedParent;

class Toolbar : public SkinnedParent {
protected:
    // A flat toolbar of three buttons 40 x 30 without pictures or texts.
    HWND make_toolbar() {
        // CCS_NORESIZE keeps the toolbar at the size given instead of letting it fit itself to its
        // parent, and CCS_NODIVIDER leaves out the line along its top. TBSTYLE_FLAT is what gives
        // the buttons a hot state.
        HWND toolbar = child(TOOLBARCLASSNAMEA, "", TBSTYLE_FLAT | CCS_NORESIZE | CCS_NODIVIDER, 10, 40, 300, 36);
        ::SendMessageA(toolbar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
        // The control has to know the size of TBBUTTON before buttons are added, hence the message
        // just above.
        TBBUTTON buttons[3] = {};
        for (int i = 0; i < 3; ++i) {
            buttons[i].iBitmap = I_IMAGENONE;
            buttons[i].idCommand = 100 + i;
            buttons[i].fsState = TBSTATE_ENABLED;
            buttons[i].fsStyle = BTNS_BUTTON;
            buttons[i].iString = -1;
        }
        ::SendMessageA(toolbar, TB_ADDBUTTONSA, 3, reinterpret_cast<LPARAM>(buttons));
        ::SendMessageA(toolbar, TB_SETBUTTONSIZE, 0, MAKELPARAM(40, 30));
        return toolbar;
    }
    // Bars are numbered from 1 like containers. With no such bar, at() throws and the test fails
    // instead of reading past the end.
    skin::BarSkin& bar(std::size_t i = 1) { return record().toolbars.at(i - 1); }
    RECT item_rect(HWND toolbar, int index) {
        RECT r = {};
        ::SendMessageA(toolbar, TB_GETITEMRECT, WPARAM(index), reinterpret_cast<LPARAM>(&r));
        return r;
    }
    // Compares every third pixel, 2 in from the edges, between composite and skin. For a 40 x 30
    // button that is 12 columns by 9 rows, 108 points, and a single difference is enough to answer
    // false.
    bool looks_bare(HWND toolbar, const RECT& r) {
        for (int y = r.top + 2; y < r.bottom - 2; y += 3)
            for (int x = r.left + 2; x < r.right - 2; x += 3)
                if (composite_at(toolbar, x, y) != skin_at(toolbar, x, y)) return false;
        return true;
    }
};

TEST_F(Toolbar, WithoutWindowsOnItAToolbarIsNoContainer) {
    HWND toolbar = make_toolbar();
    container_test::log_messages(toolbar);
    // Only the skinned window is named; the toolbar has to be found among its children.
    skin::skin_toolbars(index_, window_);
    ASSERT_EQ(record().toolbars.size(), 1u);
    EXPECT_EQ(bar().hwnd, toolbar);
    EXPECT_TRUE(bar().repaint_needed);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(toolbar, skin::kPropToolbarIndex)), 1);
    EXPECT_EQ(reinterpret_cast<std::size_t>(::GetPropA(toolbar, skin::kPropToolbarOwner)), index_);
    // Toolbars keep their number, owner and previous procedure under property names of their own.
    // A container's procedure can then sit on the same window without either overwriting the
    // other's entry.
    EXPECT_EQ(::GetPropA(toolbar, skin::kPropToolbarPreviousProc),
              reinterpret_cast<HANDLE>(container_test::logging_proc()));
    EXPECT_EQ(::GetPropA(toolbar, skin::kPropPreviousProc), nullptr);
    EXPECT_EQ(::GetPropA(toolbar, skin::kPropBitmap), nullptr) << "the image list is not the engine's to delete";
    EXPECT_TRUE(record().tabs.empty());
    // Skinned once.
    skin::skin_toolbars(index_, window_);
    // A bar that is already installed is refused, and the list does not grow.
    EXPECT_FALSE(skin::skin_bar(toolbar));
    EXPECT_EQ(record().toolbars.size(), 1u);

    ::DestroyWindow(toolbar);
    EXPECT_TRUE(record().toolbars.empty());
    EXPECT_TRUE(container_test::saw(toolbar, WM_NCDESTROY));
}

TEST_F(Toolbar, AWindowOnTheToolbarMakesItAContainerOfTheBarsTint) {
    HWND toolbar = make_toolbar();
    // The combo box has to be on the toolbar before skin_bar runs, since its presence is what
    // makes the bar a container.
    HWND combo = child("COMBOBOX", "", CBS_DROPDOWNLIST, 150, 4, 100, 120, toolbar);
    ASSERT_TRUE(combo);
    ASSERT_TRUE(skin::skin_bar(toolbar, std::nullopt, RGB(0, 0, 255), 100));
    ASSERT_EQ(record().tabs.size(), 1u);
    const skin::ContainerSkin& container = record().tabs[0];
    EXPECT_EQ(container.hwnd, toolbar);
    EXPECT_FALSE(container.paint_enabled) << "the bar paints itself";
    EXPECT_EQ(container.tint_colour, RGB(0, 0, 255));
    EXPECT_EQ(container.tint_alpha, 100);
    // Two procedures of the engine are now stacked on one window, each with its own link to the
    // one below. The destruction has to run through both, so that both lists end up empty.
    EXPECT_TRUE(::GetPropA(toolbar, skin::kPropPreviousProc)) << "the container procedure above the bar's";
    EXPECT_TRUE(::GetPropA(toolbar, skin::kPropToolbarPreviousProc));

    ::DestroyWindow(toolbar);
    EXPECT_TRUE(record().tabs.empty());
    EXPECT_TRUE(record().toolbars.empty());
}

TEST_F(Toolbar, MouseMovesRepaintTheButtonsWithTheHotOne) {
    HWND toolbar = make_toolbar();
    skin::skin_toolbars(index_, window_);
    show();
    ::InvalidateRect(toolbar, nullptr, FALSE);
    ::UpdateWindow(toolbar);
    // The first paint takes the mark down, so the one seen after the mouse message must come from
    // that message.
    ASSERT_FALSE(bar().repaint_needed);
    EXPECT_TRUE(looks_bare(toolbar, item_rect(toolbar, 1))) << "plain buttons show no face";

    // The message is sent by hand with a point in the middle of the second button, in the
    // toolbar's client coordinates, so the real cursor plays no part.
    const RECT second = item_rect(toolbar, 1);
    ::SendMessageA(toolbar, WM_MOUSEMOVE, 0, MAKELPARAM((second.left + second.right) / 2, (second.top + second.bottom) / 2));
    EXPECT_TRUE(bar().repaint_needed);
    EXPECT_TRUE(bar().tracking);
    // The hot item is a button index, not a command id: 1 is the second button, whose command is
    // 101.
    ASSERT_EQ(::SendMessageA(toolbar, TB_GETHOTITEM, 0, 0), 1);
    ::InvalidateRect(toolbar, nullptr, FALSE);
    ::UpdateWindow(toolbar);
    EXPECT_FALSE(bar().repaint_needed);
    EXPECT_FALSE(looks_bare(toolbar, item_rect(toolbar, 1))) << "the hot face";
    // The first button stays bare, so only the hot one gets a face.
    EXPECT_TRUE(looks_bare(toolbar, item_rect(toolbar, 0)));

    // Without repaint_needed a paint copies the composite back: a mark
    // made there stays.
    POINT mark = {5, 5};
    ::MapWindowPoints(toolbar, window_, &mark, 1);
    ::SetPixel(record().dc_frame.get(), mark.x, mark.y, RGB(1, 2, 3));
    ::InvalidateRect(toolbar, nullptr, FALSE);
    ::UpdateWindow(toolbar);
    EXPECT_EQ(::GetPixel(record().dc_frame.get(), mark.x, mark.y), RGB(1, 2, 3));

    ::SendMessageA(toolbar, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(bar().tracking);
    // Leaving must mark the bar as well; otherwise the next paint would copy the hot face back
    // from the composite.
    EXPECT_TRUE(bar().repaint_needed);
    ::InvalidateRect(toolbar, nullptr, FALSE);
    ::UpdateWindow(toolbar);
    EXPECT_TRUE(looks_bare(toolbar, item_rect(toolbar, 1)));
}

// An image list of one 4 x 1 image of the given pixels, opaque.
win::unique_himagelist make_images(const std::vector<COLORREF>& pixels) {
    std::vector<std::uint32_t> bits;
    // A COLORREF keeps red in its lowest byte, while a 32-bit bitmap pixel keeps blue there, so
    // the two are swapped: RGB(255, 0, 0) is 0x0000FF and becomes 0xFF0000.
    for (COLORREF c : pixels) bits.push_back((GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c));
    win::unique_hbitmap colour(::CreateBitmap(int(pixels.size()), 1, 1, 32, bits.data()));
    // A row of a monochrome bitmap is padded to 16 bits, so the four pixels used here need one
    // word and the eight words are ample. A 0 bit in the mask means that the pixel is drawn.
    const std::vector<std::uint16_t> mask_bits(8, 0);  // all opaque
    win::unique_hbitmap mask(::CreateBitmap(int(pixels.size()), 1, 1, 1, mask_bits.data()));
    win::unique_himagelist images(::ImageList_Create(int(pixels.size()), 1, ILC_COLOR24 | ILC_MASK, 1, 0));
    // Add returns the index of the new image, 0 in an empty list, or -1 on failure. The list keeps
    // copies, so both bitmaps may go when the function returns.
    if (images && ::ImageList_Add(images.get(), colour.get(), mask.get()) != 0) images.reset();
    return images;
}

TEST_F(Toolbar, DisabledIconDropsItsGreysAndShowsItsColoursInGrey) {
    // A green that none of the expected greys can equal, so a pixel still showing it was not drawn
    // on.
    const COLORREF ground = RGB(0, 200, 0);
    win::unique_himagelist images = make_images({RGB(255, 0, 0), RGB(128, 128, 128), RGB(0, 0, 0), RGB(30, 60, 90)});
    ASSERT_TRUE(images);
    for (BYTE state : {BYTE(0), BYTE(TBSTATE_INDETERMINATE)}) {
        // Room for the 4 x 1 icon at (2, 1), which covers columns 2 to 5 of the middle row, with
        // ground left on all sides.
        win::BitmapDC target = skin::new_memory_dc(8, 3);
        ASSERT_TRUE(target);
        win::unique_hbrush fill(::CreateSolidBrush(ground));
        const RECT all = {0, 0, 8, 3};
        ::FillRect(target.get(), &all, fill.get());
        skin::grey_icon(target.get(), 2, 1, images.get(), 0, state);
        const bool red = state == TBSTATE_INDETERMINATE;
        // The grey is the mean of the three channels: (255 + 0 + 0) / 3 = 85. The indeterminate
        // state adds 20 to red alone, giving 105, 85, 85.
        EXPECT_EQ(::GetPixel(target.get(), 2, 1), red ? RGB(105, 85, 85) : RGB(85, 85, 85));
        EXPECT_EQ(::GetPixel(target.get(), 3, 1), ground) << "grey drops out";
        EXPECT_EQ(::GetPixel(target.get(), 4, 1), ground) << "black drops out";
        // By the same sum (30 + 60 + 90) / 3 = 60, and 80 in red for the indeterminate state.
        EXPECT_EQ(::GetPixel(target.get(), 5, 1), red ? RGB(80, 60, 60) : RGB(60, 60, 60));
        // The column just left of the icon, which must stay untouched.
        EXPECT_EQ(::GetPixel(target.get(), 1, 1), ground);
    }
}

}  // namespace
