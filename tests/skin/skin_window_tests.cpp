// The skinning pass, the registry links on real windows, the close
// callback and close effect, the status bar and the title.
#include "skin/engine.h"
#include "skin/labels.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"
#include "tests/skin/support.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

using skin_test::make_window;
using skin_test::take_log;

// The tests skin real windows and check what the pass leaves behind: the record, the window
// properties that link windows and labels to it, the window procedure chain, and the messages that
// still reach the window's own procedure. Windows made through window() are destroyed in TearDown,
// which then requires an empty registry. That is why tests can expect the first skinned window to
// have index 1.
class SkinnedWindow : public ::testing::Test {
protected:
    void SetUp() override {
        skin_test::start_engine();
        skin_test::set_destroy_on_close(true);
        take_log();
    }
    void TearDown() override {
        // Some tests destroy windows themselves, so each handle is checked first.
        for (HWND window : windows_)
            if (::IsWindow(window)) ::DestroyWindow(window);
        skin_test::pump();
        // The registry outlives a single test, so a record left here would shift the indices that
        // later tests expect.
        EXPECT_EQ(skin::engine().registry.count(), 0u) << "every record goes with its window";
    }
    HWND window(DWORD style = WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, const char* title = "") {
        HWND made = make_window(style, 300, 200, title);
        windows_.push_back(made);
        return made;
    }
    // The property holds the index itself in place of a handle. A window without the property
    // gives 0, which is no valid index.
    static std::size_t index_property(HWND window) {
        return reinterpret_cast<std::size_t>(::GetPropA(window, skin::kPropIndex));
    }
    std::vector<HWND> windows_;
};

TEST_F(SkinnedWindow, PassFillsTheRecordFromArgumentsAndStyle) {
    struct Case {
        DWORD style;
        std::optional<int> caption_height;
        bool help, menu;
        int expected_height, expected_buttons, expected_strip;
    } cases[] = {
        {WS_POPUP, 24, false, false, 25, 1, 41},
        {WS_POPUP, 0, false, false, 25, 1, 41},
        {WS_POPUP, std::nullopt, false, false, 25, 1, 41},
        {WS_POPUP | WS_MINIMIZEBOX, 110, false, false, 110, 2, 68},
        {WS_POPUP | WS_MINIMIZEBOX | WS_MAXIMIZEBOX, 25, true, true, 25, 5, 149},
    };
    // Windows from earlier cases stay alive until TearDown, so the index grows with each case and
    // is only required to be non-zero.
    for (const Case& c : cases) {
        HWND w = window(c.style);
        skin::SkinWindowOptions options;
        options.caption_height = c.caption_height;
        options.help_button = c.help;
        options.menu_button = c.menu;
        const std::size_t index = skin::skin_window(w, options);
        ASSERT_NE(index, 0u);
        const skin::WindowSkinRecord& record = skin::record_at(index);
        // Heights of 24 and 0, and no height at all, come out as 25, while 110 is kept.
        EXPECT_EQ(record.caption_height, c.expected_height);
        // Close is there in every case; a minimise box, a maximise box, help and menu add one
        // each, which makes five in the last case.
        EXPECT_EQ(record.caption_buttons.size(), std::size_t(c.expected_buttons));
        // One button needs 41 pixels and each further one 27: 41 + 27 = 68 for two, 41 + 4 x 27 =
        // 149 for five.
        EXPECT_EQ(record.strip.width, c.expected_strip);
        EXPECT_EQ(record.caption_buttons.back().kind, skin::CaptionKind::close);
        EXPECT_TRUE(record.caption_buttons.back().glyph_picture) << "the close glyph decodes";
        // No case asks for WS_SYSMENU, yet the window must have it once skinned.
        EXPECT_TRUE(::GetWindowLongPtrA(w, GWL_STYLE) & WS_SYSMENU);
        // With WS_CLIPCHILDREN the window could not paint in the area under its children.
        EXPECT_FALSE(::GetWindowLongPtrA(w, GWL_STYLE) & WS_CLIPCHILDREN);
    }
}

