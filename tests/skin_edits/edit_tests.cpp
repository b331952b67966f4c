// Skinned edits: installation with their simulated scroll bars, the frame
// ring and background in and out of transparent mode, hover, the bars
// following the edit's scrolling, and removal.
#include "skin/controls/edits.h"
#include "skin/controls/scroll_overlays.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "tests/skin/support.h"
#include "tests/skin_edits/fixture.h"

#include <string>

namespace {

using edits_test::saw;
using edits_test::SkinnedParent;

// COLORREF keeps red in the low byte and the pixel helper returns it in the high byte, so a wash
// of 0x0000FF has to be compared with 0xFF0000. Swapping the two constants would look for blue.
const COLORREF kRed = 0x0000FF;     // as COLORREF
const COLORREF kRedPixel = 0xFF0000;  // as pixel_of reads it
const DWORD kMultiLine = ES_MULTILINE | ES_AUTOVSCROLL;

RECT screen_rect(HWND window) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    return rect;
}

RECT scroll_bar_on_screen(HWND control, LONG object) {
    SCROLLBARINFO info = {};
    // GetScrollBarInfo requires the size to be filled in first. The rectangle it returns is in
    // screen coordinates, so it can be compared directly with GetWindowRect.
    info.cbSize = sizeof info;
    ::GetScrollBarInfo(control, object, &info);
    return info.rcScrollBar;
}

int brightness(COLORREF pixel) { return int(pixel & 0xFF) + int((pixel >> 8) & 0xFF) + int((pixel >> 16) & 0xFF); }

bool same_rect(const RECT& a, const RECT& b) { return ::EqualRect(&a, &b) != 0; }

std::string many_lines(int count) {
    std::string text;
    // The classic edit control starts a new line at "\r\n", not at a lone "\n". The last pair also
    // opens an empty line, so a count of 60 gives 61 lines.
    for (int i = 0; i < count; ++i) text += "line " + std::to_string(i) + "\r\n";
    return text;
}

class EditTest : public SkinnedParent {
protected:
    // The index property counts from 1, so property 1 is edits[0]. An edit without the property
    // reads as 0, which wraps to a huge position, and at() throws instead of reading outside the
    // list. Positions shift when an earlier edit is destroyed, so look the element up again after
    // a removal.
    skin::EditSkin& element(HWND edit) {
        return record().edits.at(std::size_t(property(edit, skin::kPropIndex)) - 1);
    }
};

