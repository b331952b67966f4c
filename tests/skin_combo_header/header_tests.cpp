// Skinned headers, alone and inside a list view: installation, the item
// faces, the hot and pressed items, icons from an image list that stays its
// owner's, and removal.
#include "skin/controls/headers.h"
#include "tests/skin/support.h"
#include "tests/skin_combo_header/fixture.h"

#include <commctrl.h>

namespace {

using namespace combo_header_test;

const int kItemWidth = 80;

class Headers : public SkinnedControls {
protected:
    // The header is 280 wide, so three items of 80 end at 240 and leave 40 pixels past the last
    // one.
    HWND header(DWORD style, int y, int items = 3) {
        HWND made = child(WC_HEADERA, style, 10, y, 280, 24);
        for (int i = 0; i < items; ++i) add_item(made, i, "Item", 0);
        return made;
    }
    // Every item names image 0, but it asks for the picture to be shown only when the caller
    // passes HDF_IMAGE in extra_format.
    static void add_item(HWND target, int position, const char* text, int extra_format, int width = kItemWidth) {
        HDITEMA item = {};
        item.mask = HDI_TEXT | HDI_WIDTH | HDI_FORMAT | HDI_IMAGE;
        item.cxy = width;
        item.pszText = const_cast<char*>(text);
        item.fmt = HDF_LEFT | HDF_STRING | extra_format;
        item.iImage = 0;
        ::SendMessageA(target, HDM_INSERTITEMA, WPARAM(position), reinterpret_cast<LPARAM>(&item));
    }
    static int height_of(HWND window) {
        RECT rect;
        ::GetWindowRect(window, &rect);
        return rect.bottom - rect.top;
    }
    // The washed skin without an item face: white at the engine's control opacity over the bare
    // skin pixel.
    COLORREF ground(HWND control, int x, int y) const {
        return blend(skin_pixel(control, x, y), 0xFFFFFF, skin::engine().control_alpha);
    }
    // Positions count from 1, as kPropIndex, hot_control and hot_item do, with 0 left to mean
    // none. A position outside the list makes at() throw instead of reading a wrong record.
    const skin::HeaderSkin& element(std::size_t position) const { return record().headers.at(position - 1); }
    // Counts from from_x up to but not including to_x, and leaves out two rows at the top and
    // bottom. The limit of 90 also takes in pure red, whose brightness is 255 / 3 = 85, so a range
    // meant for text must not cover a red icon.
    int dark_pixels(HWND control, int from_x, int to_x) const {
        int dark = 0;
        for (int y = 2; y < height_of(control) - 2; ++y)
            for (int x = from_x; x < to_x; ++x)
                if (brightness(frame_pixel(control, x, y)) < 90) ++dark;
        return dark;
    }
};

TEST_F(Headers, ItemFacesFollowTheStyle) {
    HWND clickable = header(HDS_HORZ | HDS_BUTTONS, 40);
    HWND plain = header(HDS_HORZ, 80);
    watch(clickable);
    watch(plain);
    const std::size_t index = skin();
    ASSERT_EQ(record().headers.size(), 2u);
    const COLORREF accent = skin::engine().theme.accent_colour;
    const struct {
        HWND window;
        bool clickable;
        // Each face is a pair of colours with their opacities: HDS_BUTTONS goes from white at 80
        // down to the accent at 120, while a header without it fades the accent from 60 to 10.
        COLORREF top, top_alpha, bottom, bottom_alpha;
    } cases[] = {
        {clickable, true, 0xFFFFFF, 80, accent, 120},
        {plain, false, accent, 60, accent, 10},
    };
    for (std::size_t i = 0; i < 2; ++i) {
        const auto& c = cases[i];
        SCOPED_TRACE(c.clickable ? "clickable" : "plain");
        EXPECT_EQ(element(i + 1).hwnd, c.window);
        EXPECT_EQ(element(i + 1).clickable, c.clickable);
        EXPECT_EQ(property(c.window, skin::kPropIndex), INT_PTR(i + 1));
        EXPECT_EQ(property(c.window, skin::kPropOwner), INT_PTR(index));

        // Empties the log first, so that what is checked below comes from this redraw alone;
        // RDW_UPDATENOW makes the painting happen before RedrawWindow returns.
        take_messages(c.window);
        ::RedrawWindow(c.window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        const std::vector<UINT> seen = take_messages(c.window);
        EXPECT_FALSE(received(seen, WM_PAINT)) << "the skin paints every item";
        EXPECT_FALSE(received(seen, WM_ERASEBKGND));

        // A vertical gradient over the washed skin.
        const int h = height_of(c.window), x = 40;
        EXPECT_TRUE(close_to(frame_pixel(c.window, x, 0), blend(ground(c.window, x, 0), c.top, c.top_alpha), 8));
        EXPECT_TRUE(close_to(frame_pixel(c.window, x, h - 1),
                             blend(ground(c.window, x, h - 1), c.bottom, c.bottom_alpha), 8));
        // The divider at each item's right edge is darker at its top.
        EXPECT_LT(brightness(frame_pixel(c.window, kItemWidth - 1, 1)), brightness(frame_pixel(c.window, x, 1)));
        // The item's text, black.
        EXPECT_GT(dark_pixels(c.window, 0, kItemWidth - 2), 5);
        // A header of its own runs its last item to its right edge.
        EXPECT_TRUE(close_to(frame_pixel(c.window, 275, 3), frame_pixel(c.window, 3 * kItemWidth - 20, 3), 2));
    }
}

TEST_F(Headers, HotItemAwayFromTheDividersAndPressedItem) {
    HWND h = header(HDS_HORZ | HDS_BUTTONS, 40);
    watch(h);
    skin();
    // The row is three pixels above the bottom edge; x = 40 and x = 120 are the middles of the
    // first two items. Their cold colours are kept as the baseline for every later comparison.
    const int y = height_of(h) - 3;
    const COLORREF first_cold = frame_pixel(h, 40, y), second_cold = frame_pixel(h, 120, y);
    take_messages(h);

    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(120, 5));
    EXPECT_TRUE(element(1).hot);
    EXPECT_EQ(element(1).hot_item, 2);
    // hot_item is the item under the mouse and painted_hot_item the one drawn with the hot face.
    // They agree here and part only while a button is held, further down.
    EXPECT_EQ(element(1).painted_hot_item, 2);
    EXPECT_EQ(record().hot_kind, 9);
    EXPECT_EQ(record().hot_control, 1);
    EXPECT_EQ(record().pointer_control, 1);
    EXPECT_FALSE(close_to(frame_pixel(h, 120, y), second_cold, 6)) << "the hot item takes its own face";
    EXPECT_TRUE(close_to(frame_pixel(h, 40, y), first_cold, 1));

    // On the divider between the first two items no item is hot.
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(kItemWidth - 2, 5));
    // x = 78 is within the 5 pixel grip before the divider at 80, so the hit test answers 0. The
    // header then stops being hot, although the mouse is still over it.
    EXPECT_EQ(element(1).hot_item, 0);
    EXPECT_EQ(element(1).painted_hot_item, 0);
    EXPECT_FALSE(element(1).hot);
    EXPECT_TRUE(close_to(frame_pixel(h, 120, y), second_cold, 1));
    EXPECT_TRUE(close_to(frame_pixel(h, 40, y), first_cold, 1));

