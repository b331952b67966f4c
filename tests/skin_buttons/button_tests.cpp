// Skinned push buttons, check boxes and radio buttons: which buttons the
// installers take, the messages that reach the buttons' own procedures,
// what the skin paints on hover, press and click, and removal.
#include "skin/controls/buttons.h"
#include "skin/controls/control_common.h"
#include "tests/skin_buttons/control_fixture.h"
#include "tests/test_time.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace {

using control_test::received;
using control_test::take_messages;
using skin::ButtonKind;

class Buttons : public control_test::ControlTest {};

// Null for a button that is not skinned. The tests look the element up again after each step
// rather than keep the pointer while the list may change.
const skin::ButtonSkin* element(HWND button) { return skin::element_of(button, &skin::WindowSkinRecord::buttons); }

// How far green exceeds red, negative when red is stronger; the casts to int keep the subtraction
// signed. The theme's accent 0x51AE51 gives 174 - 81 = 93.
int green_lead(COLORREF pixel) { return int(GetGValue(pixel)) - int(GetRValue(pixel)); }

// Waits (stretched for a slow machine) with the message loop running, so
// that timers fire.
void run_for(DWORD milliseconds) {
    hw_test::run_for(milliseconds, [] {
        skin_test::pump();
        ::Sleep(5);
    });
}

TEST_F(Buttons, InstallersTakePushCheckAndRadioButtonsOnly) {
    struct Case {
        DWORD style;
        std::optional<ButtonKind> kind;
        // A skinned push button turns into BS_OWNERDRAW, while check boxes and radio buttons keep
        // their type.
        DWORD type_after;  // the style's low four bits once skinned
        HWND window = nullptr;
    } cases[] = {
        {BS_PUSHBUTTON, ButtonKind::push, BS_OWNERDRAW},
        {BS_DEFPUSHBUTTON, ButtonKind::push, BS_OWNERDRAW},
        {BS_USERBUTTON, ButtonKind::push, BS_OWNERDRAW},
        {BS_PUSHBUTTON | BS_MULTILINE, ButtonKind::push, BS_OWNERDRAW},
        {BS_OWNERDRAW, std::nullopt, BS_OWNERDRAW},
        {BS_CHECKBOX, ButtonKind::check, BS_CHECKBOX},
        {BS_AUTOCHECKBOX, ButtonKind::check, BS_AUTOCHECKBOX},
        {BS_AUTOCHECKBOX | BS_PUSHLIKE, ButtonKind::check, BS_AUTOCHECKBOX},
        {BS_PUSHBOX, ButtonKind::check, BS_PUSHBOX},
        {BS_AUTORADIOBUTTON, ButtonKind::radio, BS_AUTORADIOBUTTON},
        {BS_RADIOBUTTON, std::nullopt, BS_RADIOBUTTON},
        {BS_3STATE, std::nullopt, BS_3STATE},
        {BS_AUTO3STATE, std::nullopt, BS_AUTO3STATE},
        {BS_GROUPBOX, std::nullopt, BS_GROUPBOX},
    };
    int y = 30;
    for (Case& c : cases) {
        c.window = add("BUTTON", c.style, 10, y, 90, 18, "Caption");
        // Eighteen high with a step of 19, the fourteen buttons end at 30 + 13 * 19 + 18 = 295,
        // just inside the window's height of 300.
        y += 19;
    }
    // Checked before the window is skinned, because checked_at_install can only record the state
    // found at that moment.
    HWND checked = add("BUTTON", BS_AUTOCHECKBOX, 200, 30, 90, 18, "On");
    ::SendMessageA(checked, BM_SETCHECK, BST_CHECKED, 0);
    const std::size_t index = skin();
    // Index 0 stands for a window that was not skinned, and record() would then have no record of
    // this window to read.
    ASSERT_NE(index, 0u);

    std::size_t pushes = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style 0x" << std::hex << c.style);
        EXPECT_EQ(skin::button_kind_of(LONG_PTR(c.style)), c.kind);
        EXPECT_EQ(::GetWindowLongPtrA(c.window, GWL_STYLE) & 0xF, LONG_PTR(c.type_after));
        const skin::ButtonSkin* skinned = element(c.window);
        // A button that was BS_OWNERDRAW from the start has the same type bits as a skinned push
        // button, so the missing element and the missing previous procedure are what show that it
        // was left alone.
        if (!c.kind) {
            EXPECT_FALSE(skinned);
            EXPECT_FALSE(::GetPropA(c.window, skin::kPropPreviousProc));
            continue;
        }
        ASSERT_TRUE(skinned);
        EXPECT_EQ(skinned->kind, *c.kind);
        EXPECT_EQ(skinned->text, "Caption");
        EXPECT_EQ(skinned->image_index, -1);
        EXPECT_EQ(owner_index(c.window), index);
        EXPECT_TRUE(::GetPropA(c.window, skin::kPropPreviousProc));
        EXPECT_EQ(skin::property_value(c.window, skin::kPropDisabledTextColour), 0x606060);
        // This property switches the click animation on and is 1 for check boxes only;
        // ClickAnimatesTheMarkInAndOut removes it to see a click without frames.
        EXPECT_EQ(skin::property_value(c.window, "Xzk_dhxg"), c.kind == ButtonKind::check ? 1 : 0);
        if (c.kind == ButtonKind::push) {
            // Push buttons are installed first: they head the list.
            EXPECT_EQ(list_position(c.window), ++pushes);
        } else {
            // Check boxes and radio buttons come after the four push buttons, wherever they stand
            // among the window's children.
            EXPECT_GT(list_position(c.window), 4u);
            EXPECT_EQ(skinned->owner_window, top());
            EXPECT_FALSE(skinned->checked_at_install);
        }
    }
    ASSERT_TRUE(element(checked));
    EXPECT_TRUE(element(checked)->checked_at_install);

    // A second pass over the same children adds nothing.
    const std::size_t count = record().buttons.size();
    // Four push buttons, four check boxes and one radio button from the table, plus the box that
    // was checked beforehand.
    EXPECT_EQ(count, 10u);
    skin::run_control_installers(index, top());
    EXPECT_EQ(record().buttons.size(), count);
}

