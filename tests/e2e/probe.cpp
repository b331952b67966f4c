// Watches a running hwcheck from outside, as a user would see it: window
// texts, which controls show, the tray menu and the exit question.
#include "app/detection/failure_message.h"
#include "app/detection/summary.h"
#include "app/detection/win32_platform.h"
#include "app/main_window.h"
#include "app/one_copy.h"
#include "base/display_scale.h"
#include "base/gbk_wide.h"
#include "base/ui_scale.h"
#include "base/win_handles.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/popup_menu.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <windows.h>
#include <tlhelp32.h>

#include <commctrl.h>
#include <shellapi.h>
#include <tlhelp32.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Lets 25 ms pass while the probe's own window (the clipboard's owner)
// answers what it is sent: the program's copy sends it WM_DESTROYCLIPBOARD
// and waits for the answer.
void pump_a_while() {
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 25, QS_ALLINPUT);
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageA(&message);
}

// Waits up to `timeout_ms` (stretched for a slow machine) for `condition`.
bool wait_for(const std::function<bool()>& condition, DWORD timeout_ms) {
    return hw_test::wait_until(condition, timeout_ms, pump_a_while);
}

// Lets `ms` (stretched) pass: for checks that something does not happen.
void pause_for(DWORD ms) { hw_test::run_for(ms, pump_a_while); }

// The window's text, answered by the program's own thread. That thread may
// be busy painting for seconds on a slow machine: the probe waits for it
// rather than taking a busy thread for a hung one. Read as Unicode, as the
// taskbar or a screen reader reads it, and compared as code page 936: a
// text the program handed over through another code page differs.
Text text_of(HWND window) {
    wchar_t buffer[8192] = {};
    DWORD_PTR length = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, std::size(buffer), reinterpret_cast<LPARAM>(buffer), SMTO_NORMAL,
                               UINT(hw_test::scaled_ms(10000)), &length))
        return "<no answer>";
    return gbk::from_wide(buffer, length);
}

// The window shows once its created handler has run.
HWND find_main_window() {
    HWND main = nullptr;
    wait_for([&] {
        main = ::FindWindowW(app::kMainWindowClass, nullptr);
        return main && ::IsWindowVisible(main);
    }, 30000);
    return main;
}

HWND find_dialog(const char* caption, DWORD timeout_ms = 20000) {
    HWND box = nullptr;
    const std::wstring wide_caption = gbk::to_wide(caption);
    wait_for([&] { return (box = ::FindWindowW(L"#32770", wide_caption.c_str())) != nullptr; }, timeout_ms);
    return box;
}

Text read_file(const char* path) {
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    static char buffer[65536];
    DWORD read = 0;
    ::ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    ::CloseHandle(file);
    return Text(buffer, read);
}

// The window of the main window's thread that has the keyboard focus.
HWND thread_focus(HWND main) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(::GetWindowThreadProcessId(main, nullptr), &info);
    return info.hwndFocus;
}

// Ctrl+C typed at the main window, brought to the front first with the
// keyboard focus on it or one of its controls, as a user would type it.
void press_ctrl_c(HWND main) {
    ::SetForegroundWindow(main);
    wait_for([&] {
        const HWND focus = thread_focus(main);
        return ::GetForegroundWindow() == main && (focus == main || ::IsChild(main, focus));
    }, 2000);
    INPUT keys[4] = {};
    const WORD order[4] = {VK_CONTROL, 'C', 'C', VK_CONTROL};
    for (int i = 0; i < 4; ++i) {
        keys[i].type = INPUT_KEYBOARD;
        keys[i].ki.wVk = order[i];
        keys[i].ki.dwFlags = i < 2 ? 0 : KEYEVENTF_KEYUP;
    }
    ::SendInput(4, keys, sizeof(INPUT));
}

// Where the keys would go: the foreground window and the main window's
// thread's focus.
std::string key_target(HWND main) {
    char text[160];
    std::snprintf(text, sizeof text, "main %p, foreground %p, focus %p", static_cast<void*>(main),
                  static_cast<void*>(::GetForegroundWindow()), static_cast<void*>(thread_focus(main)));
    return text;
}

// The clipboard's text in one format, as code page 936 bytes.
Text clipboard_text(UINT format) {
    Text text;
    if (!::OpenClipboard(nullptr)) return "<clipboard busy>";
    if (HANDLE data = ::GetClipboardData(format)) {
        if (const void* bytes = ::GlobalLock(data)) {
            if (format == CF_UNICODETEXT) {
                const auto* wide = static_cast<const wchar_t*>(bytes);
                char narrow[8192] = {};
                const int length = ::WideCharToMultiByte(936, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
                text.assign(narrow, length > 0 ? std::size_t(length - 1) : 0);
            } else {
                text = static_cast<const char*>(bytes);
            }
            ::GlobalUnlock(data);
        }
    }
    ::CloseClipboard();
    return text;
}

void set_clipboard_text(HWND owner, const Text& text) {
    ASSERT_TRUE(::OpenClipboard(owner));
    ::EmptyClipboard();
    HGLOBAL memory = ::GlobalAlloc(GMEM_MOVEABLE, text.size() + 1);
    std::memcpy(::GlobalLock(memory), text.c_str(), text.size() + 1);
    ::GlobalUnlock(memory);
    if (!::SetClipboardData(CF_TEXT, memory)) ::GlobalFree(memory);
    ::CloseClipboard();
}

// The program's processes and main windows, hidden ones too.
int program_processes() {
    wchar_t program[MAX_PATH] = {};
    ::GetEnvironmentVariableW(L"HW_E2E_PROGRAM", program, MAX_PATH);
    const std::wstring name = std::wstring(program).substr(std::wstring(program).find_last_of(L'\\') + 1);
    int count = 0;
    HANDLE snapshot = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot, &entry); more; more = ::Process32NextW(snapshot, &entry))
        if (_wcsicmp(entry.szExeFile, name.c_str()) == 0) ++count;
    ::CloseHandle(snapshot);
    return count;
}

