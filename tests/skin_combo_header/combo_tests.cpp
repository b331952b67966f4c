// Skinned combo boxes of each kind: installation, the skin's own paint,
// hover and focus frames, the text of drop-down lists, the colour answers
// for their children, and removal.
#include "skin/controls/combo_boxes.h"
#include "tests/skin/support.h"
#include "tests/skin_combo_header/fixture.h"

#include <string>

namespace {

using namespace combo_header_test;

class ComboBoxes : public SkinnedControls {
protected:
    HWND combo(DWORD style, int y, int height = 100) {
        HWND made = child("ComboBox", style, 20, y, 150, height);
        for (const char* item : {"alpha", "beta", "gamma"})
            ::SendMessageA(made, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
        return made;
    }
    static SIZE size_of(HWND window) {
        RECT rect;
        ::GetWindowRect(window, &rect);
        return SIZE{rect.right - rect.left, rect.bottom - rect.top};
    }
    static std::string text_of(HWND window) {
        char text[64] = {};
        ::GetWindowTextA(window, text, sizeof text);
        return text;
    }
    // The combo box's own ground: white at the control opacity over the skin.
    COLORREF ground(HWND control, int x, int y) const {
        return blend(skin_pixel(control, x, y), 0xFFFFFF, skin::engine().control_alpha);
    }
    // Dark pixels where a drop-down list shows its text.
    int text_pixels(HWND control) const {
        const SIZE size = size_of(control);
        int dark = 0;
        for (int y = 2; y < size.cy - 2; ++y)
            for (int x = 2; x < size.cx - 20; ++x)
                if (brightness(frame_pixel(control, x, y)) < 100) ++dark;
        return dark;
    }
    static RECT button_of(HWND control) {
        COMBOBOXINFO info = {};
        info.cbSize = sizeof info;
        ::SendMessageA(control, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info));
        return info.rcButton;
    }
};

TEST_F(ComboBoxes, EachKindIsInstalledOnceAndPaintedByTheSkin) {
    const struct {
        DWORD style;
        const char* kind;
        bool button;
    } kinds[] = {{CBS_SIMPLE, "simple", false}, {CBS_DROPDOWN, "drop-down", true}, {CBS_DROPDOWNLIST, "drop-down list", true}};
    HWND combos[3] = {combo(CBS_SIMPLE, 35, 60), combo(CBS_DROPDOWN, 105), combo(CBS_DROPDOWNLIST, 145)};
    for (HWND c : combos) watch(c);
    const std::size_t index = skin();

    ASSERT_EQ(record().combo_boxes.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i].kind);
        HWND c = combos[i];
        EXPECT_EQ(record().combo_boxes[std::size_t(i)].hwnd, c);
        EXPECT_EQ(property(c, skin::kPropIndex), i + 1);
        EXPECT_EQ(property(c, skin::kPropOwner), INT_PTR(index));
        EXPECT_NE(property(c, skin::kPropPreviousProc), 0);
    }
    // A second pass over the same window adds nobody twice.
    const LONG_PTR procedure = ::GetWindowLongPtrA(combos[0], GWLP_WNDPROC);
    skin::skin_combos(index, parent());
    EXPECT_EQ(record().combo_boxes.size(), 3u);
    EXPECT_EQ(::GetWindowLongPtrA(combos[0], GWLP_WNDPROC), procedure);

    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(kinds[i].kind);
        HWND c = combos[i];
        take_messages(c);
        ::RedrawWindow(c, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_UPDATENOW);
        const std::vector<UINT> seen = take_messages(c);
        EXPECT_FALSE(received(seen, WM_PAINT)) << "the skin paints the whole combo box";
        EXPECT_FALSE(received(seen, WM_ERASEBKGND));
        EXPECT_FALSE(received(seen, WM_NCPAINT));

        const SIZE size = size_of(c);
        // Frame line black 80 over the ground, the ground inside it.
        EXPECT_TRUE(close_to(frame_pixel(c, size.cx / 2, 0), blend(ground(c, size.cx / 2, 0), 0, 80)));
        EXPECT_TRUE(close_to(frame_pixel(c, size.cx / 2, 1), ground(c, size.cx / 2, 1)));
        if (kinds[i].button) {
            // The drop arrow is dark on the light button.
            const RECT button = button_of(c);
            const int x = (button.left + button.right) / 2, y = (button.top + button.bottom) / 2;
            EXPECT_LT(brightness(frame_pixel(c, x, y)), 100);
            EXPECT_GT(brightness(frame_pixel(c, x, button.top + 2)), 150);
        }

        // The children show through the combo box on the screen: nothing of
        // the colour key reaches it, also when the combo box repaints on
        // its own (hover) and they do not.
        skin_test::pump();
        ::SendMessageA(c, WM_MOUSEMOVE, 0, MAKELPARAM(1, 1));
        win::WindowDC screen(c);
        int keyed = 0;
        for (int y = 0; y < size.cy; y += 2)
            for (int x = 0; x < size.cx; x += 2)
                if (skin_test::pixel_of(screen.get(), x, y) == 0xFF00FF) ++keyed;
        EXPECT_EQ(keyed, 0);
    }
}