    // Pressed on the second item, the hot face stays where it was.
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(120, 5));
    ::SendMessageA(h, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(120, 5));
    EXPECT_TRUE(element(1).pressed);
    EXPECT_EQ(element(1).pressed_item, 2);
    ::SendMessageA(h, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(40, 5));
    EXPECT_EQ(element(1).hot_item, 1);
    // The mouse has moved to item 1 with the button down: hot_item follows it, but the drawn face
    // stays on item 2, where the press began.
    EXPECT_EQ(element(1).painted_hot_item, 2);
    ::SendMessageA(h, WM_LBUTTONUP, 0, MAKELPARAM(40, 5));
    EXPECT_FALSE(element(1).pressed);
    EXPECT_EQ(element(1).pressed_item, 0);

    ::SendMessageA(h, WM_MOUSELEAVE, 0, 0);
    EXPECT_FALSE(element(1).hot);
    EXPECT_EQ(element(1).hot_item, 0);
    EXPECT_EQ(element(1).painted_hot_item, 0);
    EXPECT_EQ(record().hot_control, 0);
    EXPECT_TRUE(close_to(frame_pixel(h, 40, y), first_cold, 1));
    EXPECT_TRUE(close_to(frame_pixel(h, 120, y), second_cold, 1));

    // The log was last emptied before the first move, so it holds the whole sequence of moves,
    // press, release and leave.
    const std::vector<UINT> seen = take_messages(h);
    for (UINT message : {UINT(WM_MOUSEMOVE), UINT(WM_LBUTTONDOWN), UINT(WM_LBUTTONUP), UINT(WM_MOUSELEAVE)})
        EXPECT_TRUE(received(seen, message)) << "message 0x" << std::hex << message << " goes on to the header";
}