BOOL CALLBACK collect_main_window(HWND window, LPARAM list) {
    wchar_t name[64] = {};
    ::GetClassNameW(window, name, int(std::size(name)));
    if (std::wcscmp(name, app::kMainWindowClass) == 0) reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    return TRUE;
}

std::vector<HWND> main_windows() {
    std::vector<HWND> found;
    ::EnumWindows(collect_main_window, reinterpret_cast<LPARAM>(&found));
    return found;
}

// Whether the shell has the main window's tray icon: changing an icon that
// is not there fails.
bool has_tray_icon(HWND main) {
    NOTIFYICONDATAA data{};
    data.cbSize = NOTIFYICONDATAA_V1_SIZE;
    data.hWnd = main;
    data.uID = 1;
    return ::Shell_NotifyIconA(NIM_MODIFY, &data) != FALSE;
}

// The notification area's icons, of every program, as far as another
// program can count them; -1 when it cannot. Wine (8.0) shows each icon as a
// window of its own: in its "Wine System Tray" window when the X display
// has no tray, as the tray's client when it has one. Windows keeps them as
// the buttons of a toolbar in the taskbar, and of one more in the overflow
// area.
int shown_tray_icons() {
    const char kWineIcon[] = "__winex11_tray_icon";
    int wine_icons = 0;
    for (HWND icon = nullptr; (icon = ::FindWindowExA(nullptr, icon, kWineIcon, nullptr)) != nullptr;) ++wine_icons;
    if (HWND wine_tray = ::FindWindowA("__winex11_standalone_tray", nullptr))
        for (HWND icon = nullptr; (icon = ::FindWindowExA(wine_tray, icon, kWineIcon, nullptr)) != nullptr;) ++wine_icons;
    if (wine_icons > 0) return wine_icons;
    int buttons = -1;
    const auto count = [&](HWND toolbar) {
        if (toolbar) buttons = std::max(buttons, 0) + int(::SendMessageA(toolbar, TB_BUTTONCOUNT, 0, 0));
    };
    HWND notify = ::FindWindowExA(::FindWindowA("Shell_TrayWnd", nullptr), nullptr, "TrayNotifyWnd", nullptr);
    HWND pager = ::FindWindowExA(notify, nullptr, "SysPager", nullptr);
    if (notify) count(::FindWindowExA(pager ? pager : notify, nullptr, "ToolbarWindow32", nullptr));
    if (HWND overflow = ::FindWindowA("NotifyIconOverflowWindow", nullptr))
        count(::FindWindowExA(overflow, nullptr, "ToolbarWindow32", nullptr));
    return buttons;
}

// Under Wine the tests' session shows no other program's icons.
bool wine_tray_shown() {
    return ::FindWindowA("__winex11_standalone_tray", nullptr) || ::FindWindowA("__winex11_tray_icon", nullptr);
}

// Starts the program again and waits for that copy to end; its exit code,
// or STILL_ACTIVE when it did not end in time (then it is ended).
DWORD run_a_second_copy() {
    char program[MAX_PATH] = {};
    ::GetEnvironmentVariableA("HW_E2E_PROGRAM", program, sizeof program);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        ADD_FAILURE() << "could not start " << program << ": " << ::GetLastError();
        return STILL_ACTIVE;
    }
    DWORD exit_code = STILL_ACTIVE;
    if (::WaitForSingleObject(process.hProcess, DWORD(hw_test::scaled_ms(15000))) == WAIT_OBJECT_0)
        ::GetExitCodeProcess(process.hProcess, &exit_code);
    else
        ::TerminateProcess(process.hProcess, 1);
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    return exit_code;
}

FILETIME written_at(const char* path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    ::GetFileAttributesExA(path, GetFileExInfoStandard, &data);
    return data.ftLastWriteTime;
}

