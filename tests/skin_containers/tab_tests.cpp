// Tab controls as containers: installation, full paint and repaint from the
// composite, selection changes, the page frame and the joint, and tab
// controls without tabs or without a selection.
#include "skin/background.h"
#include "skin/controls/containers.h"
#include "tests/skin_containers/fixture.h"

#include <commctrl.h>

namespace {

using container_test::SkinnedParent;

const COLORREF kRed = RGB(255, 0, 0);

class TabControl : public SkinnedParent {
protected:
    // A tab control at (20, 40), 300 x 200, with `tabs` tabs 60 x 20.
    HWND make_tab(DWORD style = 0, int tabs = 3) {
        HWND tab = child(WC_TABCONTROLA, "", TCS_FIXEDWIDTH | style, 20, 40, 300, 200);
        ::SendMessageA(tab, TCM_SETITEMSIZE, 0, MAKELPARAM(60, 20));
        for (int i = 0; i < tabs; ++i) {
            char text[] = "Tab";
            TCITEMA item = {};
            item.mask = TCIF_TEXT;
            item.pszText = text;
            ::SendMessageA(tab, TCM_INSERTITEMA, WPARAM(i), reinterpret_cast<LPARAM>(&item));
        }
        return tab;
    }
    skin::ContainerSkin& entry(std::size_t i = 1) { return record().tabs.at(i - 1); }
    void paint(HWND tab) {
        ::InvalidateRect(tab, nullptr, FALSE);
        ::UpdateWindow(tab);
    }
};

TEST_F(TabControl, InstallsAsAPaintingContainerAboveItsOwnProcedure) {
    HWND tab = make_tab();
    container_test::log_messages(tab);
    ASSERT_EQ(skin::skin_container(tab, false), 1u);
    ASSERT_EQ(record().tabs.size(), 1u);
    EXPECT_EQ(entry().hwnd, tab);
    EXPECT_EQ(entry().kind, skin::ContainerKind::tab_control);
    EXPECT_TRUE(entry().paint_enabled) << "tab controls paint themselves whatever the caller says";
    EXPECT_TRUE(entry().repaint_needed);
    EXPECT_FALSE(entry().font.face.empty());
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(tab, skin::kPropIndex)), 1);
    EXPECT_EQ(reinterpret_cast<std::size_t>(::GetPropA(tab, skin::kPropOwner)), index_);
    EXPECT_EQ(::GetPropA(tab, skin::kPropPreviousProc), reinterpret_cast<HANDLE>(container_test::logging_proc()));
    EXPECT_NE(::GetWindowLongPtrW(tab, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(container_test::logging_proc()));

    ::DestroyWindow(tab);
    EXPECT_TRUE(record().tabs.empty());
    EXPECT_TRUE(container_test::saw(tab, WM_NCDESTROY)) << "the tab's own procedure stayed in the chain";
}

TEST_F(TabControl, PaintsInFullOnceThenFromTheCompositeUntilMarked) {
    HWND tab = make_tab();
    container_test::log_messages(tab);
    ASSERT_EQ(skin::skin_container(tab), 1u);
    show();
    paint(tab);
    EXPECT_FALSE(entry().repaint_needed);
    EXPECT_TRUE(entry().painted_once);
    EXPECT_FALSE(container_test::saw(tab, WM_PAINT)) << "the skin paints the tab control, not the control";

    // The page frame's top edge lies at rows * 20 + 1 = 21, past the tabs too.
    EXPECT_NE(composite_at(tab, 280, 21), skin_at(tab, 280, 21));
    EXPECT_EQ(composite_at(tab, 280, 20), skin_at(tab, 280, 20));
    EXPECT_EQ(composite_at(tab, 280, 100), skin_at(tab, 280, 100)) << "an untinted page shows the skin";
    EXPECT_NE(composite_at(tab, 30, 10), skin_at(tab, 30, 10)) << "the first tab's face";

    // A plain repaint copies the composite back: a mark made there stays.
    POINT mark = {150, 120};
    ::MapWindowPoints(tab, window_, &mark, 1);
    ::SetPixel(record().dc_frame.get(), mark.x, mark.y, RGB(1, 2, 3));
    paint(tab);
    EXPECT_EQ(::GetPixel(record().dc_frame.get(), mark.x, mark.y), RGB(1, 2, 3));

    // A new selection changes the look: the next paint is a full one.
    ::SendMessageA(tab, TCM_SETCURSEL, 2, 0);
    EXPECT_TRUE(entry().repaint_needed);
    paint(tab);
    EXPECT_FALSE(entry().repaint_needed);
    EXPECT_EQ(::GetPixel(record().dc_frame.get(), mark.x, mark.y), skin_at(tab, 150, 120));
}