TEST_F(EditTest, InstallKeepsOverlaysOnTheScrollBarsOfVisibleEdits) {
    HWND both = child("Edit", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | kMultiLine, WS_EX_CLIENTEDGE, 20, 40, 150, 90);
    HWND hidden = child("Edit", WS_VSCROLL | kMultiLine, WS_EX_CLIENTEDGE, 200, 40, 150, 90);
    HWND plain = child("Edit", WS_VISIBLE | WS_BORDER, 0, 20, 150, 150, 24);
    skin::skin_edits(index_, window_);

    ASSERT_EQ(record().edits.size(), 3u);
    const HWND order[] = {both, hidden, plain};
    for (std::size_t i = 0; i < 3; ++i) {
        HWND edit = order[i];
        EXPECT_EQ(record().edits[i].hwnd, edit);
        EXPECT_EQ(property(edit, skin::kPropIndex), INT_PTR(i + 1));
        EXPECT_EQ(property(edit, skin::kPropOwner), INT_PTR(index_));
        EXPECT_EQ(property(edit, skin::kPropTextColour), 0);
        EXPECT_EQ(property(edit, skin::kPropDisabledTextColour), 0x606060);
        EXPECT_EQ(reinterpret_cast<WNDPROC>(property(edit, skin::kPropPreviousProc)), edits_test::logging_procedure())
            << "the engine's procedure sits on the edit's own";
    }

    const skin::EditSkin& two = element(both);
    ASSERT_TRUE(two.vertical_bar && two.horizontal_bar);
    EXPECT_EQ(two.auxiliary, (std::vector<HWND>{two.vertical_bar, two.horizontal_bar}));
    for (HWND bar : {two.vertical_bar, two.horizontal_bar}) {
        char class_name[16] = {};
        ::GetClassNameA(bar, class_name, sizeof class_name);
        EXPECT_STREQ(class_name, "Static");
        EXPECT_EQ(::GetParent(bar), window_);
        EXPECT_TRUE(::GetWindowLongPtrA(bar, GWL_STYLE) & WS_DISABLED) << "the mouse reaches the edit's own bar";
        EXPECT_TRUE(::IsWindowVisible(bar));
        // The bar is a child of the skinned window, beside the edit and not inside it, so this
        // property is its link back to the edit it covers.
        EXPECT_EQ(reinterpret_cast<HWND>(property(bar, "Mngd_zct")), both);
        EXPECT_EQ(property(bar, skin::kPropOwner), INT_PTR(index_));
    }
    EXPECT_TRUE(same_rect(screen_rect(two.vertical_bar), scroll_bar_on_screen(both, OBJID_VSCROLL)));
    EXPECT_TRUE(same_rect(screen_rect(two.horizontal_bar), scroll_bar_on_screen(both, OBJID_HSCROLL)));

    // A hidden edit's bar waits, small and hidden, until the edit shows.
    HWND waiting = element(hidden).vertical_bar;
    ASSERT_TRUE(waiting);
    EXPECT_FALSE(element(hidden).horizontal_bar);
    EXPECT_FALSE(::GetWindowLongPtrA(waiting, GWL_STYLE) & WS_VISIBLE);
    RECT place;
    ::GetWindowRect(waiting, &place);
    ::MapWindowPoints(nullptr, window_, reinterpret_cast<POINT*>(&place), 2);
    // Mapping two points moved both corners into the window's client coordinates, where the
    // waiting bar is a 10 by 10 square at the origin.
    EXPECT_TRUE(same_rect(place, RECT{0, 0, 10, 10}));
    ::ShowWindow(hidden, SW_SHOW);
    // No message is pumped after ShowWindow, so the bar has to be placed and shown while that call
    // is still running.
    EXPECT_TRUE(::IsWindowVisible(waiting));
    EXPECT_TRUE(same_rect(screen_rect(waiting), scroll_bar_on_screen(hidden, OBJID_VSCROLL)));

    EXPECT_TRUE(element(plain).auxiliary.empty());
    EXPECT_FALSE(element(plain).vertical_bar || element(plain).horizontal_bar);

    // Hiding the edit hides both of its bars; showing it brings them back.
    ::ShowWindow(both, SW_HIDE);
    EXPECT_FALSE(::IsWindowVisible(two.vertical_bar));
    EXPECT_FALSE(::IsWindowVisible(two.horizontal_bar));
    ::ShowWindow(both, SW_SHOW);
    EXPECT_TRUE(::IsWindowVisible(two.vertical_bar));

    // A second pass takes nothing twice.
    skin::skin_edits(index_, window_);
    EXPECT_EQ(record().edits.size(), 3u);
    EXPECT_EQ(element(both).auxiliary.size(), 2u);
    EXPECT_FALSE(skin::skin_edit(index_, both));
}