// A second start while `main` runs: it ends at once without a window, a
// tray icon, a write to the work folder or a start of the tool, and the
// running copy's window shows.
void expect_a_second_start_to_show(HWND main) {
    const char* kTool = "D:\\ravovuv\\kcreport.exe";
    const char* kToolRun = "D:\\ravovuv\\Reports\\standin-run.txt";
    const FILETIME tool_before = written_at(kTool), run_before = written_at(kToolRun);
    const int icons_before = shown_tray_icons();
    EXPECT_EQ(run_a_second_copy(), 0u) << "the second copy did not end, or not quietly";
    EXPECT_TRUE(wait_for([&] { return ::IsWindowVisible(main) && !::IsIconic(main); }, 5000))
        << "the running copy did not show itself";
    EXPECT_EQ(program_processes(), 1);
    EXPECT_EQ(main_windows(), std::vector<HWND>{main});
    EXPECT_TRUE(has_tray_icon(main));
    if (icons_before < 0) {
        std::printf("[  NOTE    ] this system does not let another program count the notification area's icons\n");
    } else {
        EXPECT_EQ(shown_tray_icons(), icons_before);
        if (wine_tray_shown()) EXPECT_EQ(shown_tray_icons(), 1);
    }
    const FILETIME tool_after = written_at(kTool), run_after = written_at(kToolRun);
    EXPECT_EQ(::CompareFileTime(&tool_before, &tool_after), 0) << "the tool was written again";
    EXPECT_EQ(::CompareFileTime(&run_before, &run_after), 0) << "the tool ran again";
}

int logical_processors() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

TEST(Success, DetectsShowsTheSummaryAndRecommends) {
    // Run under another language setting, the probe shares the program's:
    // it checks that the setting took (a locale missing on the host would
    // leave Wine at another code page).
    if (const char* expected = std::getenv("HW_EXPECTED_CODE_PAGE"))
        ASSERT_EQ(::GetACP(), UINT(std::strtoul(expected, nullptr, 10))) << "Wine runs under another code page";
    // The pointer rests off the window. Each time it enters a window of the
    // program (one appearing or changing shape under it), Wine sets the
    // program's modifier keys to what the X server holds, which knows
    // nothing of the Ctrl the probe types: a Ctrl+C could lose its Ctrl.
    ::SetCursorPos(0, 0);
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";
    HWND tab = ::GetDlgItem(main, app::kIdContentTab);
    ASSERT_TRUE(tab);
    HWND result_label = ::GetDlgItem(tab, app::kIdResultLabel);
    HWND result_board = ::GetDlgItem(tab, app::kIdResultBoard);
    HWND stage_label = ::GetDlgItem(tab, app::kIdStageLabel);
    HWND waiting_board = ::GetDlgItem(tab, app::kIdWaitingBoard);
    HWND progress = ::FindWindowExA(tab, nullptr, PROGRESS_CLASSA, nullptr);
    ASSERT_TRUE(progress);

    // The detecting look: the run to 100 alone takes two seconds.
    EXPECT_FALSE(::IsWindowVisible(result_label));
    EXPECT_FALSE(::IsWindowVisible(result_board));
    EXPECT_TRUE(::IsWindowVisible(waiting_board));
    EXPECT_TRUE(::IsWindowVisible(progress));
    EXPECT_EQ(text_of(main), "酷查一键检测硬件 1.5.5");

    // Ctrl+C does nothing before the result shows. A program slow enough to
    // read the keys only once its result shows copies that whole result
    // (checked below, once the result is known).
    HWND clipboard_owner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    set_clipboard_text(clipboard_owner, "before the result");
    const DWORD before_early_copy = ::GetClipboardSequenceNumber();
    press_ctrl_c(main);
    pause_for(500);
    const bool copied_early = ::GetClipboardSequenceNumber() != before_early_copy;
    const bool result_showed_early = ::IsWindowVisible(result_label) != FALSE;

    ASSERT_TRUE(wait_for([&] { return ::IsWindowVisible(result_label) != FALSE; }, 60000)) << "no result look";
    EXPECT_EQ(::SendMessageA(progress, PBM_GETPOS, 0, 0), 100);
    EXPECT_FALSE(::IsWindowVisible(waiting_board));
    EXPECT_FALSE(::IsWindowVisible(stage_label));
    EXPECT_FALSE(::IsWindowVisible(progress));
    EXPECT_TRUE(::IsWindowVisible(result_board));
    // This report has no Windows 11 section: no line, and none copied (below).
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(tab, app::kIdWindows11Label)));

    EXPECT_EQ(text_of(::GetDlgItem(tab, app::kIdValueLabel)),
              "Microsoft Windows 7 旗舰版 Service Pack 1 (6.1.7601, 64 位)\r\n\r\n"
              "AMD A6-5400K APU with Radeon(tm) HD Graphics (2 核, 2 线程)\r\n\r\n"
              "ASUS F2A55-M LK2 AMD A55 FCH\r\n\r\n"
              "AMD Radeon HD 7540D (512 MB)\r\n\r\n"
              "Dell U2312HM (23 英寸)\r\n\r\n"
              "ST1000DM003-1CH162 (1000 GB, SATA)\r\n\r\n"
              "Samsung SSD 850 EVO (250 GB, SATA)\r\n\r\n"
              "8 GB (Kingston 4GB ，Samsung 4GB )");
    EXPECT_EQ(text_of(::GetDlgItem(tab, app::kIdCaptionLabel)),
              "操作系统：\r\n\r\n处理器：\r\n\r\n主板：\r\n\r\n显卡1：\r\n\r\n显示器：\r\n\r\n"
              "硬盘1：\r\n\r\n硬盘3：\r\n\r\n内存：");
    // An A6 with two or more logical processors and 8 GB: the 64-bit editions.
    EXPECT_EQ(text_of(result_label),
              logical_processors() >= 2 ? "检测结果：建议装(Win7 64位系统 或 Win8 64位系统)"
                                        : "检测结果：建议装(WinXP 急速版系统)");

    // Ctrl+C copies the recommendation, then each entry with its caption.
    const Text copied = text_of(result_label) +
                        "\r\n操作系统：Microsoft Windows 7 旗舰版 Service Pack 1 (6.1.7601, 64 位)"
                        "\r\n处理器：AMD A6-5400K APU with Radeon(tm) HD Graphics (2 核, 2 线程)"
                        "\r\n主板：ASUS F2A55-M LK2 AMD A55 FCH"
                        "\r\n显卡1：AMD Radeon HD 7540D (512 MB)"
                        "\r\n显示器：Dell U2312HM (23 英寸)"
                        "\r\n硬盘1：ST1000DM003-1CH162 (1000 GB, SATA)"
                        "\r\n硬盘3：Samsung SSD 850 EVO (250 GB, SATA)"
                        "\r\n内存：8 GB (Kingston 4GB ，Samsung 4GB )";
    if (copied_early) {
        EXPECT_TRUE(result_showed_early) << "Ctrl+C copied before the result showed";
        EXPECT_TRUE(wait_for([&] { return clipboard_text(CF_TEXT) == copied; }, 5000)) << clipboard_text(CF_TEXT);
    }
    set_clipboard_text(clipboard_owner, "after the result");
    // Watched by its sequence number until the program has started: a probe
    // holding the clipboard open to look would make the program's own
    // OpenClipboard fail.
    const DWORD before_copy = ::GetClipboardSequenceNumber();
    press_ctrl_c(main);
    EXPECT_TRUE(wait_for([&] { return ::GetClipboardSequenceNumber() != before_copy; }, 5000))
        << "Ctrl+C copied nothing; " << key_target(main) << "; clipboard " << clipboard_text(CF_TEXT).substr(0, 20)
        << ", sequence " << before_copy << " -> " << ::GetClipboardSequenceNumber();
    EXPECT_TRUE(wait_for([&] { return clipboard_text(CF_UNICODETEXT) == copied; }, 5000))
        << "Unicode text: " << clipboard_text(CF_UNICODETEXT);
    EXPECT_EQ(clipboard_text(CF_TEXT), copied);
    ::DestroyWindow(clipboard_owner);

    // The work folder on the last non-system fixed drive, as the tool saw it.
    EXPECT_EQ(read_file("D:\\ravovuv\\ravovuv.bat"), "kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf");
    EXPECT_EQ(read_file("D:\\ravovuv\\Reports\\standin-run.txt"),
              "/r kcp /ini /SILENT /HW /NOICONS cpu.rpf\r\nstandin.dat\r\n");
    EXPECT_EQ(::GetFileAttributesA("D:\\ravovuv\\cpu.rpf"), INVALID_FILE_ATTRIBUTES);
}