TEST_F(TabControl, SelectionChangesAndUpDownsOnItMarkItForRepaint) {
    HWND tab = make_tab();
    ASSERT_EQ(skin::skin_container(tab), 1u);
    show();
    paint(tab);
    ASSERT_FALSE(entry().repaint_needed);

    // TCN_SELCHANGING reaches the tab's parent, the skinned window.
    NMHDR header = {tab, 1, UINT(TCN_SELCHANGING)};
    ::SendMessageA(window_, WM_NOTIFY, 1, reinterpret_cast<LPARAM>(&header));
    EXPECT_TRUE(entry().repaint_needed);
    paint(tab);
    ASSERT_FALSE(entry().repaint_needed);

    // An up-down on the tab control notifies the tab control itself.
    HWND updown = child(UPDOWN_CLASSA, "", 0, 250, 100, 20, 30, tab);
    container_test::log_messages(tab);
    NMUPDOWN change = {};
    change.hdr = NMHDR{updown, 2, UINT(UDN_DELTAPOS)};
    ::SendMessageA(tab, WM_NOTIFY, 2, reinterpret_cast<LPARAM>(&change));
    EXPECT_TRUE(entry().repaint_needed);
    EXPECT_TRUE(container_test::saw(tab, WM_NOTIFY)) << "notifications go on";

    // A header that cannot be read is passed on untouched.
    entry().repaint_needed = false;
    container_test::clear_logs();
    ::SendMessageA(tab, WM_NOTIFY, 3, LPARAM(16));
    EXPECT_FALSE(entry().repaint_needed);
    ASSERT_EQ(container_test::logged(tab).size(), 1u);
    EXPECT_EQ(container_test::logged(tab)[0].lparam, LPARAM(16));
}

TEST_F(TabControl, JointTakesTheOwnTintOnlyForTabsOnTopOrOnTheLeft) {
    const struct {
        DWORD style;
        const char* name;
        bool tinted;
    } cases[] = {{0, "top", true}, {TCS_VERTICAL, "left", true}, {TCS_BOTTOM, "bottom", false},
                 {TCS_VERTICAL | TCS_RIGHT, "right", false}};
    show();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HWND tab = make_tab(c.style | TCS_MULTILINE);
        const std::size_t index = skin::skin_container(tab, true, kRed, 128);
        ASSERT_EQ(index, record().tabs.size());
        ::SendMessageA(tab, TCM_SETCURSEL, 1, 0);
        paint(tab);
        RECT s;
        ASSERT_TRUE(::SendMessageA(tab, TCM_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&s)));
        const skin::Box joint = skin::tab_joint_box(skin::tab_side(c.style), skin::Box{s.left, s.top, s.right, s.bottom});
        ASSERT_FALSE(joint.empty());
        // The middle of the joint, against what lies there without the
        // joint's own fill: the skin and the page's tint where the page is.
        const int x = (joint.left + joint.right) / 2, y = (joint.top + joint.bottom) / 2;
        win::BitmapDC plain = skin::compose_background(tab, RECT{x, y, x + 1, y + 1});
        ASSERT_TRUE(plain);
        if (c.tinted)
            EXPECT_NE(composite_at(tab, x, y), ::GetPixel(plain.get(), 0, 0));
        else
            EXPECT_EQ(composite_at(tab, x, y), ::GetPixel(plain.get(), 0, 0));
        // The page itself carries the tint on every side.
        const RECT page = skin::tab_page_rect(tab);
        const int cx = (page.left + page.right) / 2, cy = (page.top + page.bottom) / 2;
        EXPECT_NE(composite_at(tab, cx, cy), skin_at(tab, cx, cy));
        ::DestroyWindow(tab);
    }
}

TEST_F(TabControl, WithoutTabsOrWithoutSelectionThePageIsTheClientArea) {
    show();
    for (int tabs : {0, 3}) {
        SCOPED_TRACE(tabs ? "no selection" : "no tabs");
        HWND tab = make_tab(0, tabs);
        ::SendMessageA(tab, TCM_SETCURSEL, WPARAM(-1), 0);
        ASSERT_EQ(::SendMessageA(tab, TCM_GETCURSEL, 0, 0), -1);
        const std::size_t index = skin::skin_container(tab, true, kRed, 255);
        ASSERT_EQ(index, record().tabs.size());
        paint(tab);
        // The frame runs along the client area's top edge, and the tint fills
        // the whole client area from the second line down.
        EXPECT_NE(composite_at(tab, 280, 0), skin_at(tab, 280, 0));
        EXPECT_EQ(composite_at(tab, 280, 12), kRed);
        EXPECT_EQ(composite_at(tab, 280, 30), kRed);
        if (!tabs) {
            const RECT page = skin::tab_page_rect(tab);
            EXPECT_TRUE(page.left == 0 && page.top == 0 && page.right == 300 && page.bottom == 200);
        }
        ::DestroyWindow(tab);
    }
}

}  // namespace
