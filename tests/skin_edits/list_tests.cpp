// The list family: which controls are taken (once), how each kind paints
// over the washed skin, the tree view's colour key, hover, the overlays
// following the list's scrolling, and removal.
#include "skin/controls/frame_copy.h"
#include "skin/controls/list_family.h"
#include "skin/controls/scroll_overlays.h"
#include "skin/skin_window.h"
#include "tests/skin/support.h"
#include "tests/skin_edits/fixture.h"

#include <commctrl.h>

#include <string>

namespace {

using edits_test::saw;
using edits_test::SkinnedParent;

const COLORREF kRed = 0x0000FF;
const COLORREF kRedPixel = 0xFF0000;
// Red and blue are equal here, so the value reads the same as a COLORREF and as a pixel.
const COLORREF kMagenta = 0xFF00FF;

RECT screen_rect(HWND window) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    return rect;
}

RECT scroll_bar_on_screen(HWND control, LONG object) {
    SCROLLBARINFO info = {};
    info.cbSize = sizeof info;
    ::GetScrollBarInfo(control, object, &info);
    return info.rcScrollBar;
}

void add_items(HWND list_box, int count) {
    // The temporary string lives until SendMessageA returns, which is long enough, as the list box
    // stores its own copy.
    for (int i = 0; i < count; ++i) ::SendMessageA(list_box, LB_ADDSTRING, 0, LPARAM(("item " + std::to_string(i)).c_str()));
}

class ListTest : public SkinnedParent {
protected:
    // All kinds of control share one list and one numbering from 1: in the first test the list
    // view is 4 and the tree view 5. A control that was not taken reads 0, and at() then throws.
    skin::ListSkin& element(HWND control) {
        return record().scrolled_lists.at(std::size_t(property(control, skin::kPropIndex)) - 1);
    }
    // Counts direct children of class Static, the class the overlay bars have. Tests compare two
    // counts, so statics that were there before do not matter.
    std::size_t static_children() {
        std::size_t count = 0;
        for (HWND c = ::GetWindow(window_, GW_CHILD); c; c = ::GetWindow(c, GW_HWNDNEXT)) {
            char class_name[16] = {};
            ::GetClassNameA(c, class_name, sizeof class_name);
            if (::lstrcmpiA(class_name, "Static") == 0) ++count;
        }
        return count;
    }
    // The own procedure's WM_PAINT since the last forget(): 0 none, 1 on
    // its own DC (wParam 0), 2 into a DC the engine handed it.
    static int own_paint(HWND control) {
        int kind = 0;
        for (const edits_test::Seen& entry : edits_test::seen())
            if (entry.window == control && entry.message == WM_PAINT) kind = entry.wparam ? 2 : 1;
        return kind;
    }
};