// A child's rectangle in its parent's client coordinates.
RECT place_in_parent(HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

void expect_scaled_place(HWND child, int x, int y, int width, int height, const char* what) {
    ASSERT_TRUE(child) << what;
    const ui::Box wanted = ui::scaled_box(x, y, width, height);
    const RECT at = place_in_parent(child);
    EXPECT_EQ(wanted.left, at.left) << what;
    EXPECT_EQ(wanted.top, at.top) << what;
    EXPECT_EQ(wanted.width(), at.right - at.left) << what;
    EXPECT_EQ(wanted.height(), at.bottom - at.top) << what;
}

// Whether one line of text at `points` fits the label, measured as the
// labels measure it (the probe runs at the program's scale).
void expect_line_fits(HWND label, const Text& text, float points) {
    win::BitmapDC image = skin::new_memory_dc(1, 1);
    gfx::Graphics graphics;
    ASSERT_TRUE(image && graphics.from_dc(image.get()));
    skin::TextStyle style;
    style.size = points;
    RECT client{};
    ::GetClientRect(label, &client);
    EXPECT_LE(skin::text_width(graphics, text, style), float(client.right)) << text << " at " << points << " pt";
    // The glyphs take an em; the line's spacing below them may fall outside.
    EXPECT_LE(ui::font_pixels(points), float(client.bottom)) << text << " at " << points << " pt";
}

// The main window on a display of more than 96 DPI (HW_TEST_DPI): the
// 96-DPI look enlarged, inside the work area, its texts whole.
TEST(Dpi, TheWindowIsTheNinetySixDpiLookEnlarged) {
    const char* dpi = std::getenv("HW_TEST_DPI");
    ASSERT_TRUE(dpi) << "run at a DPI of its own";
    ASSERT_EQ(win::system_dpi(), std::atoi(dpi)) << "the prefix's LogPixels did not take";
    win::take_display_scale({app::kFormWidth, app::kFormHeight});
    ASSERT_TRUE(skin::engine_start(::GetModuleHandleW(nullptr)));
    ::SetCursorPos(0, 0);
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";

    RECT frame{}, work{};
    ::GetWindowRect(main, &frame);
    ASSERT_TRUE(::SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
    EXPECT_NEAR(frame.right - frame.left, ui::px(app::kFormWidth), 1);
    EXPECT_NEAR(frame.bottom - frame.top, ui::px(app::kFormHeight), 1);
    EXPECT_GE(frame.left, work.left);
    EXPECT_GE(frame.top, work.top);
    EXPECT_LE(frame.right, work.right);
    EXPECT_LE(frame.bottom, work.bottom);

    HWND tab = ::GetDlgItem(main, app::kIdContentTab);
    expect_scaled_place(::GetDlgItem(main, app::kIdBannerBoard), 139, 10, 535, 100, "banner");
    expect_scaled_place(tab, 3, 110, 794, 432, "content");
    expect_scaled_place(::GetDlgItem(tab, app::kIdResultBoard), 90, 15, 71, 59, "result picture");
    expect_scaled_place(::GetDlgItem(tab, app::kIdWaitingBoard), 90, 15, 71, 59, "waiting picture");
    expect_scaled_place(::GetDlgItem(tab, app::kIdResultLabel), 167, 14, 609, 58, "result line");
    expect_scaled_place(::GetDlgItem(tab, app::kIdStageLabel), 182, 14, 232, 24, "detecting line");
    expect_scaled_place(::FindWindowExA(tab, nullptr, PROGRESS_CLASSA, nullptr), 180, 42, 500, 20, "progress bar");
    expect_line_fits(::GetDlgItem(tab, app::kIdStageLabel), text_of(::GetDlgItem(tab, app::kIdStageLabel)), 14);

    HWND result_label = ::GetDlgItem(tab, app::kIdResultLabel);
    ASSERT_TRUE(wait_for([&] { return ::IsWindowVisible(result_label) != FALSE; }, 60000)) << "no result look";
    // The line takes 22 pt, or less down to 14 pt where it would not fit.
    expect_line_fits(result_label, text_of(result_label), 14);
    HWND captions = ::GetDlgItem(tab, app::kIdCaptionLabel);
    for (const Text& caption : {"操作系统：", "处理器：", "显示器：", "硬盘1："})
        expect_line_fits(captions, caption, 14);
    const RECT caption_place = place_in_parent(captions), value_place = place_in_parent(::GetDlgItem(tab, app::kIdValueLabel));
    EXPECT_LE(caption_place.right, value_place.left) << "captions run into the values";
    EXPECT_EQ(caption_place.right, ui::scaled_box(139, 98, 88, 280).right) << "the captions' right edge moved";
}

TEST(Success, ASecondStartWhileTheResultShowsLeavesOneCopy) {
    HWND main = find_main_window();
    ASSERT_TRUE(main);
    expect_a_second_start_to_show(main);
}

TEST(Success, ASecondStartShowsTheCopyHiddenInTheTray) {
    HWND main = find_main_window();
    ASSERT_TRUE(main);
    ::PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_for([&] { return !::IsWindowVisible(main); }, 5000)) << "close did not hide the window";
    expect_a_second_start_to_show(main);
    // As the tray menu's show command shows it: in the middle of the screen.
    RECT frame;
    ::GetWindowRect(main, &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
}

TEST(Success, ClosesToTheTrayAndExitsAfterConfirmation) {
    HWND main = find_main_window();
    ASSERT_TRUE(main);

    ::PostMessageA(main, WM_CLOSE, 0, 0);
    ASSERT_TRUE(wait_for([&] { return !::IsWindowVisible(main); }, 5000)) << "close did not hide the window";
    pause_for(300);
    EXPECT_TRUE(::IsWindow(main)) << "close ended the program";

    // The tray icon: a left click does nothing, a right click opens the menu,
    // whose first item now offers to show the window.
    auto open_menu = [] { return ::FindWindowA("#32768", nullptr); };
    ::PostMessageA(main, app::kMsgTrayEvent, 1, WM_LBUTTONUP);
    pause_for(500);
    EXPECT_FALSE(open_menu() && ::IsWindowVisible(open_menu())) << "a left click opened the menu";
    ::PostMessageA(main, app::kMsgTrayEvent, 1, WM_RBUTTONUP);
    HWND menu_window = nullptr;
    ASSERT_TRUE(wait_for([&] { return (menu_window = open_menu()) && ::IsWindowVisible(menu_window); }, 5000))
        << "a right click opened no menu";
    HMENU menu = reinterpret_cast<HMENU>(::SendMessageA(menu_window, MN_GETHMENU, 0, 0));
    if (::GetMenuItemCount(menu) <= 0) {
        // Wine shows another process's menu handle but none of its items;
        // Windows lets the probe read them.
        std::printf("[  NOTE    ] this system does not let another process read the menu's items\n");
    } else {
        wchar_t item[64] = {};
        ::GetMenuStringW(menu, 0, item, int(std::size(item)), MF_BYPOSITION);
        EXPECT_EQ(gbk::from_wide(item), "显示软件");
    }
    ::PostMessageA(menu_window, WM_KEYDOWN, VK_ESCAPE, 0);
    ASSERT_TRUE(wait_for([&] { return !open_menu() || !::IsWindowVisible(open_menu()); }, 5000)) << "menu stays open";

    // Tray menu item 1 shows the hidden window centred on the screen.
    ::PostMessageA(main, WM_COMMAND, skin::popup_command_id(1, 1), 0);
    ASSERT_TRUE(wait_for([&] { return ::IsWindowVisible(main) != FALSE; }, 5000));
    RECT frame;
    ::GetWindowRect(main, &frame);
    EXPECT_NEAR((frame.left + frame.right) / 2, ::GetSystemMetrics(SM_CXSCREEN) / 2, 1);
    EXPECT_NEAR((frame.top + frame.bottom) / 2, ::GetSystemMetrics(SM_CYSCREEN) / 2, 1);

    // Exit, answered No: the program goes on.
    ::PostMessageA(main, WM_COMMAND, skin::popup_command_id(1, 3), 0);
    HWND question = find_dialog("酷查提示：结束程序！");
    ASSERT_TRUE(question) << "no exit question";
    EXPECT_EQ(text_of(::GetDlgItem(question, 0xFFFF)), "是否要退出程序？");
    ::PostMessageA(question, WM_COMMAND, IDNO, 0);
    ASSERT_TRUE(wait_for([&] { return !::IsWindow(question); }, 5000));
    pause_for(300);
    EXPECT_TRUE(::IsWindow(main));

    // Exit, answered Yes: the window goes and the program ends.
    ::PostMessageA(main, WM_COMMAND, skin::popup_command_id(1, 3), 0);
    question = find_dialog("酷查提示：结束程序！");
    ASSERT_TRUE(question);
    ::PostMessageA(question, WM_COMMAND, IDYES, 0);
    EXPECT_TRUE(wait_for([&] { return !::IsWindow(main); }, 10000)) << "Yes did not end the program";
}

// A copy that crashed while another process still had its mutex open (so
// the mutex lives on, abandoned) keeps nothing from starting.
TEST(Crash, TheNextStartRunsAfterACopyCrashed) {
    HWND main = find_main_window();
    ASSERT_TRUE(main);
    win::unique_handle mutex(::OpenMutexW(SYNCHRONIZE, FALSE, app::kOneCopyMutexName));
    ASSERT_TRUE(mutex) << "the running copy holds no one-copy mutex";
    DWORD process_id = 0;
    ::GetWindowThreadProcessId(main, &process_id);
    win::unique_handle crashed(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, process_id));
    ASSERT_TRUE(crashed);
    ASSERT_TRUE(::TerminateProcess(crashed.get(), 3));
    ASSERT_EQ(::WaitForSingleObject(crashed.get(), DWORD(hw_test::scaled_ms(10000))), WAIT_OBJECT_0);

    char program[MAX_PATH] = {};
    ::GetEnvironmentVariableA("HW_E2E_PROGRAM", program, sizeof program);
    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION next{};
    ASSERT_TRUE(::CreateProcessA(program, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &next));
    win::unique_handle next_process(next.hProcess), next_thread(next.hThread);
    HWND next_main = nullptr;
    EXPECT_TRUE(wait_for([&] {
        next_main = ::FindWindowW(app::kMainWindowClass, nullptr);
        return next_main && next_main != main && ::IsWindowVisible(next_main);
    }, 30000)) << "the next start did not run";
    if (next_main) ::PostMessageA(next_main, app::kMsgDestroyRequest, 0, 0);
    EXPECT_EQ(::WaitForSingleObject(next_process.get(), DWORD(hw_test::scaled_ms(15000))), WAIT_OBJECT_0);
}

// The window's rectangle in the content panel's client coordinates.
RECT rect_in(HWND parent, HWND window) {
    RECT rect{};
    ::GetWindowRect(window, &rect);
    ::MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
    return rect;
}

// The result look of a report with a Windows 11 section: the line shows
// under the recommendation, left-aligned with it, clear of the separator
// and the summary below and inside the panel; it reads `whole_line`, or,
// when `may_be_cut`, its names up to one and "…" where the rest did not
// fit. Ctrl+C copies the whole line right after the recommendation. Ends
// the program.
void expect_windows11_line(const Text& whole_line, bool may_be_cut) {
    if (const char* expected = std::getenv("HW_EXPECTED_CODE_PAGE")) {
        ASSERT_EQ(::GetACP(), UINT(std::strtoul(expected, nullptr, 10))) << "Wine runs under another code page";
    }
    ::SetCursorPos(0, 0);  // see Success.DetectsShowsTheSummaryAndRecommends
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";
    HWND tab = ::GetDlgItem(main, app::kIdContentTab);
    HWND result_label = ::GetDlgItem(tab, app::kIdResultLabel);
    HWND line = ::GetDlgItem(tab, app::kIdWindows11Label);
    ASSERT_TRUE(line);
    ASSERT_TRUE(wait_for([&] { return ::IsWindowVisible(line) != FALSE; }, 60000)) << "no Windows 11 line";
    EXPECT_TRUE(::IsWindowVisible(result_label));

    const Text shown = text_of(line);
    const Text kCutEnd = "…）";
    if (may_be_cut && shown != whole_line) {
        ASSERT_GT(shown.size(), kCutEnd.size()) << shown;
        ASSERT_EQ(shown.substr(shown.size() - kCutEnd.size()), kCutEnd) << shown;
        const Text kept = shown.substr(0, shown.size() - kCutEnd.size());
        EXPECT_EQ(whole_line.substr(0, kept.size()), kept) << shown;
        const Text after = whole_line.substr(kept.size(), 2);
        const Text opening = "（";
        const bool after_opening = kept.size() >= opening.size() && kept.substr(kept.size() - opening.size()) == opening;
        EXPECT_TRUE(after == "、" || after_opening) << "cut inside a name: " << shown;
    } else {
        EXPECT_EQ(shown, whole_line);
    }

    const RECT panel = [&] { RECT r{}; ::GetClientRect(tab, &r); return r; }();
    const RECT at = rect_in(tab, line), result = rect_in(tab, result_label);
    const RECT separator = rect_in(tab, ::GetDlgItem(tab, app::kIdSeparator));
    EXPECT_EQ(at.left, result.left);
    EXPECT_GT(at.top, result.top);
    EXPECT_LE(at.bottom, separator.top);
    EXPECT_LE(at.right, panel.right);
    for (int below : {app::kIdCaptionLabel, app::kIdValueLabel})
        EXPECT_LE(at.bottom, rect_in(tab, ::GetDlgItem(tab, below)).top);
    // No control shown above it in the panel's order covers any of it: the
    // siblings clip one another, so a box above would cut the line away.
    for (HWND above = ::GetWindow(line, GW_HWNDPREV); above; above = ::GetWindow(above, GW_HWNDPREV)) {
        const RECT other = rect_in(tab, above);
        RECT overlap{};
        EXPECT_FALSE(::IsWindowVisible(above) && ::IntersectRect(&overlap, &at, &other))
            << "control " << ::GetDlgCtrlID(above) << " covers the line";
    }

    HWND clipboard_owner = ::CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
    set_clipboard_text(clipboard_owner, "before the copy");
    const DWORD before_copy = ::GetClipboardSequenceNumber();
    press_ctrl_c(main);
    EXPECT_TRUE(wait_for([&] { return ::GetClipboardSequenceNumber() != before_copy; }, 5000))
        << "Ctrl+C copied nothing; " << key_target(main);
    const Text copied_start = text_of(result_label) + "\r\n" + whole_line + "\r\n操作系统：";
    EXPECT_TRUE(wait_for([&] { return clipboard_text(CF_UNICODETEXT).substr(0, copied_start.size()) == copied_start; },
                         5000))
        << "Unicode text: " << clipboard_text(CF_UNICODETEXT);
    ::DestroyWindow(clipboard_owner);

    ::PostMessageA(main, app::kMsgDestroyRequest, 0, 0);
    EXPECT_TRUE(wait_for([&] { return !::IsWindow(main); }, 15000)) << "the program did not end";
}

// The stand-in writes tests/e2e/reports/windows11-*.ini (HW_STANDIN_REPORT).
TEST(Windows11Line, EveryCheckPasses) { expect_windows11_line("Windows 11：可以安装", false); }

TEST(Windows11Line, FailingChecksNamedMostDecisiveFirst) {
    expect_windows11_line("Windows 11：不满足（TPM 2.0、安全启动、UEFI 启动、SSE4.2/POPCNT、4 GB 内存）", true);
}

TEST(Windows11Line, NoneFailsButSomeUnknown) {
    expect_windows11_line("Windows 11：无法确定（TPM 2.0、显示器）", false);
}

// The real report tool under Wine: started from a legacy BIOS, without a
// TPM or a Secure Boot value, whatever else the host machine has.
TEST(RealTool, TheLineNamesWhatWineLacks) {
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";
    HWND line = ::GetDlgItem(::GetDlgItem(main, app::kIdContentTab), app::kIdWindows11Label);
    ASSERT_TRUE(wait_for([&] { return ::IsWindowVisible(line) != FALSE; }, 90000)) << "no Windows 11 line";
    const Text shown = text_of(line);
    const Text expected_start = "Windows 11：不满足（TPM 2.0、安全启动、UEFI 启动";
    EXPECT_EQ(shown.substr(0, expected_start.size()), expected_start) << shown;
    // The tool's own verdicts, as it wrote them.
    const Text report = read_file("D:\\ravovuv\\Reports\\kcp.ini");
    for (const char* key : {"verdict=fail", "tpm|verdict=fail", "secure_boot|verdict=fail", "firmware|verdict=fail"})
        EXPECT_NE(report.find(key), Text::npos) << key;
    ::PostMessageA(main, app::kMsgDestroyRequest, 0, 0);
    EXPECT_TRUE(wait_for([&] { return !::IsWindow(main); }, 15000)) << "the program did not end";
}

// Any kcreport.exe running: the stand-in tool.
bool tool_running() {
    // Closed like a file handle, and INVALID_HANDLE_VALUE when it fails.
    win::unique_file snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return false;
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry))
        if (::lstrcmpiW(entry.szExeFile, L"kcreport.exe") == 0) return true;
    return false;
}

