// Plain containers: installed once, removed with their numbers closing up,
// the colour and command messages of their children, the window-wide
// repaint marks, and the tints that lie behind controls on them.
#include "skin/background.h"
#include "skin/controls/containers.h"
#include "tests/skin_containers/fixture.h"

#include <commctrl.h>

namespace {

using container_test::make_panel;
using container_test::SkinnedParent;

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255);

// Painting is forced at once rather than left to the message loop: UpdateWindow sends WM_PAINT
// straight away, so a test can read marks and pixels on its next line.
class Container : public SkinnedParent {
protected:
    // Container numbers start at 1, so number n belongs to record().tabs[n - 1]. A missing
    // property reads as 0, which therefore means "no container".
    INT_PTR index_of(HWND window) { return reinterpret_cast<INT_PTR>(::GetPropA(window, skin::kPropIndex)); }
    void paint(HWND window) {
        ::InvalidateRect(window, nullptr, FALSE);
        ::UpdateWindow(window);
    }
};

TEST_F(Container, SecondInstallChangesNothing) {
    HWND panel = make_panel(window_, 10, 40, 200, 100);
    container_test::log_messages(panel);
    // The logger goes in first, so that the engine finds it as the panel's procedure and keeps it
    // as the previous one.
    ASSERT_EQ(skin::skin_container(panel, true, kRed, 100, true), 1u);
    const LONG_PTR procedure = ::GetWindowLongPtrA(panel, GWLP_WNDPROC);
    // All four settings differ from the first call's, so any that got through would show below.
    // The answer is still the number already given, 1.
    EXPECT_EQ(skin::skin_container(panel, false, kBlue, 50, false), 1u);
    ASSERT_EQ(record().tabs.size(), 1u);
    const skin::ContainerSkin& entry = record().tabs[0];
    EXPECT_EQ(entry.tint_colour, kRed);
    EXPECT_EQ(entry.tint_alpha, 100);
    EXPECT_TRUE(entry.framed);
    EXPECT_TRUE(entry.paint_enabled);
    EXPECT_EQ(entry.docked_children.size(), 1u) << "one blank docked entry";
    // Both reads use the ANSI call on purpose: for one and the same procedure the A and W calls
    // may return different values, so mixing them could report a change that never happened.
    EXPECT_EQ(::GetWindowLongPtrA(panel, GWLP_WNDPROC), procedure);
    EXPECT_EQ(::GetPropA(panel, skin::kPropPreviousProc), reinterpret_cast<HANDLE>(container_test::logging_proc()));
    // Neither a window outside any skinned window nor the skinned window
    // itself becomes a container.
    HWND stray = skin_test::make_window(WS_POPUP);
    // The panel is a proper child window, but no window above it is skinned, so there is no record
    // to enter it in and the answer is 0.
    HWND stray_panel = make_panel(stray, 0, 0, 50, 50);
    EXPECT_EQ(skin::skin_container(stray_panel), 0u);
    EXPECT_EQ(skin::skin_container(window_), 0u);
    ::DestroyWindow(stray);
}