TEST_F(ListTest, InstallTakesEachKindOnceInItsOrder) {
    // LBS_NOINTEGRALHEIGHT keeps the height at 80; without it the list box would shrink to a whole
    // number of items. Forty items overflow it, so the vertical bar is shown.
    HWND shown = child("ListBox", WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 30, 120, 80);
    add_items(shown, 40);
    HWND hidden = child("ListBox", WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 140, 30, 120, 80);
    add_items(hidden, 40);
    HWND combo = child("ComboBox", WS_VISIBLE | CBS_SIMPLE, 0, 270, 30, 120, 100);
    // The list of a CBS_SIMPLE combo box is a child of the combo box, one level below the skinned
    // window, so the pass has to look deeper than direct children.
    HWND combo_list = ::FindWindowExA(combo, nullptr, "ComboLBox", nullptr);
    ASSERT_TRUE(combo_list);
    ::SetWindowLongPtrA(combo_list, GWL_EXSTYLE, ::GetWindowLongPtrA(combo_list, GWL_EXSTYLE) | WS_EX_CLIENTEDGE);
    ::SetWindowLongPtrA(combo_list, GWL_STYLE, ::GetWindowLongPtrA(combo_list, GWL_STYLE) | WS_BORDER);
    HWND sorted_view = child(WC_LISTVIEWA, WS_VISIBLE | LVS_REPORT | 0x10, 0, 10, 140, 120, 60);
    HWND view = child(WC_LISTVIEWA, WS_VISIBLE | LVS_REPORT, WS_EX_CLIENTEDGE, 140, 140, 120, 60);
    HWND tree = child(WC_TREEVIEWA, WS_VISIBLE, WS_EX_CLIENTEDGE, 270, 140, 120, 60);
    HWND address = child(WC_IPADDRESSA, WS_VISIBLE, 0, 10, 210, 120, 22);
    HWND picker = child(DATETIMEPICK_CLASSA, WS_VISIBLE, 0, 140, 210, 120, 22);
    const std::size_t statics = static_children();
    skin::skin_list_family(index_, window_);

    // The combo box itself and the list view with style bit 0x10 are absent: of the nine controls
    // named above, seven are taken.
    const HWND order[] = {shown, hidden, combo_list, view, tree, address, picker};
    ASSERT_EQ(record().scrolled_lists.size(), std::size(order));
    for (std::size_t i = 0; i < std::size(order); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(record().scrolled_lists[i].hwnd, order[i]);
        EXPECT_EQ(property(order[i], skin::kPropIndex), INT_PTR(i + 1));
        EXPECT_EQ(property(order[i], skin::kPropOwner), INT_PTR(index_));
        EXPECT_TRUE(record().scrolled_lists[i].repaint_needed);
    }
    EXPECT_EQ(reinterpret_cast<WNDPROC>(property(view, skin::kPropPreviousProc)), edits_test::logging_procedure());

    // List boxes, list views and tree views get both bars; a bar shows
    // only where the control shows its scroll bar.
    for (HWND control : {shown, hidden, view, tree}) EXPECT_EQ(element(control).auxiliary.size(), 2u);
    for (HWND control : {combo_list, address, picker}) EXPECT_TRUE(element(control).auxiliary.empty());
    // Four controls with two bars each add 8 static children; the other three add none.
    EXPECT_EQ(static_children(), statics + 8);
    HWND vertical = element(shown).vertical_bar;
    EXPECT_TRUE(::IsWindowVisible(vertical));
    const RECT placed = screen_rect(vertical), bar = scroll_bar_on_screen(shown, OBJID_VSCROLL);
    EXPECT_TRUE(::EqualRect(&placed, &bar));
    EXPECT_FALSE(::IsWindowVisible(element(shown).horizontal_bar)) << "no WS_HSCROLL";
    EXPECT_FALSE(::IsWindowVisible(element(hidden).vertical_bar));

    // CLR_NONE makes the list view draw its text without a background, so the skin shows through.
    // The tree view gets magenta as its ground instead, the key colour that is replaced by the
    // skin when it paints.
    EXPECT_EQ(::SendMessageA(view, LVM_GETTEXTBKCOLOR, 0, 0), LRESULT(CLR_NONE));
    EXPECT_EQ(::SendMessageA(tree, TVM_GETBKCOLOR, 0, 0), LRESULT(kMagenta));
    EXPECT_FALSE(::GetWindowLongPtrA(combo_list, GWL_STYLE) & WS_BORDER);
    EXPECT_FALSE(::GetWindowLongPtrA(combo_list, GWL_EXSTYLE) & WS_EX_CLIENTEDGE);
    EXPECT_EQ(property(sorted_view, skin::kPropIndex), 0) << "a list view with style bit 0x10 keeps its own look";
    // Read with the W function, as it was set: the A function may return a conversion handle
    // instead of the address, and the comparison would fail.
    EXPECT_EQ(reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(sorted_view, GWLP_WNDPROC)), edits_test::logging_procedure());

    // A second pass adds nothing: no second element, no second subclass,
    // no more overlays.
    skin::skin_list_family(index_, window_);
    EXPECT_EQ(record().scrolled_lists.size(), std::size(order));
    EXPECT_EQ(static_children(), statics + 8);
}

