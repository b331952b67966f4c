#include "app/main_window.h"
#include "app/tray_icon.h"
#include "app/tray_menu.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "tests/message_box/box_driver.h"

#include <gtest/gtest.h>

namespace {

TEST(Tray, EventKinds) {
    EXPECT_EQ(app::tray_event_kind(WM_LBUTTONUP), app::kTrayLeftUp);
    EXPECT_EQ(app::tray_event_kind(WM_LBUTTONDBLCLK), app::kTrayLeftDoubleClick);
    EXPECT_EQ(app::tray_event_kind(WM_RBUTTONUP), app::kTrayContextMenu);
    EXPECT_EQ(app::tray_event_kind(WM_CONTEXTMENU), app::kTrayContextMenu);
    EXPECT_EQ(app::tray_event_kind(WM_MOUSEMOVE), app::kTrayNone);
}

TEST(Tray, TooltipIsCutWithoutSplittingACharacter) {
    EXPECT_EQ(app::cut_tooltip("酷查一键检测硬件", 62), "酷查一键检测硬件");
    const Text long_tip(61, 'a');
    EXPECT_EQ(app::cut_tooltip(long_tip + "查", 62), long_tip);  // the double-byte character does not fit
    EXPECT_EQ(app::cut_tooltip(long_tip + "ab", 62), long_tip + "a");
}

TEST(Tray, IconFromTheEmbeddedIcoFile) {
    const ResourceBlob ico = resources::blob(IDR_TRAY_ICO);
    ASSERT_EQ(ico.size, 4286u);
    win::unique_hicon icon = app::icon_from_ico_bytes(ico);
    ASSERT_TRUE(icon);
    ICONINFO info{};
    ASSERT_TRUE(::GetIconInfo(icon.get(), &info));
    BITMAP colour{};
    ::GetObjectA(info.hbmColor, sizeof colour, &colour);
    EXPECT_EQ(colour.bmWidth, 32);
    EXPECT_EQ(colour.bmHeight, 32);
    ::DeleteObject(info.hbmColor);
    ::DeleteObject(info.hbmMask);
}

TEST(Tray, BrokenIcoBytesGiveNoIcon) {
    const std::uint8_t header_only[] = {0, 0, 1, 0, 1, 0};
    std::uint8_t entry_past_end[6 + 16] = {0, 0, 1, 0, 1, 0, 32, 32};
    entry_past_end[6 + 8] = 0xFF;   // 255 bytes...
    entry_past_end[6 + 12] = 0x16;  // ...at offset 22, beyond the file
    EXPECT_FALSE(app::icon_from_ico_bytes({"", header_only, sizeof header_only}));
    EXPECT_FALSE(app::icon_from_ico_bytes({"", entry_past_end, sizeof entry_past_end}));
    EXPECT_FALSE(app::icon_from_ico_bytes({}));
}

// "显示/隐藏" hides a visible window, which keeps a minimised state while
// hidden, and shows a hidden one restored, centred on the screen.
TEST(Tray, ShowHideKeepsAMinimisedStateWhileHiddenAndShowsCentred) {
    const int kShowHideItem = 1;
    HWND main_window = ::CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE | WS_MINIMIZEBOX, 10, 20, 200,
                                         100, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(main_window, nullptr);
    app::tray_command(main_window, kShowHideItem);
    EXPECT_FALSE(::IsWindowVisible(main_window));
    EXPECT_TRUE(::IsIconic(main_window));

    // A taskbar's worth of work area less than the screen tells the two
    // middles apart.
    const int screen_width = ::GetSystemMetrics(SM_CXSCREEN), screen_height = ::GetSystemMetrics(SM_CYSCREEN);
    RECT work_area{}, smaller{0, 0, screen_width, screen_height - 200};
    ::SystemParametersInfoA(SPI_GETWORKAREA, 0, &work_area, 0);
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &smaller, 0);
    app::tray_command(main_window, kShowHideItem);
    ::SystemParametersInfoA(SPI_SETWORKAREA, 0, &work_area, 0);
    EXPECT_TRUE(::IsWindowVisible(main_window));
    EXPECT_FALSE(::IsIconic(main_window));
    RECT place;
    ::GetWindowRect(main_window, &place);
    EXPECT_EQ(place.right - place.left, 200);
    EXPECT_EQ(place.bottom - place.top, 100);
    EXPECT_NEAR(place.left, (screen_width - 200) / 2, 1);
    EXPECT_NEAR(place.top, (screen_height - 100) / 2, 1);
    ::DestroyWindow(main_window);
}

// "退出" asks first: Yes asks the main window to go, No leaves it as it was.
TEST(Tray, ExitAsksAndOnlyYesRequestsTheDestroy) {
    ASSERT_TRUE(skin::engine_start(::GetModuleHandleA(nullptr)));
    const int kExitItem = 3;
    for (const int pressed : {IDYES, IDNO}) {
        SCOPED_TRACE(pressed);
        HWND main_window = ::CreateWindowExA(0, "STATIC", "main", WS_POPUP | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                                             nullptr, ::GetModuleHandleA(nullptr), nullptr);
        ASSERT_NE(main_window, nullptr);
        Text question;
        box_test::BoxDriver driver([&](HWND box, int) {
            question = skin::window_text(box);
            box_test::click(box, pressed);
            return true;
        });
        app::tray_command(main_window, kExitItem);
        EXPECT_EQ(question, "酷查提示：结束程序！");
        MSG request;
        const bool requested =
            ::PeekMessageA(&request, main_window, app::kMsgDestroyRequest, app::kMsgDestroyRequest, PM_REMOVE) != 0;
        EXPECT_EQ(requested, pressed == IDYES);
        EXPECT_TRUE(::IsWindow(main_window));
        ::DestroyWindow(main_window);
    }
}

}  // namespace