TEST_F(EditTest, FrameRingTakesTheWashOnlyInTransparentMode) {
    // Opaque comes last and stays set when the loop ends; TearDown puts the process-wide setting
    // back.
    for (bool transparent : {true, false}) {
        SCOPED_TRACE(transparent ? "transparent" : "opaque");
        edits_test::set_transparent_mode(transparent);
        HWND edit = child("Edit", WS_VISIBLE, WS_EX_CLIENTEDGE, 20, 40, 150, 30, "text");
        set_wash(edit, kRed);
        ASSERT_TRUE(skin::skin_edit(index_, edit));
        repaint(edit);
        // Half of the 30-pixel height, clear of the corners. In this row x = 0 is the border line
        // and x = 1 the ring just inside it.
        const int middle = 15;
        const COLORREF ring = transparent ? kRedPixel : 0xFFFFFF;
        EXPECT_EQ(frame_pixel(edit, 1, middle), ring);
        EXPECT_EQ(screen_pixel(edit, 1, middle), ring);
        const COLORREF line = frame_pixel(edit, 0, middle);
        EXPECT_NE(line, ring) << "a border line (black 80) lies on the ring";
        EXPECT_LT(brightness(line), brightness(ring));

        // The background: washed skin in transparent mode; otherwise the
        // edit's own procedure erases.
        edits_test::forget();
        win::BitmapDC probe = skin::new_memory_dc(150, 30);
        ASSERT_TRUE(probe);
        const LRESULT erased = ::SendMessageA(edit, WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.get()), 0);
        // Only the opaque mode passes the message down: in transparent mode the engine fills the
        // background itself and answers 1, which tells the caller that erasing is done.
        EXPECT_EQ(saw(edit, WM_ERASEBKGND), !transparent);
        if (transparent) {
            EXPECT_EQ(erased, 1);
            EXPECT_EQ(skin_test::pixel_of(probe.get(), 10, 10), kRedPixel);
        }
        ::DestroyWindow(edit);
    }
}

// The washed background is kept between erases: a new wash must still show.
TEST_F(EditTest, ErasedBackgroundFollowsAChangedWash) {
    edits_test::set_transparent_mode(true);
    HWND edit = child("Edit", WS_VISIBLE, WS_EX_CLIENTEDGE, 20, 40, 150, 30, "text");
    ASSERT_TRUE(skin::skin_edit(index_, edit));
    win::BitmapDC probe = skin::new_memory_dc(150, 30);
    ASSERT_TRUE(probe);
    // Red twice tries a repeated wash, blue tries a change, and the last red checks that an
    // earlier colour comes back. 0xFF0000 as a wash is blue, so it reads back as 0x0000FF.
    const struct {
        COLORREF wash, pixel;
    } washes[] = {{kRed, kRedPixel}, {kRed, kRedPixel}, {0xFF0000, 0x0000FF}, {kRed, kRedPixel}};
    for (const auto& wash : washes) {
        // Only window properties change here and no message tells the engine, so the erase itself
        // has to notice the new wash.
        set_wash(edit, wash.wash);
        ::SendMessageA(edit, WM_ERASEBKGND, reinterpret_cast<WPARAM>(probe.get()), 0);
        EXPECT_EQ(skin_test::pixel_of(probe.get(), 10, 10), wash.pixel);
    }
    ::DestroyWindow(edit);
}

TEST_F(EditTest, BorderLineOfEitherEdgeTakesTheAccentWithFocus) {
    // (An edit takes WS_BORDER off its window style and draws that border
    // in its client area: it has no ring for the skin.)
    struct Case {
        const char* name;
        DWORD ex_style;
    } cases[] = {
        {"client edge", WS_EX_CLIENTEDGE},
        {"modal frame", WS_EX_DLGMODALFRAME},
    };
    int top = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND edit = child("Edit", WS_VISIBLE, c.ex_style, 20, top, 150, 30);
        top += 40;
        set_wash(edit, kRed);
        ASSERT_TRUE(skin::skin_edit(index_, edit));
        repaint(edit);
        const COLORREF cold = frame_pixel(edit, 0, 15);
        EXPECT_NE(cold, kRedPixel) << "a black line on the washed ring";
        EXPECT_EQ(frame_pixel(edit, 1, 15), kRedPixel);
        ::SendMessageA(edit, WM_SETFOCUS, 0, 0);
        EXPECT_TRUE(element(edit).focused);
        repaint(edit);
        const COLORREF focused = frame_pixel(edit, 0, 15);
        EXPECT_NE(focused, cold) << "a focused edit's line takes the accent";
        ::SendMessageA(edit, WM_KILLFOCUS, 0, 0);
        EXPECT_FALSE(element(edit).focused);
        repaint(edit);
        // An exact return to the first colour shows that the accent was gone before the line was
        // drawn again; a black line laid over the accent would leave a mixture.
        EXPECT_EQ(frame_pixel(edit, 0, 15), cold);
        ::DestroyWindow(edit);
    }
}