TEST_F(Headers, ListViewHeaderTakesTheListsFontAndEndsWithItsColumns) {
    HWND list = child(WC_LISTVIEWA, LVS_REPORT, 10, 40, 280, 120);
    // A negative height asks for a character height of 20 pixels rather than a cell height, which
    // is why the header's font size is expected near 20.
    win::unique_hfont font(::CreateFontA(-20, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Tahoma"));
    ::SendMessageA(list, WM_SETFONT, reinterpret_cast<WPARAM>(font.get()), TRUE);
    for (int i = 0; i < 2; ++i) {
        LVCOLUMNA column = {};
        column.mask = LVCF_TEXT | LVCF_WIDTH;
        column.cx = 100;
        column.pszText = const_cast<char*>("Column");
        ::SendMessageA(list, LVM_INSERTCOLUMNA, WPARAM(i), reinterpret_cast<LPARAM>(&column));
    }
    // The list view creates and owns its header, so the test asks for the handle instead of making
    // the window itself.
    HWND h = reinterpret_cast<HWND>(::SendMessageA(list, LVM_GETHEADER, 0, 0));
    ASSERT_TRUE(h);
    skin();
    ASSERT_EQ(record().headers.size(), 1u);
    EXPECT_EQ(element(1).hwnd, h);
    // Em sizes come out a pixel apart between GDI+ versions.
    EXPECT_NEAR(element(1).font.size, 20, 2);
    EXPECT_FALSE(element(1).font.face.empty());

    ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    // Past the last column lies the washed skin; the columns have faces.
    EXPECT_TRUE(close_to(frame_pixel(h, 250, 2), ground(h, 250, 2)));
    // Two columns of 100 end at 200, so x = 250 is past them and x = 50 inside the first. Unlike a
    // header of its own, this one does not stretch its last face.
    EXPECT_FALSE(close_to(frame_pixel(h, 50, 2), ground(h, 50, 2)));

    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(97, 5));
    // x = 97 falls in the grip before the divider at 100, and x = 150 below is the middle of the
    // second column.
    EXPECT_EQ(element(1).hot_item, 0);
    ::SendMessageA(h, WM_MOUSEMOVE, 0, MAKELPARAM(150, 5));
    EXPECT_EQ(element(1).hot_item, 2);
}

TEST_F(Headers, IconsComeFromAnImageListTheHeaderNeverDestroys) {
    HIMAGELIST images = ::ImageList_Create(16, 16, ILC_COLOR32 | ILC_MASK, 1, 1);
    ASSERT_TRUE(images);
    {
        win::WindowDC screen(nullptr);
        win::unique_hbitmap red(::CreateCompatibleBitmap(screen.get(), 16, 16));
        win::MemoryDC dc(screen.get());
        {
            // The inner block ends the selection before ImageList_Add runs, because that call
            // needs a bitmap that is not selected into a device context. It copies the picture, so
            // the bitmap can go when the outer block ends.
            win::SelectObjectScope select(dc.get(), red.get());
            win::unique_hbrush fill(::CreateSolidBrush(RGB(255, 0, 0)));
            const RECT all = {0, 0, 16, 16};
            ::FillRect(dc.get(), &all, fill.get());
        }
        // ImageList_Add returns the index of the new image; 0 is the one that add_item names.
        ASSERT_EQ(::ImageList_Add(images, red.get(), nullptr), 0);
    }
    // One header has the list before it is skinned, the other gets it after.
    HWND before = child(WC_HEADERA, HDS_HORZ | HDS_BUTTONS, 10, 40, 280, 24);
    HWND after = child(WC_HEADERA, HDS_HORZ | HDS_BUTTONS, 10, 80, 280, 24);
    for (HWND h : {before, after}) add_item(h, 0, "Picture", HDF_IMAGE, 120);
    ::SendMessageA(before, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    skin();
    ::SendMessageA(after, HDM_SETIMAGELIST, 0, reinterpret_cast<LPARAM>(images));
    ASSERT_EQ(record().headers.size(), 2u);
    for (std::size_t i = 0; i < 2; ++i) {
        HWND h = i == 0 ? before : after;
        SCOPED_TRACE(i == 0 ? "set before skinning" : "set after skinning");
        // The record must hold the list whichever way it came: already set when the header was
        // skinned, or caught from a later HDM_SETIMAGELIST.
        EXPECT_EQ(element(i + 1).image_list, images);
        ::RedrawWindow(h, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
        const int margin = int(::SendMessageA(h, HDM_GETBITMAPMARGIN, 0, 0));
        // The icon at the left, after the margin, the text after the icon.
        const COLORREF icon = frame_pixel(h, margin + 8, height_of(h) / 2);
        // The icon covers 16 pixels from the margin on, so margin + 8 at half height is its middle
        // and must be nearly pure red.
        EXPECT_GT(int((icon >> 16) & 0xFF), 200) << std::hex << icon;
        EXPECT_LT(int((icon >> 8) & 0xFF), 60) << std::hex << icon;
        EXPECT_EQ(dark_pixels(h, 0, margin), 0);
        // Counting starts after the icon, since its red would pass as dark, and stops at 118,
        // short of the divider at the item's right edge of 120.
        EXPECT_GT(dark_pixels(h, margin + 16, 118), 5);
    }

    ::DestroyWindow(before);
    ::DestroyWindow(after);
    EXPECT_EQ(record().headers.size(), 0u);
    // Both headers are gone by now, so a list that still reports its one image was not destroyed
    // with them. The test made it and destroys it next.
    EXPECT_EQ(::ImageList_GetImageCount(images), 1) << "the list is its owner's";
    EXPECT_TRUE(::ImageList_Destroy(images));
}

TEST_F(Headers, RemovedHeaderLeavesItsListAndTheOthersCloseUp) {
    HWND first = header(HDS_HORZ | HDS_BUTTONS, 40);
    HWND second = header(HDS_HORZ, 80);
    watch(first);
    skin();
    ASSERT_EQ(record().headers.size(), 2u);
    ::DestroyWindow(first);
    // The log is keyed by handle and outlives the window, so it can still be read after
    // DestroyWindow.
    EXPECT_TRUE(received(take_messages(first), WM_NCDESTROY)) << "the header's own procedure stays in the chain";
    ASSERT_EQ(record().headers.size(), 1u);
    EXPECT_EQ(element(1).hwnd, second);
    // The second header moves from number 2 to 1, and its window property has to follow, or its
    // messages would lead to the wrong record.
    EXPECT_EQ(property(second, skin::kPropIndex), 1);
    ::SendMessageA(second, WM_MOUSEMOVE, 0, MAKELPARAM(40, 5));
    EXPECT_EQ(element(1).hot_item, 1);
    EXPECT_EQ(record().hot_control, 1);
}

}  // namespace