TEST_F(SkinnedWindow, SkinnedOnceEvenWhenAskedTwice) {
    HWND w = window();
    ASSERT_EQ(skin::skin_window(w), 1u);
    // Kept to show that the refused second call leaves the procedure as it was. Hooking again
    // would save the skin's own procedure as the previous one.
    const LONG_PTR procedure = ::GetWindowLongPtrA(w, GWLP_WNDPROC);
    EXPECT_EQ(skin::skin_window(w), 0u);
    EXPECT_EQ(::GetWindowLongPtrA(w, GWLP_WNDPROC), procedure);
    // A procedure that called itself would never return.
    EXPECT_EQ(::SendMessageA(w, WM_APP, 0, 0), 0);
    // One entry: the message passes through the skin to the window's own procedure exactly once.
    EXPECT_EQ(take_log(), std::vector<std::string>{"WM_APP"});
}

TEST_F(SkinnedWindow, EntryPointsRefusePlainWindowsAndControls) {
    HWND plain = window();
    HWND skinned = window();
    ASSERT_TRUE(skin::skin_window(skinned));
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE, 0, 30, 50, 20, skinned, nullptr,
                                   nullptr, nullptr);
    HWND plain_label =
        ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 30, 50, 20, plain, nullptr, nullptr, nullptr);
    // A label needs a skinned parent. The one on the plain window is refused further down.
    ASSERT_EQ(skin::add_label(label), 1);
    // The label's "Hw_lbID" is 1 like the window's index: it must still not
    // count as a skinned window.
    EXPECT_EQ(index_property(label), 1u);
    for (HWND w : {plain, label}) {
        EXPECT_EQ(skin::set_window_option(w, 1), 0);
        EXPECT_EQ(skin::set_close_callback(w, [] { return 1; }), 0);
        EXPECT_EQ(skin::set_status_pane(w, 1, "x"), 0);
        EXPECT_EQ(skin::record_of(w), 0u);
    }
    EXPECT_EQ(skin::add_label(plain_label), 0);
    EXPECT_EQ(skin::style_label(plain_label, {}), 0);
}

TEST_F(SkinnedWindow, TransparentChildrenEraseWithTheSkinBehindThem) {
    HWND w = window();
    auto child = [&](const char* window_class, DWORD ex_style) {
        return ::CreateWindowExA(ex_style, window_class, "", WS_CHILD | WS_VISIBLE, 40, 60, 50, 30, w, nullptr,
                                 nullptr, nullptr);
    };
    // The children exist before the window is skinned, because it is the pass itself that finds
    // and hooks them.
    HWND transparent = child("STATIC", WS_EX_TRANSPARENT);
    HWND plain = child("STATIC", 0);
    HWND edit = child("EDIT", WS_EX_TRANSPARENT);
    const std::size_t index = skin::skin_window(w);
    ASSERT_TRUE(index);
    EXPECT_EQ(reinterpret_cast<std::size_t>(::GetPropA(transparent, skin::kPropOwner)), index);
    EXPECT_EQ(reinterpret_cast<INT_PTR>(::GetPropA(transparent, skin::kPropDisabledTextColour)), 0x606060);
    // A saved previous procedure is the sign that the child has been hooked.
    EXPECT_TRUE(::GetPropA(transparent, skin::kPropPreviousProc));
    EXPECT_FALSE(::GetPropA(plain, skin::kPropPreviousProc)) << "no WS_EX_TRANSPARENT: left alone";
    ASSERT_EQ(skin::record_at(index).edits.size(), 1u);
    EXPECT_EQ(skin::record_at(index).edits[0].hwnd, edit) << "edits have a skinner of their own";

    ::ShowWindow(w, SW_SHOW);
    skin_test::pump();
    const skin::WindowSkinRecord& record = skin::record_at(index);
    ASSERT_TRUE(record.dc_background);
    // As large as the child, so it can stand in for the child's own drawing surface.
    win::BitmapDC erased = skin::new_memory_dc(50, 30);
    ASSERT_TRUE(erased);
    // 1 tells Windows that the background has been erased.
    EXPECT_EQ(::SendMessageA(transparent, WM_ERASEBKGND, reinterpret_cast<WPARAM>(erased.get()), 0), 1);
    // Two opposite corners and the middle. The child sits at 40,60, so its pixel 25,15 must match
    // the background at 65,75.
    for (const POINT at : {POINT{0, 0}, POINT{25, 15}, POINT{49, 29}})
        EXPECT_EQ(::GetPixel(erased.get(), at.x, at.y), ::GetPixel(record.dc_background.get(), 40 + at.x, 60 + at.y));
}