TEST_F(ComboBoxes, DropDownListShowsItsSelectedItem) {
    HWND chosen = combo(CBS_DROPDOWNLIST, 40);
    HWND empty = combo(CBS_DROPDOWNLIST, 80);
    ::SendMessageA(chosen, CB_SETCURSEL, 1, 0);
    skin();
    EXPECT_EQ(text_of(chosen), "beta");
    EXPECT_GT(text_pixels(chosen), 10);
    EXPECT_EQ(text_pixels(empty), 0);

    // Emptying the list repaints at once, without the text.
    ::SendMessageA(chosen, CB_RESETCONTENT, 0, 0);
    EXPECT_EQ(text_pixels(chosen), 0);
}

TEST_F(ComboBoxes, DropDownTakesItsSelectedItemsTextWhenSkinned) {
    HWND c = combo(CBS_DROPDOWN, 40);
    ::SetWindowTextA(c, "typed");
    COMBOBOXINFO info = {};
    info.cbSize = sizeof info;
    ASSERT_TRUE(::SendMessageA(c, CB_GETCOMBOBOXINFO, 0, reinterpret_cast<LPARAM>(&info)));
    // A selection made in the list itself leaves the edit's text as it was.
    ::SendMessageA(info.hwndList, LB_SETCURSEL, 2, 0);
    ASSERT_EQ(::SendMessageA(c, CB_GETCURSEL, 0, 0), 2);
    ASSERT_EQ(text_of(c), "typed");
    skin();
    EXPECT_EQ(text_of(c), "gamma");
    // The skin repaints after a new text and still reports it taken.
    EXPECT_TRUE(::SetWindowTextA(c, "other"));
    EXPECT_EQ(text_of(c), "other");
}

