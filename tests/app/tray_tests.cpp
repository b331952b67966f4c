#include "app/main_window.h"
#include "app/tray_icon.h"
#include "app/tray_menu.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "tests/message_box/box_driver.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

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

// The program's icon at a size: the alpha of its picture's top-left corner
// (outside the rounded square) and of its middle (the magnifier's lens), or
// -1, -1 when no icon of that size came.
std::pair<int, int> icon_corner_and_middle_alpha(int size) {
    win::unique_hicon icon = app::load_program_icon(::GetModuleHandleW(nullptr), size);
    if (!icon) return {-1, -1};
    ICONINFO info{};
    if (!::GetIconInfo(icon.get(), &info)) return {-1, -1};
    win::unique_hbitmap colour(info.hbmColor), mask(info.hbmMask);
    BITMAP bitmap{};
    ::GetObjectW(colour.get(), sizeof bitmap, &bitmap);
    if (bitmap.bmWidth != size || bitmap.bmHeight != size) return {-1, -1};
    BITMAPINFO format{};
    format.bmiHeader = {sizeof(BITMAPINFOHEADER), size, -size, 1, 32, BI_RGB};
    std::vector<std::uint32_t> pixels(std::size_t(size) * size);
    win::WindowDC screen(nullptr);
    if (::GetDIBits(screen.get(), colour.get(), 0, size, pixels.data(), &format, DIB_RGB_COLORS) != size)
        return {-1, -1};
    const auto alpha = [&](int x, int y) { return int(pixels[std::size_t(y) * size + x] >> 24); };
    return {alpha(0, 0), alpha(size * 54 / 128, size * 54 / 128)};
}

// The window's, the tray's and the largest icon come from the program's
// icon group: the 256-pixel one is the group's PNG picture, decoded.
TEST(Tray, ProgramIconComesAtTheSizesTheSystemAsksFor) {
    for (const int size : {::GetSystemMetrics(SM_CXSMICON), ::GetSystemMetrics(SM_CXICON), 48, 256}) {
        SCOPED_TRACE(size);
        const auto [corner, middle] = icon_corner_and_middle_alpha(size);
        EXPECT_EQ(corner, 0);
        EXPECT_EQ(middle, 255);
    }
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

// A later start's request shows the window from the tray, restores it when
// minimised, and never hides it (the menu's show/hide item would).
TEST(Tray, ShowRequestShowsTheWindowWhateverItsState) {
    const int kShowHideItem = 1;
    HWND main_window = ::CreateWindowExW(0, L"STATIC", L"main", WS_POPUP | WS_VISIBLE | WS_MINIMIZEBOX, 10, 20, 200,
                                         100, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(main_window, nullptr);
    const std::function<void()> put_in[] = {
        [] {},
        [&] { app::tray_command(main_window, kShowHideItem); },  // hidden to the tray
        [&] { ::ShowWindow(main_window, SW_MINIMIZE); },
    };
    for (const auto& state : put_in) {
        state();
        app::show_on_request(main_window);
        EXPECT_TRUE(::IsWindowVisible(main_window));
        EXPECT_FALSE(::IsIconic(main_window));
    }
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