// The installers of one run share one listing of the window's children.
TEST_F(Buttons, ChildListingHasTheDirectChildrenByClassInZOrder) {
    // The class names are spelt in different cases here and in the lookups below, since window
    // class names match without regard to case.
    HWND first = add("BUTTON", BS_PUSHBUTTON, 10, 10, 90, 18, "One");
    HWND edit = add("Edit", 0, 10, 30, 90, 18);
    HWND second = add("button", BS_AUTOCHECKBOX, 10, 50, 90, 18, "Two");
    // A grandchild is not a direct child.
    ASSERT_TRUE(::CreateWindowExA(0, "BUTTON", "", WS_CHILD, 0, 0, 10, 10, edit, nullptr, nullptr, nullptr));

    const skin::ChildWindows children(top());
    EXPECT_EQ(children.parent(), top());
    EXPECT_EQ(children.of_class("Button"), (std::vector<HWND>{first, second}));
    EXPECT_EQ(children.of_class("EDIT"), std::vector<HWND>{edit});
    EXPECT_TRUE(children.of_class("Static").empty());
    // The order expected is the order of creation, with the edit control between the two buttons
    // and its own child left out.
    EXPECT_EQ(children.all(), (std::vector<HWND>{first, edit, second}));

    // What is made afterwards is not in the listing; a new one has it.
    HWND third = add("Button", BS_PUSHBUTTON, 10, 70, 90, 18, "Three");
    EXPECT_EQ(children.of_class("Button").size(), 2u);
    EXPECT_EQ(skin::ChildWindows(top()).of_class("Button"), (std::vector<HWND>{first, second, third}));
    // A null parent gives an empty listing, not the desktop's windows, which EnumChildWindows
    // would list for null.
    EXPECT_TRUE(skin::ChildWindows(nullptr).all().empty());
}