TEST_F(EditTest, HoverPaintsTheFrameHotUntilTheMouseLeaves) {
    HWND edit = child("Edit", WS_VISIBLE, WS_EX_CLIENTEDGE, 20, 40, 150, 30);
    set_wash(edit, kRed);
    ASSERT_TRUE(skin::skin_edit(index_, edit));
    repaint(edit);
    const COLORREF cold = frame_pixel(edit, 1, 15);
    ASSERT_EQ(cold, kRedPixel);

    edits_test::forget();
    ::SendMessageA(edit, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(saw(edit, WM_MOUSEMOVE));
    EXPECT_TRUE(element(edit).hot);
    // Edits report kind 1 and the element's number counted from 1; hot_control goes back to 0 when
    // no control is hot.
    EXPECT_EQ(record().hot_kind, 1);
    EXPECT_EQ(record().hot_control, 1);
    EXPECT_EQ(record().pointer_control, 1);
    EXPECT_EQ(record().hot_parent, window_);
    // There is no repaint call here: the mouse message alone has to bring both the composite and
    // the screen up to date.
    const COLORREF hot = frame_pixel(edit, 1, 15);
    EXPECT_NE(hot, cold) << "the inner accent line of the hot frame";
    EXPECT_EQ(screen_pixel(edit, 1, 15), hot);

    ::SendMessageA(edit, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(saw(edit, WM_MOUSELEAVE));
    EXPECT_FALSE(element(edit).hot);
    EXPECT_EQ(record().hot_control, 0);
    EXPECT_EQ(frame_pixel(edit, 1, 15), cold);
}

TEST_F(EditTest, OverlayFollowsScrollingAndTheMouseOverTheBar) {
    HWND edit = child("Edit", WS_VISIBLE | WS_VSCROLL | kMultiLine, WS_EX_CLIENTEDGE, 20, 40, 150, 90);
    ::SetWindowTextA(edit, many_lines(60).c_str());
    ASSERT_TRUE(skin::skin_edit(index_, edit));
    HWND bar = element(edit).vertical_bar;
    ASSERT_TRUE(bar);
    ::UpdateWindow(bar);
    // Outstanding paints must finish before the snapshot; a late one could change the pixels
    // without any scrolling.
    skin_test::pump();
    const int top = element(edit).vertical_parts.thumb.top;
    const auto before = frame_pixels(bar);

    ::SendMessageA(edit, WM_VSCROLL, SB_PAGEDOWN, 0);
    EXPECT_TRUE(saw(edit, WM_VSCROLL));
    EXPECT_GT(element(edit).vertical_parts.thumb.top, top) << "the thumb moved down";
    const auto scrolled = frame_pixels(bar);
    EXPECT_NE(scrolled, before);

    // The mouse over the first arrow lights it; leaving the bar puts it out.
    const RECT on_screen = scroll_bar_on_screen(edit, OBJID_VSCROLL);
    // Non-client mouse messages carry screen coordinates in lParam, hence a point measured from
    // the bar's screen corner: 8 right and 6 down lies in the first arrow.
    const POINT arrow = {on_screen.left + 8, on_screen.top + 6};
    EXPECT_EQ(skin::hit_scroll_part(edit, arrow, true), skin::ScrollPart::first_arrow);
    ::SendMessageA(edit, WM_NCMOUSEMOVE, HTVSCROLL, MAKELPARAM(arrow.x, arrow.y));
    EXPECT_NE(frame_pixels(bar), scrolled);
    ::SendMessageA(edit, WM_NCMOUSELEAVE, 0, 0);
    EXPECT_EQ(frame_pixels(bar), scrolled);

    // Text set from outside moves the thumb too.
    ::SetWindowTextA(edit, "short");
    // One line fits without scrolling, so the thumb of the long text cannot stay. The test sends
    // no scroll message here; the change has to be picked up from the new text.
    EXPECT_NE(frame_pixels(bar), scrolled);
}

TEST_F(EditTest, DestroyedEditLeavesItsListAndTakesItsOverlays) {
    HWND first = child("Edit", WS_VISIBLE | WS_VSCROLL | WS_HSCROLL | kMultiLine, 0, 20, 40, 150, 90);
    HWND second = child("Edit", WS_VISIBLE | WS_VSCROLL | kMultiLine, 0, 200, 40, 150, 90);
    HWND third = child("Edit", WS_VISIBLE, 0, 20, 150, 150, 24);
    skin::skin_edits(index_, window_);
    ASSERT_EQ(record().edits.size(), 3u);
    // Copies, since the element disappears with its edit while the handles are still needed to
    // check that the bars are gone.
    const std::vector<HWND> first_bars = element(first).auxiliary;
    const std::vector<HWND> second_bars = element(second).auxiliary;
    ASSERT_EQ(first_bars.size(), 2u);

    edits_test::forget();
    ::DestroyWindow(first);
    EXPECT_TRUE(saw(first, WM_NCDESTROY)) << "the edit's own procedure stays in the chain to the end";
    ASSERT_EQ(record().edits.size(), 2u);
    EXPECT_EQ(record().edits[0].hwnd, second);
    // The list closes up: the second edit moves from 2 to 1 and the third from 3 to 2, and the
    // property on each window has to follow or later lookups would find the wrong element.
    EXPECT_EQ(property(second, skin::kPropIndex), 1);
    EXPECT_EQ(property(third, skin::kPropIndex), 2);
    // The bars are not children of the edit, so Windows does not destroy them with it; the engine
    // has to.
    for (HWND bar : first_bars) EXPECT_FALSE(::IsWindow(bar));

    // The others go with the window.
    ::DestroyWindow(window_);
    EXPECT_TRUE(saw(second, WM_NCDESTROY));
    for (HWND bar : second_bars) EXPECT_FALSE(::IsWindow(bar));
}

TEST_F(EditTest, OverlaysFollowTheRecordsRenumbering) {
    HWND other = skin_test::make_window(WS_POPUP, 200, 150);
    ASSERT_TRUE(other);
    // The fixture's window is record 1, `other` record 2 until then.
    ASSERT_EQ(skin::skin_window(other), index_ + 1);
    HWND edit = ::CreateWindowExA(0, "Edit", "", WS_CHILD | WS_VISIBLE | WS_VSCROLL | kMultiLine, 10, 40, 120, 80,
                                  other, nullptr, nullptr, nullptr);
    ASSERT_TRUE(skin::skin_edit(index_ + 1, edit));
    const std::vector<HWND> bars = skin::record_at(index_ + 1).edits.at(0).auxiliary;
    ASSERT_EQ(bars.size(), 1u);

    ::DestroyWindow(window_);
    // Record 1 goes and the second record drops from 2 to 1. An edit or bar still holding owner 2
    // would point past the end of the records. The test must then destroy the other window itself,
    // as TearDown knows only its own and expects no records to be left.
    ASSERT_EQ(skin::record_of(other), 1u);
    EXPECT_EQ(property(edit, skin::kPropOwner), 1);
    EXPECT_EQ(property(bars[0], skin::kPropOwner), 1) << "the overlay is renumbered with its edit";
    ::DestroyWindow(other);
}

}  // namespace