TEST_F(ListTest, WithoutTransparentModeTheControlsKeepTheirColours) {
    edits_test::set_transparent_mode(false);
    HWND view = child(WC_LISTVIEWA, WS_VISIBLE | LVS_REPORT, 0, 10, 30, 120, 60);
    HWND tree = child(WC_TREEVIEWA, WS_VISIBLE, 0, 140, 30, 120, 60);
    const LRESULT text_back = ::SendMessageA(view, LVM_GETTEXTBKCOLOR, 0, 0);
    const LRESULT tree_back = ::SendMessageA(tree, TVM_GETBKCOLOR, 0, 0);
    skin::skin_list_family(index_, window_);
    // Elements are still made in this mode, while the colours and the painting are left to the
    // controls.
    ASSERT_EQ(record().scrolled_lists.size(), 2u);
    EXPECT_EQ(::SendMessageA(view, LVM_GETTEXTBKCOLOR, 0, 0), text_back);
    EXPECT_EQ(::SendMessageA(tree, TVM_GETBKCOLOR, 0, 0), tree_back);
    for (HWND control : {view, tree}) {
        edits_test::forget();
        repaint(control);
        EXPECT_EQ(own_paint(control), 1) << "the control paints itself as usual";
    }
}

TEST_F(ListTest, EachKindDrawsIntoTheWashedSkinOrPaintsItself) {
    HWND list_box = child("ListBox", WS_VISIBLE | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 30, 120, 80);
    add_items(list_box, 3);
    HWND view = child(WC_LISTVIEWA, WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, WS_EX_CLIENTEDGE, 140, 30, 120, 80);
    HWND picker = child(DATETIMEPICK_CLASSA, WS_VISIBLE, 0, 270, 30, 120, 22);
    HWND address = child(WC_IPADDRESSA, WS_VISIBLE, 0, 270, 70, 120, 22);
    for (HWND control : {list_box, view}) set_wash(control, kRed);
    skin::skin_list_family(index_, window_);
    skin_test::pump();

    struct Case {
        HWND control;
        // Only the address control paints on its own DC. The other three are handed one by the
        // engine.
        int paint;  // as own_paint() tells it
    } cases[] = {{list_box, 2}, {view, 2}, {picker, 2}, {address, 1}};
    for (const Case& c : cases) {
        edits_test::forget();
        repaint(c.control);
        EXPECT_EQ(own_paint(c.control), c.paint) << ::GetDlgCtrlID(c.control);
        // The address control is left out of this check; for the others, painting must clear the
        // mark that installation set.
        EXPECT_FALSE(element(c.control).repaint_needed && c.paint == 2);
    }

    // What the control drew reaches the screen and the composite alike; a
    // list view draws on the washed skin (a list box's own fills are the
    // colour answers' business). The frame ring is the skin at the
    // engine's opacity (0 here) with a black line round it.
    for (HWND control : {list_box, view}) {
        const RECT client = skin::client_area_in_window(control);
        // The middle of the width and 4 pixels above the bottom edge. The view is empty and the
        // list box has only three items, so the point is on ground and not on text.
        const int x = (client.left + client.right) / 2, y = client.bottom - 4;
        EXPECT_EQ(frame_pixel(control, x, y), screen_pixel(control, x, y));
        if (control == view) {
            EXPECT_EQ(frame_pixel(control, x, y), kRedPixel);
        }
        // In the left border at half of the 80-pixel height: column 1 is the ring, equal to the
        // bare skin, and column 0 the black line over it.
        EXPECT_EQ(frame_pixel(control, 1, 40), background_pixel(control, 1, 40));
        EXPECT_NE(frame_pixel(control, 0, 40), background_pixel(control, 0, 40));
    }

    // A list view put back from the minimised state waits for the window's
    // full paint.
    record().refresh_lists = true;
    edits_test::forget();
    repaint(view);
    // 0 means that the own procedure saw no WM_PAINT, although repaint() asked for one at once.
    EXPECT_EQ(own_paint(view), 0);
    record().refresh_lists = false;
}