TEST_F(SkinnedWindow, RemovingTheFirstRenumbersTheSecondAndItsLabels) {
    HWND first = window(), second = window();
    ASSERT_EQ(skin::skin_window(first), 1u);
    ASSERT_EQ(skin::skin_window(second), 2u);
    HWND label = ::CreateWindowExA(0, "STATIC", "", WS_CHILD, 0, 30, 50, 20, second, nullptr, nullptr, nullptr);
    ASSERT_EQ(skin::add_label(label), 1);
    EXPECT_EQ(reinterpret_cast<std::size_t>(::GetPropA(label, skin::kPropOwner)), 2u);

    ::DestroyWindow(first);
    EXPECT_EQ(skin::engine().registry.count(), 1u);
    // Indices have no gaps: when record 1 goes, record 2 becomes 1, and the property on the window
    // must follow.
    EXPECT_EQ(index_property(second), 1u);
    // The label stores its owner's index too. Left at 2, it would point past the only remaining
    // record.
    EXPECT_EQ(reinterpret_cast<std::size_t>(::GetPropA(label, skin::kPropOwner)), 1u);
    EXPECT_EQ(skin::record_of(second), 1u);
    EXPECT_EQ(skin::style_label(label, {}), 1) << "the label still finds its entry";
}

TEST_F(SkinnedWindow, UnskinningWithAnotherProcedureOnTopKeepsThatOneInTheChain) {
    HWND w = window();
    ASSERT_TRUE(skin::skin_window(w));
    // Static because a lambda used as a window procedure cannot capture anything.
    static WNDPROC below = nullptr;
    static int seen = 0;
    // Statics keep their value when the test is repeated in the same process, so the count starts
    // over here.
    seen = 0;
    // What comes back is the procedure the skin installed, so the chain now runs from this one
    // through the skin's to the window's own.
    below = reinterpret_cast<WNDPROC>(::SetWindowLongPtrA(
        w, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND h, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
            if (m == WM_APP) ++seen;
            return ::CallWindowProcA(below, h, m, wp, lp);
        })));
    // Simply restoring the procedure saved at skinning would cut out the one installed since.
    EXPECT_TRUE(skin::unskin_window(w));
    EXPECT_EQ(skin::record_of(w), 0u);
    EXPECT_EQ(skin::engine().registry.count(), 0u);
    ::SendMessageA(w, WM_APP, 0, 0);
    EXPECT_EQ(seen, 1);
    // The procedure on top still calls the skin's, which has to pass messages on even though the
    // record is gone.
    EXPECT_EQ(take_log(), std::vector<std::string>{"WM_APP"}) << "the message still reaches the window's own procedure";
}

TEST_F(SkinnedWindow, CloseCallbackDecidesWhetherTheCloseGoesOn) {
    HWND w = window();
    ASSERT_TRUE(skin::skin_window(w));
    int calls = 0;
    // The comma counts the call and then returns 0, which stops the close.
    ASSERT_EQ(skin::set_close_callback(w, [&] { return ++calls, 0; }), 1);
    ::SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(::IsWindow(w));
    EXPECT_TRUE(take_log().empty()) << "a swallowed close never reaches the window";

    // Replaces the first callback, so the second close adds one call, not two. A non-zero result
    // lets the close go on.
    skin::set_close_callback(w, [&] { return ++calls, 1; });
    ::SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_EQ(calls, 2);
    EXPECT_FALSE(::IsWindow(w));
    // The earlier take_log emptied the log, so this is the second close alone, in the order
    // Windows sends the messages.
    EXPECT_EQ(take_log(), (std::vector<std::string>{"WM_CLOSE", "WM_DESTROY", "WM_NCDESTROY"}));
}