// The failure box, owned by the main window, with its text; dismissed, the
// program ends. `message` is what the probe expects the box to tell.
void expect_failure_box_and_end(HWND main, const detection::FailureMessage& message, DWORD timeout_ms) {
    HWND box = find_dialog(message.caption.c_str(), timeout_ms);
    ASSERT_TRUE(box) << "no failure box";
    EXPECT_EQ(::GetWindow(box, GW_OWNER), main);
    EXPECT_EQ(text_of(::GetDlgItem(box, 0xFFFF)), message.text);
    // The window no longer claims to go on detecting.
    HWND tab = ::GetDlgItem(main, app::kIdContentTab);
    EXPECT_EQ(text_of(::GetDlgItem(tab, app::kIdStageLabel)), message.stage);
    EXPECT_FALSE(::IsWindowVisible(::GetDlgItem(tab, app::kIdResultLabel)));
    HWND progress = ::FindWindowExA(tab, nullptr, PROGRESS_CLASSA, nullptr);
    const LRESULT position = ::SendMessageA(progress, PBM_GETPOS, 0, 0);
    pause_for(1000);
    EXPECT_EQ(::SendMessageA(progress, PBM_GETPOS, 0, 0), position) << "the bar moved on behind the box";
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_for([&] { return !::IsWindow(main); }, 15000)) << "the program did not end";
}