TEST_F(Buttons, NothingIsSkinnedWhileControlSkinningIsOff) {
    // Has to come before skin(), which is when the installers run. TearDown switches control
    // skinning on again for the next test.
    skin::set_control_options(false, 0, 0);
    HWND push = add("BUTTON", BS_DEFPUSHBUTTON, 10, 40, 90, 24, "OK");
    HWND check = add("BUTTON", BS_AUTOCHECKBOX, 10, 80, 90, 18, "Check");
    HWND radio = add("BUTTON", BS_AUTORADIOBUTTON, 10, 110, 90, 18, "Radio");
    // The window itself is still skinned; the option holds back its controls only.
    ASSERT_NE(skin(), 0u);
    EXPECT_TRUE(record().buttons.empty());
    EXPECT_EQ(::GetWindowLongPtrA(push, GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
    for (HWND button : {push, check, radio}) EXPECT_FALSE(::GetPropA(button, skin::kPropPreviousProc));
}

TEST_F(Buttons, PushButtonPaintsHoversAndLeavesItsList) {
    HWND first = add("BUTTON", BS_DEFPUSHBUTTON, 20, 60, 100, 30, "OK");
    HWND second = add("BUTTON", BS_PUSHBUTTON, 140, 60, 100, 30, "Cancel");
    // Logged before skinning, so the logging procedure lies beneath the engine's and sees only
    // what the engine passes on.
    control_test::log_messages(first);
    control_test::log_messages(second);
    ASSERT_NE(skin(), 0u);

    // Install and paint: the own procedure still paints (it asks the
    // parent), and the skin's face is what shows.
    EXPECT_TRUE(received(take_messages(first), WM_PAINT));
    redraw(first);
    // Every look is read at this same point, so a difference between two readings comes from the
    // button's state and not from its place.
    const COLORREF normal = composite_pixel(first, 50, 8);
    EXPECT_NE(normal, background_pixel(first, 50, 8));
    EXPECT_GE(GetRValue(normal), 0xA0) << "a light face";
    EXPECT_EQ(screen_pixel(first, 50, 8), normal);

    // Hover in: the hot look in the theme's (green) accent, faded onto the
    // screen.
    ::SendMessageA(first, WM_MOUSEMOVE, 0, MAKELPARAM(10, 10));
    EXPECT_TRUE(received(take_messages(first), WM_MOUSEMOVE));
    // hot_control holds the button's position in the list, counted from 1, and 0 when no button is
    // hot.
    EXPECT_EQ(record().hot_control, 1);
    EXPECT_EQ(record().pointer_control, 1);
    EXPECT_EQ(record().hot_kind, 0);
    const COLORREF hot = composite_pixel(first, 50, 8);
    // The composite takes the hot look at once, while the screen gets there through timers, which
    // is why the loop has to run before the screen is read.
    EXPECT_GT(green_lead(hot), green_lead(normal));
    run_for(300);
    const COLORREF shown = screen_pixel(first, 50, 8);
    // Checks the red, green and blue bytes in turn. A fade that stops at 250 of 255 leaves 5/255
    // of the change undone: a channel that moves by 100 ends about 2 short, within the tolerance
    // of 4.
    for (int shift : {0, 8, 16})
        EXPECT_NEAR(int((shown >> shift) & 0xFF), int((hot >> shift) & 0xFF), 4) << "the fade ends at 250 of 255";

    // A second move over the same button paints nothing new.
    paint_over(first, RGB(255, 0, 255));
    ::SendMessageA(first, WM_MOUSEMOVE, 0, MAKELPARAM(12, 10));
    // The magenta is still there, so the second move did not paint the composite.
    EXPECT_EQ(composite_pixel(first, 50, 8), RGB(255, 0, 255));

    // Hover out: the normal look again, at once.
    ::SendMessageA(first, WM_MOUSELEAVE, 0, 0);
    EXPECT_TRUE(received(take_messages(first), WM_MOUSELEAVE));
    EXPECT_EQ(record().hot_control, 0);
    // Read without running timers first: leaving has no fade, and both the composite and the
    // screen must already match the first reading exactly.
    EXPECT_EQ(composite_pixel(first, 50, 8), normal);
    EXPECT_EQ(screen_pixel(first, 50, 8), normal);

    // Removal: the element goes, the second button becomes number 1, and
    // the own procedure still gets the final message.
    ::DestroyWindow(first);
    EXPECT_TRUE(received(take_messages(first), WM_NCDESTROY));
    ASSERT_EQ(record().buttons.size(), 1u);
    EXPECT_EQ(record().buttons[0].hwnd, second);
    // The position is stored on the window as a property, so a removal has to rewrite it on the
    // buttons that stay. A stale 2 would point past the end of a list of one.
    EXPECT_EQ(list_position(second), 1u);
    ASSERT_TRUE(element(second));
    ::DestroyWindow(second);
    EXPECT_TRUE(received(take_messages(second), WM_NCDESTROY));
    EXPECT_TRUE(record().buttons.empty());
}

TEST_F(Buttons, ReleaseHighlightIsIgnoredWhileTheMouseButtonIsDown) {
    HWND button = add("BUTTON", BS_PUSHBUTTON, 20, 60, 100, 30, "OK");
    control_test::log_messages(button);
    ASSERT_NE(skin(), 0u);
    redraw(button);
    const COLORREF normal = composite_pixel(button, 50, 20);

    ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(10, 10));
    // The flag is set while the press is handled, and it is what the rest of the test depends on
    // until the release.
    ASSERT_TRUE(element(button)->pressed);
    redraw(button);
    const COLORREF pressed = composite_pixel(button, 50, 20);
    EXPECT_NE(pressed, normal) << "the pressed look";
    // Empties the log, so that the check below sees only what BM_SETSTATE itself causes.
    take_messages(button);

    EXPECT_EQ(::SendMessageA(button, BM_SETSTATE, FALSE, 0), 0);
    EXPECT_FALSE(received(take_messages(button), BM_SETSTATE)) << "never reaches the button";
    // The button's own state agrees: it still counts itself as pushed, because the request to drop
    // the highlight was answered with 0 above it.
    EXPECT_TRUE(::SendMessageA(button, BM_GETSTATE, 0, 0) & BST_PUSHED);
    redraw(button);
    EXPECT_EQ(composite_pixel(button, 50, 20), pressed);

    ::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(10, 10));
    // The release clears the flag, and from here on BM_SETSTATE is handed through in both
    // directions.
    EXPECT_FALSE(element(button)->pressed);
    EXPECT_EQ(record().hot_control, 0);
    take_messages(button);
    ::SendMessageA(button, BM_SETSTATE, TRUE, 0);
    ::SendMessageA(button, BM_SETSTATE, FALSE, 0);
    const std::vector<UINT> later = take_messages(button);
    EXPECT_EQ(std::count(later.begin(), later.end(), UINT(BM_SETSTATE)), 2) << "passed on once the button is up";
    redraw(button);
    // The last BM_SETSTATE was FALSE, so the button is back to exactly its first look.
    EXPECT_EQ(composite_pixel(button, 50, 20), normal);
}

