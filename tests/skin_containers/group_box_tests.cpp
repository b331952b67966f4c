// Group boxes as containers: recognised by the 0x4 style bit, two frames,
// the caption cut into the top edge where its alignment puts it.
#include "skin/controls/containers.h"
#include "skin/controls/group_box.h"
#include "tests/skin_containers/fixture.h"

namespace {

using container_test::SkinnedParent;

class GroupBox : public SkinnedParent {
protected:
    HWND make_box(DWORD style, const char* text) { return child("BUTTON", text, style, 20, 40, 200, 120); }
    void paint(HWND box) {
        ::InvalidateRect(box, nullptr, FALSE);
        ::UpdateWindow(box);
    }
};

// The bit 0x4 decides, not the full button type: BS_GROUPBOX is 7, BS_3STATE 5 and BS_RADIOBUTTON
// 4, which all have it, while BS_AUTORADIOBUTTON is 9 and BS_PUSHBUTTON 0, which do not.
TEST_F(GroupBox, TheGroupBitAloneMakesAGroupBox) {
    const struct {
        DWORD style;
        bool group_box;
    } cases[] = {{BS_GROUPBOX, true}, {BS_3STATE, true}, {BS_RADIOBUTTON, true}, {BS_AUTORADIOBUTTON, false},
                 {BS_PUSHBUTTON, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.style);
        HWND box = make_box(c.style, "Box");
        // Painting is declined here, yet a group box turns it on all the same; only the panels
        // keep the caller's answer.
        const std::size_t index = skin::skin_container(box, false);
        ASSERT_NE(index, 0u);
        const skin::ContainerSkin& entry = record().tabs.at(index - 1);
        EXPECT_EQ(entry.kind, c.group_box ? skin::ContainerKind::group_box : skin::ContainerKind::panel);
        EXPECT_EQ(entry.paint_enabled, c.group_box);
        ::DestroyWindow(box);
    }
    EXPECT_TRUE(record().tabs.empty());
}

TEST_F(GroupBox, CaptionSitsWhereTheAlignmentBitsPutIt) {
    show();
    const struct {
        DWORD align;
        const char* name;
    } cases[] = {{BS_CENTER, "centre"}, {BS_LEFT, "left"}, {BS_RIGHT, "right"}, {0, "none"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND box = make_box(BS_GROUPBOX | c.align, "Caption");
        ASSERT_NE(skin::skin_container(box), 0u);
        const RECT caption = skin::group_caption_rect(box);
        const int n = caption.right - caption.left;
        EXPECT_GT(n, 10) << "a caption of seven letters";
        // With a caption 50 wide in the 200 wide box, the left edge is 75 for centre, 10 for left
        // and 140 for right. No alignment bits at all give the same place as right.
        const int expected = c.align == BS_CENTER ? (200 - n) / 2 : c.align == BS_LEFT ? 10 : 200 - n - 10;
        EXPECT_EQ(caption.left, expected);
        EXPECT_EQ(caption.top, 1);
        EXPECT_EQ(caption.bottom, 1 + record().tabs.back().font.size + 3);

        paint(box);
        EXPECT_FALSE(record().tabs.back().repaint_needed);
        // The outer frame's top line runs up to the caption and stops there.
        const int outside = caption.left > 20 ? caption.left - 4 : caption.right + 4;
        EXPECT_NE(composite_at(box, outside, 5), skin_at(box, outside, 5));
        // The box is 120 high, so 119 is its last row.
        EXPECT_NE(composite_at(box, 100, 119), skin_at(box, 100, 119)) << "bottom of the outer frame";
        ::DestroyWindow(box);
    }
}

TEST_F(GroupBox, EmptyCaptionIsOneWideAndBothFramesStay) {
    show();
    HWND box = make_box(BS_GROUPBOX, "");
    ASSERT_NE(skin::skin_container(box), 0u);
    const RECT caption = skin::group_caption_rect(box);
    EXPECT_EQ(caption.right - caption.left, 1);
    // Without alignment bits the caption goes to the right: 200 - 1 - 10 = 189.
    EXPECT_EQ(caption.left, 200 - 1 - 10);
    paint(box);
    EXPECT_NE(composite_at(box, 100, 5), skin_at(box, 100, 5)) << "outer frame";
    EXPECT_NE(composite_at(box, 100, 6), skin_at(box, 100, 6)) << "inner frame";
    // The gap is a single column, x = 189, where the skin shows through the outer line.
    EXPECT_EQ(composite_at(box, caption.left, 5), skin_at(box, caption.left, 5)) << "the caption's gap";
    EXPECT_EQ(composite_at(box, 100, 60), skin_at(box, 100, 60)) << "no tint of its own";
}

TEST_F(GroupBox, NewCaptionRepaintsInFull) {
    show();
    HWND box = make_box(BS_GROUPBOX | BS_LEFT, "");
    ASSERT_NE(skin::skin_container(box), 0u);
    paint(box);
    ASSERT_FALSE(record().tabs.back().repaint_needed);
    // The empty caption covers only column 10, so column 14 still shows the frame line. The longer
    // text also starts at 10 and runs over it.
    const COLORREF before = composite_at(box, 14, 5);
    ::SetWindowTextA(box, "A longer caption");
    // The text change alone sets the mark, before any paint. Without it the next paint would copy
    // the old picture back.
    EXPECT_TRUE(record().tabs.back().repaint_needed);
    paint(box);
    EXPECT_NE(composite_at(box, 14, 5), before) << "the frame line gave way to the caption";
}

}  // namespace