// The stand-in tool ends at once without a report (HW_STANDIN_MODE=no-report).
TEST(ToolEndsWithoutReport, ShowsWhyAndEnds) {
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";
    const DWORD shown = ::GetTickCount();
    expect_failure_box_and_end(main, detection::tool_ended_message("D:\\ravovuv"), 20000);
    std::printf("[  NOTE    ] the box came %lu ms after the main window showed\n",
                static_cast<unsigned long>(::GetTickCount() - shown));
}

// The program's tool time is 5 s and the stand-in runs on (HW_STANDIN_MODE=run-on).
TEST(ToolRunsOn, IsEndedAtTheLimitAndTheFailureTold) {
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";
    EXPECT_TRUE(wait_for(tool_running, 10000)) << "the stand-in never ran";
    const detection::FailureMessage message = detection::tool_out_of_time_message("D:\\ravovuv", 5000);
    HWND box = find_dialog(message.caption.c_str(), 30000);
    ASSERT_TRUE(box) << "no failure box";
    // Ended before the box showed (a process's end may take a moment to show).
    EXPECT_TRUE(wait_for([] { return !tool_running(); }, 1000)) << "the tool still runs behind the box";
    expect_failure_box_and_end(main, message, 1000);
    EXPECT_EQ(::GetFileAttributesA("D:\\ravovuv\\Reports\\kcp.ini"), INVALID_FILE_ATTRIBUTES);
}