// The washed skin under a list is kept between paints: a new wash must
// still show, and the old one come back.
TEST_F(ListTest, WashedBackgroundFollowsAChangedWash) {
    HWND view = child(WC_LISTVIEWA, WS_VISIBLE | LVS_REPORT | LVS_NOCOLUMNHEADER, WS_EX_CLIENTEDGE, 140, 30, 120, 80);
    skin::skin_list_family(index_, window_);
    const RECT client = skin::client_area_in_window(view);
    const int x = (client.left + client.right) / 2, y = client.bottom - 4;
    // Red, blue, then red again: the second step fails if the first red picture is reused, the
    // third if the blue one is.
    const struct {
        COLORREF wash, pixel;
    } washes[] = {{kRed, kRedPixel}, {0xFF0000, 0x0000FF}, {kRed, kRedPixel}};
    for (const auto& wash : washes) {
        set_wash(view, wash.wash);
        // set_wash() only stores window properties, so the test marks the view itself as needing a
        // new picture.
        element(view).repaint_needed = true;
        repaint(view);
        EXPECT_EQ(frame_pixel(view, x, y), wash.pixel);
    }
}

TEST_F(ListTest, TreeViewShowsTheSkinBetweenItemsAndLosesItsKeyColour) {
    HWND tree = child(WC_TREEVIEWA, WS_VISIBLE, WS_EX_CLIENTEDGE, 10, 30, 160, 120);
    set_wash(tree, kRed);
    for (const char* name : {"first", "second", "third"}) {
        TVINSERTSTRUCTA item = {};
        item.hParent = TVI_ROOT;
        item.hInsertAfter = TVI_LAST;
        item.item.mask = TVIF_TEXT;
        item.item.pszText = const_cast<char*>(name);
        ::SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&item));
    }
    skin::skin_list_family(index_, window_);
    RECT client;
    ::GetClientRect(tree, &client);
    const RECT area = skin::client_area_in_window(tree);

    // Counts the pixels of the composite in the tree's client area that pass a test. The client
    // rectangle starts at 0, 0, so the loop adds the client area's offset within the window.
    auto count = [&](auto&& test) {
        int n = 0;
        for (int y = 0; y < client.bottom; ++y)
            for (int x = 0; x < client.right; ++x) n += test(frame_pixel(tree, area.left + x, area.top + y)) ? 1 : 0;
        return n;
    };
    repaint(tree);
    EXPECT_EQ(count([](COLORREF p) { return p == kMagenta; }), 0) << "the key colour never shows";
    EXPECT_GT(count([](COLORREF p) { return p != kRedPixel; }), 0) << "item texts are drawn";
    EXPECT_EQ(frame_pixel(tree, area.left + client.right / 2, area.top + client.bottom - 3), kRedPixel)
        << "the washed skin below the items";

    // Text drawn exactly in the key colour is keyed out with the ground.
    ::SendMessageA(tree, TVM_SETTEXTCOLOR, 0, LPARAM(kMagenta));
    repaint(tree);
    // Every pixel has to be the plain wash: the texts are now magenta too, so key and text cannot
    // be told apart and both are replaced.
    EXPECT_EQ(count([](COLORREF p) { return p != kRedPixel; }), 0);
}