TEST_F(Container, RemovalRestoresTheProcedureAndClosesUpTheNumbers) {
    HWND panels[3];
    for (int i = 0; i < 3; ++i) {
        // The panels lie side by side at x = 10, 120 and 230, each 100 wide.
        panels[i] = make_panel(window_, 10 + 110 * i, 40, 100, 80);
        container_test::log_messages(panels[i]);
        ASSERT_EQ(skin::skin_container(panels[i], false), std::size_t(i + 1));
    }
    ::DestroyWindow(panels[1]);
    // The log is keyed by handle and outlives the window, so it can still be asked after the
    // destruction. WM_NCDESTROY is the last message a window gets, and the engine has to pass it
    // on even while it lets go.
    EXPECT_TRUE(container_test::saw(panels[1], WM_NCDESTROY));
    ASSERT_EQ(record().tabs.size(), 2u);
    EXPECT_EQ(index_of(panels[0]), 1);
    // The third panel drops from 3 to 2. Its property has to follow the shift in the list, or
    // later messages would look up the wrong entry.
    EXPECT_EQ(index_of(panels[2]), 2);

    // Taken off a live window, the container gives its procedure back.
    skin::remove_container(index_, 1);
    // The logger was installed with the W call and is read back with it, which gives the plain
    // address to compare.
    EXPECT_EQ(::GetWindowLongPtrW(panels[0], GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(container_test::logging_proc()));
    EXPECT_EQ(::GetPropA(panels[0], skin::kPropPreviousProc), nullptr);
    EXPECT_EQ(index_of(panels[0]), 0);
    ASSERT_EQ(record().tabs.size(), 1u);
    EXPECT_EQ(record().tabs[0].hwnd, panels[2]);
    // Now the entry before it is gone as well, and the same panel drops from 2 to 1.
    EXPECT_EQ(index_of(panels[2]), 1);
    // Out of range: nothing.
    skin::remove_container(index_, 5);
    EXPECT_EQ(record().tabs.size(), 1u);
}

TEST_F(Container, WithoutControlOpacityOnlyListBoxColoursAreAnswered) {
    HWND panel = make_panel(window_, 10, 40, 300, 200);
    HWND label = child("STATIC", "label", 0, 5, 5, 60, 20, panel);
    HWND edit = child("EDIT", "", 0, 5, 30, 60, 20, panel);
    HWND button = child("BUTTON", "b", BS_CHECKBOX, 5, 55, 60, 20, panel);
    HWND list = child("LISTBOX", "", 0, 100, 5, 80, 80, panel);
    container_test::log_messages(panel);
    ASSERT_NE(skin::skin_container(panel, false), 0u);
    show();
    skin::set_control_options(true);  // no opacity given
    win::WindowDC dc(panel);
    // The colour messages carry the device context in wParam and the control in lParam, as the
    // system sends them.
    const WPARAM hdc = reinterpret_cast<WPARAM>(dc.get());
    const struct {
        UINT message;
        HWND control;
        WPARAM wparam;
    } passed[] = {{WM_CTLCOLORSTATIC, label, hdc},
                  {WM_CTLCOLOREDIT, edit, hdc},
                  {WM_CTLCOLORBTN, button, hdc},
                  {WM_COMMAND, edit, MAKEWPARAM(1, EN_CHANGE)},
                  {WM_COMMAND, list, MAKEWPARAM(2, LBN_SELCHANGE)}};
    // Clearing the logs each time makes entry 0 the message just sent. A size of exactly one shows
    // that it was passed on once and that nothing else reached the panel on the way.
    for (const auto& c : passed) {
        container_test::clear_logs();
        ::SendMessageA(panel, c.message, c.wparam, reinterpret_cast<LPARAM>(c.control));
        ASSERT_EQ(container_test::logged(panel).size(), 1u) << std::hex << c.message;
        const container_test::Logged& got = container_test::logged(panel)[0];
        EXPECT_EQ(got.message, c.message);
        EXPECT_EQ(got.wparam, c.wparam);
        EXPECT_EQ(got.lparam, reinterpret_cast<LPARAM>(c.control));
    }
    container_test::clear_logs();
    const LRESULT brush = ::SendMessageA(panel, WM_CTLCOLORLISTBOX, hdc, reinterpret_cast<LPARAM>(list));
    EXPECT_TRUE(container_test::logged(panel).empty()) << "a list box's colours come from the skin";
    EXPECT_NE(brush, 0);
    // The brush handed out is the one kept in the list box's property, so it stays owned there and
    // whoever receives it must not delete it.
    EXPECT_EQ(reinterpret_cast<HANDLE>(brush), ::GetPropA(list, skin::kPropBrush));
    // The call names no window, so the setting is not tied to this test's window and is set again
    // before the next test.
    skin::set_control_options(true, 0, 0);
}

TEST_F(Container, StaticsGetAFreshBrushEachTimeAndTheOldOnesGo) {
    HWND panel = make_panel(window_, 10, 40, 300, 200);
    HWND label = child("STATIC", "label", 0, 5, 5, 60, 20, panel);
    HWND button = child("BUTTON", "b", BS_CHECKBOX, 5, 55, 60, 20, panel);
    container_test::log_messages(panel);
    ASSERT_NE(skin::skin_container(panel, false), 0u);
    show();
    win::WindowDC dc(label);
    const WPARAM hdc = reinterpret_cast<WPARAM>(dc.get());
    // An object of an older brush kept with the static goes with the next one.
    HBITMAP kept = ::CreateBitmap(4, 4, 1, 32, nullptr);
    ::SetPropA(label, skin::kPropBitmap, kept);
    const auto first = reinterpret_cast<HBRUSH>(::SendMessageA(panel, WM_CTLCOLORSTATIC, hdc, LPARAM(label)));
    ASSERT_NE(first, nullptr);
    // GetObjectType gives 0 for a handle that no longer names a GDI object, which is how this test
    // sees deletions.
    EXPECT_EQ(::GetObjectType(kept), 0u);
    EXPECT_EQ(::GetPropA(label, skin::kPropBitmap), nullptr);
    EXPECT_EQ(::GetBkMode(dc.get()), TRANSPARENT);
    // The same request again: the new brush takes the first one's place in the property, and the
    // first must be deleted then or each repaint of the label would leak one.
    const auto second = reinterpret_cast<HBRUSH>(::SendMessageA(panel, WM_CTLCOLORSTATIC, hdc, LPARAM(label)));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(::GetPropA(label, skin::kPropBrush), second);
    EXPECT_EQ(::GetObjectType(first), 0u) << "the brush before it was deleted";
    // Buttons get the stock hollow brush.
    EXPECT_EQ(::SendMessageA(panel, WM_CTLCOLORBTN, hdc, LPARAM(button)), LRESULT(::GetStockObject(NULL_BRUSH)));
    EXPECT_FALSE(container_test::saw(panel, WM_CTLCOLORSTATIC));
    // The container lets its children's brushes go with it.
    ::DestroyWindow(panel);
    // Nobody asks for a third brush, so only the teardown of the panel and its children can have
    // freed the last one.
    EXPECT_EQ(::GetObjectType(second), 0u);
}

TEST_F(Container, MovesMarkTheWindowsSkinnedPartsAndChildMovesTheirContainer) {
    HWND framed = make_panel(window_, 10, 40, 200, 100);
    HWND other = make_panel(window_, 250, 40, 200, 100);
    HWND inner = make_panel(other, 10, 10, 40, 20);
    ASSERT_EQ(skin::skin_container(framed, true, 0, 255, true), 1u);
    ASSERT_EQ(skin::skin_container(other), 2u);
    ASSERT_EQ(skin::skin_container(inner, false), 3u);  // a skinned child: it tells its container
    show();
    paint(framed);
    paint(other);
    // The marks must be down before anything moves, otherwise the checks below would pass without
    // the moves having done anything.
    ASSERT_FALSE(record().tabs[0].repaint_needed || record().tabs[1].repaint_needed);
    ASSERT_FALSE(record().tabs[1].child_moved);

    ::SetWindowPos(inner, nullptr, 20, 10, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    // The inner panel lies on the second container, so only tabs[1] hears of the move and the
    // framed panel beside it does not.
    EXPECT_TRUE(record().tabs[1].child_moved);
    EXPECT_FALSE(record().tabs[0].child_moved);
    paint(other);
    // A paint uses the mark up; without that each later paint would still count the child as
    // moved.
    EXPECT_FALSE(record().tabs[1].child_moved);

    ::SetWindowPos(framed, nullptr, 12, 42, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    EXPECT_TRUE(record().tabs[0].repaint_needed);
    // The second container did not move itself, yet it is marked too, because a moved container
    // marks the whole window's skinned parts.
    EXPECT_TRUE(record().tabs[1].repaint_needed && record().tabs[1].child_moved);
}

TEST_F(Container, FramedPanelDrawsItsFrameOverItsOwnTint) {
    HWND panel = make_panel(window_, 10, 40, 200, 100);
    ASSERT_EQ(skin::skin_container(panel, true, kRed, 255, true), 1u);
    show();
    paint(panel);
    // At opacity 255 nothing of the skin shows through, so the middle of the 200 x 100 panel is
    // exactly the tint colour.
    EXPECT_EQ(composite_at(panel, 100, 50), kRed);
    EXPECT_NE(composite_at(panel, 100, 0), kRed) << "the outer frame line";
    EXPECT_NE(composite_at(panel, 100, 1), kRed) << "the inner frame line";
}

TEST_F(Container, ControlsTakeTheTintOfTheContainerTheyLieOn) {
    HWND panel = make_panel(window_, 10, 40, 300, 200);
    HWND label = child("STATIC", "x", 0, 10, 10, 40, 20, panel);
    HWND box = child("BUTTON", "", BS_GROUPBOX, 100, 20, 150, 120, panel);
    HWND on_window = child("STATIC", "y", 0, 350, 40, 40, 20);
    ASSERT_EQ(skin::skin_container(panel, true, kRed, 255), 1u);
    ASSERT_EQ(skin::skin_container(box, true, kBlue, 255), 2u);
    show();
    // The same size as both labels, so (20, 10) is the middle of each.
    const RECT small = {0, 0, 40, 20};
    // The background is asked for directly, with no paint before it. Pixel (0, 0) of the result is
    // the rectangle's top left corner, here also the control's own.
    win::BitmapDC behind_label = skin::compose_background(label, small);
    ASSERT_TRUE(behind_label);
    EXPECT_EQ(::GetPixel(behind_label.get(), 20, 10), kRed);
    win::BitmapDC behind_plain = skin::compose_background(on_window, small);
    ASSERT_TRUE(behind_plain);
    EXPECT_EQ(::GetPixel(behind_plain.get(), 20, 10), skin_at(on_window, 20, 10)) << "no tint on the window itself";

    // A group box on the tinted panel: the panel's tint around its rounded
    // frame, its own inside.
    const RECT whole = {0, 0, 150, 120};
    win::BitmapDC behind_box = skin::compose_background(box, whole);
    ASSERT_TRUE(behind_box);
    // The frame's top line lies a few pixels below the box's upper edge, so rows 0 and 2 are still
    // the panel's ground.
    EXPECT_EQ(::GetPixel(behind_box.get(), 0, 0), kRed) << "above the frame";
    EXPECT_EQ(::GetPixel(behind_box.get(), 75, 2), kRed) << "above the frame";
    EXPECT_EQ(::GetPixel(behind_box.get(), 75, 60), kBlue);
    // Column 1 at half height is already inside the frame, so the box's own tint reaches almost to
    // its side edge.
    EXPECT_EQ(::GetPixel(behind_box.get(), 1, 60), kBlue);

    // A window outside every skinned window has nothing behind it.
    HWND stray = skin_test::make_window(WS_POPUP);
    EXPECT_FALSE(skin::compose_background(stray, small));
    ::DestroyWindow(stray);
}

}  // namespace