TEST_F(SkinnedWindow, CloseEffectIsUndoneWhenTheWindowStays) {
    HWND w = window();
    ASSERT_TRUE(skin::skin_window(w));
    ::ShowWindow(w, SW_SHOW);
    skin_test::pump();
    skin::set_window_option(w, 3);
    // The window now keeps itself open on WM_CLOSE, so the close gets past the skin and is refused
    // only by the window. SetUp turns destruction back on for the next test here.
    skin_test::set_destroy_on_close(false);
    ::SendMessageA(w, WM_CLOSE, 0, 0);
    EXPECT_TRUE(::IsWindow(w));
    EXPECT_TRUE(::IsWindowVisible(w));
    // A layered style left behind would keep the window looking as the effect last drew it.
    EXPECT_FALSE(::GetWindowLongPtrA(w, GWL_EXSTYLE) & WS_EX_LAYERED) << "not frozen at the effect's last frame";
    EXPECT_EQ(take_log(), std::vector<std::string>{"WM_CLOSE"});
}

TEST_F(SkinnedWindow, StatusPaneChangesFromAnyThreadOnlyForPanesThatExist) {
    HWND w = window();
    skin::SkinWindowOptions options;
    options.status_height = 25;
    options.status_panes = {{-1, "first", {}, 0xFFFFFF}};
    const std::size_t index = skin::skin_window(w, options);
    ASSERT_TRUE(index);
    ::ShowWindow(w, SW_SHOW);
    skin_test::pump();
    skin::WindowSkinRecord& record = skin::record_at(index);
    ASSERT_TRUE(record.dc_background);
    const skin::RectI pane = record.status.panes[0];
    // Sampled before the text changes, 8 pixels into the pane and halfway down.
    const COLORREF before = skin_test::pixel_of(record.dc_background.get(), pane.x + 8, pane.y + pane.height / 2);

    // Panes count from 1 and only one was set up, so pane 2 is refused rather than created.
    EXPECT_EQ(skin::set_status_pane(w, 2, "none"), 0);
    // -1 is neither answer the call gives here, so it marks the request as still pending.
    int result = -1;
    std::thread monitor([&] { result = skin::set_status_pane(w, 1, "一二三四五六七八九十一二三四五六七八九十"); });
    // The window's thread carries the request out while it waits here.
    while (result == -1) {
        skin_test::pump();
        ::Sleep(1);
    }
    monitor.join();
    EXPECT_EQ(result, 1);
    // Pane 1 is item 0 in the record.
    EXPECT_EQ(record.status_items[0].text, "一二三四五六七八九十一二三四五六七八九十");
    bool changed = false;
    for (int x = pane.x + 3; x < pane.x + 150 && !changed; ++x)
        for (int y = pane.y + 3; y < pane.y + pane.height - 3 && !changed; ++y)
            changed = skin_test::pixel_of(record.dc_background.get(), x, y) != before;
    EXPECT_TRUE(changed) << "the new text is drawn";
}

TEST_F(SkinnedWindow, TitleIsDrawnAndRedrawnOnNewText) {
    HWND w = window(WS_POPUP, "标题");
    const std::size_t index = skin::skin_window(w);
    ASSERT_TRUE(index);
    ::ShowWindow(w, SW_SHOW);
    skin_test::pump();
    skin::WindowSkinRecord& record = skin::record_at(index);
    ASSERT_TRUE(record.dc_background && record.dc_caption);
    const RECT text_area = {29, 7, 120, 25};
    // The caption image holds the caption without its title, so a difference inside this area is
    // the title text.
    EXPECT_TRUE(skin_test::differs(record.dc_background.get(), record.dc_caption.get(), text_area));
    ::SetWindowTextA(w, "");
    // Checked without pumping messages, so the redraw has to happen within SetWindowText itself.
    EXPECT_FALSE(skin_test::differs(record.dc_background.get(), record.dc_caption.get(), text_area))
        << "an empty title leaves the caption as composed";
}

}  // namespace