TEST_F(ListTest, HoverPaintsTheFrameHotWithTheListOption) {
    // Set before skinning and painting, since SetUp leaves the option at 0; TearDown resets it.
    skin::engine().list_option = 1;
    HWND list_box = child("ListBox", WS_VISIBLE | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 30, 120, 80);
    skin::skin_list_family(index_, window_);
    repaint(list_box);
    const COLORREF cold = frame_pixel(list_box, 1, 40);

    edits_test::forget();
    ::SendMessageA(list_box, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(saw(list_box, WM_MOUSEMOVE));
    EXPECT_TRUE(element(list_box).hot);
    // The list family reports kind 4 where edits report 1, so the same element number can belong
    // to either list.
    EXPECT_EQ(record().hot_kind, 4);
    EXPECT_EQ(record().hot_control, 1);
    EXPECT_NE(frame_pixel(list_box, 1, 40), cold) << "the wide accent line";
    ::SendMessageA(list_box, WM_MOUSEHOVER, 0, MAKELPARAM(10, 10));
    // WM_MOUSEHOVER sets a second flag beside hot; leaving has to clear both.
    EXPECT_TRUE(element(list_box).hovering);

    ::SendMessageA(list_box, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(saw(list_box, WM_MOUSELEAVE));
    EXPECT_FALSE(element(list_box).hot);
    EXPECT_FALSE(element(list_box).hovering);
    EXPECT_EQ(record().hot_control, 0);
    EXPECT_EQ(frame_pixel(list_box, 1, 40), cold);
}

TEST_F(ListTest, ScrollingTheListMovesTheOverlaysThumb) {
    // Two routes to the same result: LB_SETTOPINDEX moves the list from code, without the user
    // touching the bar, while WM_VSCROLL is what the bar itself sends.
    struct Case {
        const char* name;
        UINT message;
        WPARAM wparam;
    } cases[] = {{"LB_SETTOPINDEX", LB_SETTOPINDEX, 20}, {"WM_VSCROLL", WM_VSCROLL, SB_PAGEDOWN}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new list box for each case, so each starts at item 0 with the thumb at the top.
        HWND list_box = child("ListBox", WS_VISIBLE | WS_VSCROLL | LBS_NOINTEGRALHEIGHT, WS_EX_CLIENTEDGE, 10, 30,
                              140, 100);
        add_items(list_box, 60);
        skin::skin_list_family(index_, window_);
        HWND bar = element(list_box).vertical_bar;
        ASSERT_TRUE(bar && ::IsWindowVisible(bar));
        ::UpdateWindow(bar);
        // The bar's first paint has to be over before the snapshot, or the pixels could differ
        // without the thumb moving.
        skin_test::pump();
        const int top = element(list_box).vertical_parts.thumb.top;
        const auto before = frame_pixels(bar);
        ::SendMessageA(list_box, c.message, c.wparam, 0);
        EXPECT_GT(element(list_box).vertical_parts.thumb.top, top);
        EXPECT_NE(frame_pixels(bar), before);
        ::DestroyWindow(list_box);
    }
}

TEST_F(ListTest, DestroyedControlLeavesItsListAndTakesItsOverlays) {
    HWND list_box = child("ListBox", WS_VISIBLE | WS_VSCROLL, 0, 10, 30, 120, 80);
    HWND view = child(WC_LISTVIEWA, WS_VISIBLE | LVS_REPORT, 0, 140, 30, 120, 80);
    HWND tree = child(WC_TREEVIEWA, WS_VISIBLE, 0, 270, 30, 120, 80);
    skin::skin_list_family(index_, window_);
    ASSERT_EQ(record().scrolled_lists.size(), 3u);
    const std::vector<HWND> list_bars = element(list_box).auxiliary;
    const std::vector<HWND> tree_bars = element(tree).auxiliary;

    edits_test::forget();
    ::DestroyWindow(list_box);
    EXPECT_TRUE(saw(list_box, WM_NCDESTROY));
    ASSERT_EQ(record().scrolled_lists.size(), 2u);
    // Three different kinds share the numbering, so removing the list box moves the list view from
    // 2 to 1 and the tree view from 3 to 2.
    EXPECT_EQ(property(view, skin::kPropIndex), 1);
    EXPECT_EQ(property(tree, skin::kPropIndex), 2);
    for (HWND bar : list_bars) EXPECT_FALSE(::IsWindow(bar));

    ::DestroyWindow(window_);
    EXPECT_TRUE(saw(tree, WM_NCDESTROY));
    for (HWND bar : tree_bars) EXPECT_FALSE(::IsWindow(bar));
}

}  // namespace