// E:'s work folder cannot take the tool (a folder stands in its place), D:'s can.
TEST(FirstDriveUnwritable, TheNextDriveTakesTheWorkFolder) {
    HWND main = find_main_window();
    ASSERT_TRUE(main) << "main window never appeared";
    HWND result_label = ::GetDlgItem(::GetDlgItem(main, app::kIdContentTab), app::kIdResultLabel);
    ASSERT_TRUE(wait_for([&] { return ::IsWindowVisible(result_label) != FALSE; }, 60000)) << "no result look";
    HWND box = ::FindWindowW(L"#32770", nullptr);
    EXPECT_TRUE(!box || ::GetWindow(box, GW_OWNER) != main) << "a box showed";
    EXPECT_EQ(read_file("D:\\ravovuv\\Reports\\standin-run.txt"),
              "/r kcp /ini /SILENT /HW /NOICONS cpu.rpf\r\nstandin.dat\r\n");
    // E: came first: what could run in the tool's place went before its write failed.
    EXPECT_EQ(::GetFileAttributesA("E:\\ravovuv\\kcreport.cmd"), INVALID_FILE_ATTRIBUTES) << "E: was never tried";
    EXPECT_EQ(::GetFileAttributesA("E:\\ravovuv\\ravovuv.bat"), INVALID_FILE_ATTRIBUTES);
    ::PostMessageA(main, app::kMsgDestroyRequest, 0, 0);
    EXPECT_TRUE(wait_for([&] { return !::IsWindow(main); }, 15000)) << "the program did not end";
}