TEST_F(ComboBoxes, HoverAndFocusLightTheFrame) {
    HWND first = combo(CBS_DROPDOWNLIST, 40);
    HWND second = combo(CBS_DROPDOWNLIST, 80);
    watch(first);
    skin();
    const SIZE size = size_of(first);
    const COLORREF accent = skin::engine().theme.accent_colour;
    const int x = size.cx / 2;
    const COLORREF cold = blend(ground(first, x, 0), 0, 80);
    const COLORREF lit = blend(ground(first, x, 0), accent, 200);
    ASSERT_TRUE(close_to(frame_pixel(first, x, 0), cold));
    take_messages(first);

    ::SendMessageA(first, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(close_to(frame_pixel(first, x, 0), lit));
    EXPECT_EQ(record().hot_control, 1);
    EXPECT_EQ(record().pointer_control, 1);
    EXPECT_EQ(record().hot_kind, 3);
    // The hover look survives a repaint while the mouse stays.
    ::RedrawWindow(first, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
    EXPECT_TRUE(close_to(frame_pixel(first, x, 0), lit));

    // Moving on to the other combo box lights that one.
    ::SendMessageA(second, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_EQ(record().hot_control, 2);
    EXPECT_TRUE(close_to(frame_pixel(second, x, 0), blend(ground(second, x, 0), accent, 200)));

    ::SendMessageA(first, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(close_to(frame_pixel(first, x, 0), cold));
    EXPECT_EQ(record().hot_control, 0);
    const std::vector<UINT> seen = take_messages(first);
    EXPECT_TRUE(received(seen, WM_MOUSEMOVE)) << "mouse messages go on to the combo box";
    EXPECT_TRUE(received(seen, WM_MOUSELEAVE));

    // Focus keeps the frame lit without the mouse.
    ::SendMessageA(first, WM_SETFOCUS, 0, 0);
    EXPECT_TRUE(record().combo_boxes[0].focused);
    EXPECT_TRUE(close_to(frame_pixel(first, x, 0), lit));
    ::SendMessageA(first, WM_KILLFOCUS, 0, 0);
    EXPECT_FALSE(record().combo_boxes[0].focused);
    EXPECT_TRUE(close_to(frame_pixel(first, x, 0), cold));
}

TEST_F(ComboBoxes, ChildrenGetTheSkinAsTheirBackgroundInTransparentMode) {
    HWND c = combo(CBS_DROPDOWN, 40);
    skin();
    HWND edit = ::FindWindowExA(c, nullptr, "Edit", nullptr);
    ASSERT_TRUE(edit);
    win::WindowDC dc(edit);
    const HBRUSH brush = reinterpret_cast<HBRUSH>(
        ::SendMessageA(c, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(edit)));
    ASSERT_TRUE(brush);
    EXPECT_EQ(::GetPropA(edit, skin::kPropBrush), brush) << "kept with the child";
    EXPECT_EQ(::GetObjectType(brush), DWORD(OBJ_BRUSH));
    EXPECT_EQ(::GetBkMode(dc.get()), TRANSPARENT);
    // Each answer is a fresh brush; the one before it goes.
    const HBRUSH again = reinterpret_cast<HBRUSH>(
        ::SendMessageA(c, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(edit)));
    EXPECT_EQ(::GetPropA(edit, skin::kPropBrush), again);
    if (again != brush) {
        EXPECT_EQ(::GetObjectType(brush), 0u);
    }

    // The brush goes with the combo box.
    ::DestroyWindow(c);
    EXPECT_EQ(::GetObjectType(again), 0u);
}

TEST_F(ComboBoxes, ChildrenKeepTheSystemColoursWithoutTransparentMode) {
    HWND c = combo(CBS_DROPDOWN, 40);
    skin::set_control_options(true);
    skin();
    HWND edit = ::FindWindowExA(c, nullptr, "Edit", nullptr);
    ASSERT_TRUE(edit);
    win::WindowDC dc(edit);
    ::SendMessageA(c, WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc.get()), reinterpret_cast<LPARAM>(edit));
    EXPECT_EQ(::GetPropA(edit, skin::kPropBrush), nullptr);
    EXPECT_EQ(record().edits.size(), 0u) << "the inner edit is skinned only in transparent mode";
}

TEST_F(ComboBoxes, RemovedComboLeavesItsListAndTheOthersCloseUp) {
    HWND first = combo(CBS_DROPDOWNLIST, 40);
    HWND second = combo(CBS_DROPDOWN, 80);
    watch(first);
    skin();
    ASSERT_EQ(record().combo_boxes.size(), 2u);

    ::DestroyWindow(first);
    EXPECT_TRUE(received(take_messages(first), WM_NCDESTROY)) << "the combo box's own procedure stays in the chain";
    ASSERT_EQ(record().combo_boxes.size(), 1u);
    EXPECT_EQ(record().combo_boxes[0].hwnd, second);
    EXPECT_EQ(property(second, skin::kPropIndex), 1);
    // The one left still takes the hover state under its new number.
    ::SendMessageA(second, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
    EXPECT_EQ(record().hot_control, 1);
    EXPECT_EQ(record().hot_kind, 3);
}

}  // namespace