TEST_F(Buttons, DoubleClicksAreSwallowed) {
    HWND push = add("BUTTON", BS_PUSHBUTTON, 20, 40, 100, 24, "OK");
    HWND check = add("BUTTON", BS_AUTOCHECKBOX, 20, 80, 100, 18, "Check");
    HWND radio = add("BUTTON", BS_AUTORADIOBUTTON, 20, 110, 100, 18, "Radio");
    for (HWND button : {push, check, radio}) control_test::log_messages(button);
    ASSERT_NE(skin(), 0u);
    for (HWND button : {push, check, radio}) {
        take_messages(button);
        // Answered with 0 and kept from the own procedure for all three kinds, so the second press
        // of a double click neither pushes the button nor changes its check state.
        EXPECT_EQ(::SendMessageA(button, WM_LBUTTONDBLCLK, MK_LBUTTON, MAKELPARAM(5, 5)), 0);
        EXPECT_FALSE(received(take_messages(button), WM_LBUTTONDBLCLK));
        EXPECT_EQ(::SendMessageA(button, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    }
}

// The click animation's frames as they reached the window, each with the
// check box's part of the composite at that moment.
struct ShownFrame {
    int frame;
    std::vector<COLORREF> picture;
};

// Records each animation frame as it is shown, together with the pixels in the composite at that
// moment. The observer captures nothing and reaches the running test through current_, so only one
// such fixture can be active at a time.
class CheckBoxes : public control_test::ControlTest {
protected:
    void SetUp() override {
        ControlTest::SetUp();
        // Set before the observer is installed, since the observer uses the pointer without
        // checking it.
        current_ = this;
        skin::observe_check_frames([](HWND button, int frame) {
            current_->frames_.push_back({frame, current_->composite(button)});
        });
    }
    void TearDown() override {
        // The observer goes first, so no frame can arrive once current_ is null or while the base
        // class destroys the window.
        skin::observe_check_frames(nullptr);
        current_ = nullptr;
        ControlTest::TearDown();
    }
    // A click: press and release over the box, then the timers run until
    // the animation has shown the frames expected. The frame numbers shown.
    std::vector<int> click(HWND button, std::size_t frames_expected = 4) {
        frames_.clear();
        ::SendMessageA(button, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        // Counted before any message loop runs, so it holds only the frames shown inside the press
        // itself.
        shown_by_the_press_ = frames_.size();
        ::SendMessageA(button, WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
        // Also taken before the timers run, to catch whether the release's repaint wiped out the
        // first frame.
        after_release_ = composite(button);
        // Ends as soon as enough frames are in, with 2000 ms as the limit; too few frames then
        // show up as a shorter list in the caller's comparison.
        hw_test::wait_until([&] { return frames_.size() >= frames_expected; }, 2000, [] {
            skin_test::pump();
            ::Sleep(5);
        });
        // A frame too many would arrive in this time and make the returned list longer than
        // expected.
        run_for(100);  // nothing shows after the last frame
        std::vector<int> numbers;
        for (const ShownFrame& shown : frames_) numbers.push_back(shown.frame);
        return numbers;
    }

    std::vector<ShownFrame> frames_;
    std::size_t shown_by_the_press_ = 0;
    std::vector<COLORREF> after_release_;
    static CheckBoxes* current_;
};
CheckBoxes* CheckBoxes::current_ = nullptr;

TEST_F(CheckBoxes, ClickAnimatesTheMarkInAndOut) {
    HWND box = add("BUTTON", BS_AUTOCHECKBOX, 20, 60, 120, 20, "Check");
    ASSERT_NE(skin(), 0u);
    redraw(box);
    const std::vector<COLORREF> unchecked = composite(box);

    // Checking shows the small mark (4), the mark (3), the big mark (1) and then settles on the
    // mark (3).
    EXPECT_EQ(click(box), (std::vector<int>{4, 3, 1, 3}));
    EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    ASSERT_EQ(frames_.size(), 4u);
    EXPECT_EQ(shown_by_the_press_, 1u) << "the press shows the first frame and returns; timers bring the rest";
    EXPECT_EQ(after_release_, frames_[0].picture) << "the click's own repaint keeps the frame on screen";
    const std::vector<COLORREF> checked = composite(box);
    EXPECT_NE(checked, unchecked);
    EXPECT_EQ(frames_[3].picture, checked) << "the last frame is the checked box";
    EXPECT_NE(frames_[0].picture, frames_[1].picture) << "the small mark, then the mark";
    EXPECT_NE(frames_[2].picture, frames_[1].picture) << "the big mark";
    EXPECT_NE(frames_[0].picture, unchecked);

    // Unchecking runs from the big mark (1) over the mark (3) and the small one (4) to the empty
    // box (0).
    EXPECT_EQ(click(box), (std::vector<int>{1, 3, 4, 0}));
    EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_UNCHECKED);
    ASSERT_EQ(frames_.size(), 4u);
    EXPECT_EQ(frames_[3].picture, unchecked) << "the box without a mark";
    EXPECT_EQ(composite(box), unchecked);

    // Without the animation flag a press only repaints.
    ::RemovePropA(box, "Xzk_dhxg");
    // With 0 frames expected the wait's condition holds from the start; the 100 ms after it still
    // give a stray timer the chance to show a frame.
    EXPECT_TRUE(click(box, 0).empty());
    EXPECT_EQ(::SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    // The animated and the plain click must end in the same picture.
    EXPECT_EQ(composite(box), checked);
}

TEST_F(CheckBoxes, CheckAndRadioPaintHoverAndLeaveTheirList) {
    HWND check = add("BUTTON", BS_AUTOCHECKBOX, 20, 60, 120, 20, "Check");
    HWND radio = add("BUTTON", BS_AUTORADIOBUTTON, 20, 100, 120, 20, "Radio");
    HWND other = add("BUTTON", BS_AUTORADIOBUTTON, 20, 140, 120, 20, "Other");
    for (HWND button : {check, radio, other}) control_test::log_messages(button);
    ASSERT_NE(skin(), 0u);
    for (HWND button : {check, radio}) {
        SCOPED_TRACE(button == check ? "check box" : "radio button");
        // Painted whole by the skin: the own procedure never sees WM_PAINT.
        take_messages(button);
        redraw(button);
        EXPECT_FALSE(received(take_messages(button), WM_PAINT));
        const std::vector<COLORREF> normal = composite(button);
        // Differs from the window's skin behind it, so the control really was drawn into the
        // composite.
        EXPECT_NE(normal, background(button));

        ::SendMessageA(button, WM_MOUSEMOVE, 0, MAKELPARAM(5, 5));
        EXPECT_TRUE(received(take_messages(button), WM_MOUSEMOVE));
        // The same rule as for push buttons: the hot control is named by its position in the
        // shared list.
        EXPECT_EQ(std::size_t(record().hot_control), list_position(button));
        const std::vector<COLORREF> hot = composite(button);
        EXPECT_NE(hot, normal);
        ::SendMessageA(button, WM_MOUSELEAVE, 0, 0);
        EXPECT_EQ(record().hot_control, 0);
        EXPECT_EQ(composite(button), normal);

        ::SendMessageA(button, BM_SETCHECK, BST_CHECKED, 0);
        EXPECT_TRUE(received(take_messages(button), BM_SETCHECK));
        EXPECT_NE(composite(button), normal) << "the mark or dot shows at once";
        ::SendMessageA(button, BM_SETCHECK, BST_UNCHECKED, 0);
        // Clearing the check has to bring back the whole area pixel for pixel, with no trace of
        // the mark.
        EXPECT_EQ(composite(button), normal);
    }

    ::DestroyWindow(check);
    EXPECT_TRUE(received(take_messages(check), WM_NCDESTROY));
    ASSERT_EQ(record().buttons.size(), 2u);
    // The two that remain are numbered 1 and 2 without a gap, and the lookup through the new
    // number must still find the right window.
    EXPECT_EQ(list_position(radio), 1u);
    EXPECT_EQ(list_position(other), 2u);
    EXPECT_EQ(element(other)->hwnd, other);
}

TEST_F(Buttons, DisabledCheckBoxShowsItsDisabledFace) {
    HWND box = add("BUTTON", BS_AUTOCHECKBOX, 20, 60, 120, 20, "Check");
    ASSERT_NE(skin(), 0u);
    redraw(box);
    // Width and height follow the offsets, so this is the left 14 of the 120 columns. A change
    // confined to the caption further right would not satisfy the test.
    const std::vector<COLORREF> enabled = composite(box, RECT{0, 0, 14, 20});
    ::EnableWindow(box, FALSE);
    redraw(box);
    EXPECT_NE(composite(box, RECT{0, 0, 14, 20}), enabled);
    ::EnableWindow(box, TRUE);
    redraw(box);
    EXPECT_EQ(composite(box, RECT{0, 0, 14, 20}), enabled);
}

}  // namespace