// Neither E: nor D: can take the tool: the box names each drive's cause in
// the system's words.
TEST(NoDriveWorks, TheBoxNamesEachDrivesCause) {
    const char caption[] = "酷查提示：检测失败，无法准备检测工具！";
    HWND box = find_dialog(caption, 30000);
    ASSERT_TRUE(box) << "no failure box";
    const Text text = text_of(::GetDlgItem(box, 0xFFFF));
    // A folder stands where the tool belongs: the system refuses access.
    detection::Win32Platform platform;
    const Text refused = platform.error_text(ERROR_ACCESS_DENIED);
    EXPECT_FALSE(refused.empty());
    EXPECT_EQ(text, "无法写入 E:\\ravovuv\\kcreport.exe：" + refused + "\r\n无法写入 D:\\ravovuv\\kcreport.exe：" +
                        refused + "\r\n\r\n请确认磁盘没有写保护、有写入权限，\r\n且未被安全软件阻止，然后重新运行本程序。");
    HWND main = ::FindWindowW(app::kMainWindowClass, nullptr);
    EXPECT_EQ(::GetWindow(box, GW_OWNER), main);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_for([&] { return !main || !::IsWindow(main); }, 15000)) << "the program did not end";
}

TEST(NoDrive, ShowsTheFailureMessageAndEnds) {
    HWND box = find_dialog("酷查提示：检测失败，可能磁盘空间不足！", 30000);
    ASSERT_TRUE(box) << "no failure message";
    EXPECT_EQ(text_of(::GetDlgItem(box, 0xFFFF)), "检测失败，请清理磁盘空间然后重试");
    HWND main = ::FindWindowW(app::kMainWindowClass, nullptr);
    ::PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(wait_for([&] { return !main || !::IsWindow(main); }, 15000)) << "the program did not end";
}

}  // namespace
