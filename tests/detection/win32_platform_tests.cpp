// The Win32 side of the detection workflow, on the real (Wine) system.
#include "app/detection/monitor.h"
#include "app/detection/pumping_delay.h"
#include "app/detection/win32_platform.h"
#include "tests/detection/fake_platform.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <thread>

namespace {

class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        path_ = Text(temp) + "hwcheck-test-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(path_.c_str(), nullptr);
    }
    ~ScratchFolder() {
        WIN32_FIND_DATAA found;
        HANDLE find = ::FindFirstFileA((path_ + "\\*").c_str(), &found);
        if (find != INVALID_HANDLE_VALUE) {
            do {
                const Text file = path_ + "\\" + found.cFileName;
                ::SetFileAttributesA(file.c_str(), FILE_ATTRIBUTE_NORMAL);
                ::DeleteFileA(file.c_str());
            } while (::FindNextFileA(find, &found));
            ::FindClose(find);
        }
        ::RemoveDirectoryA(path_.c_str());
    }
    Text file(const char* name) const { return path_ + "\\" + name; }
    const Text& path() const { return path_; }

private:
    Text path_;
};

Text read_all(const Text& path) {
    HANDLE file = ::CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    char buffer[4096];
    DWORD read = 0;
    ::ReadFile(file, buffer, sizeof buffer, &read, nullptr);
    ::CloseHandle(file);
    return Text(buffer, read);
}

TEST(Win32Platform, WriteReplacesAReadOnlyCopy) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    const Text path = scratch.file("kcreport.exe");
    const std::uint8_t old_bytes[] = {'o', 'l', 'd', '!'};
    ASSERT_TRUE(platform.write_file(path, old_bytes, sizeof old_bytes));
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::uint8_t new_bytes[] = {'n', 'e', 'w'};
    EXPECT_TRUE(platform.write_file(path, new_bytes, sizeof new_bytes));
    EXPECT_EQ(read_all(path), "new");
}

TEST(Win32Platform, RemoveFileAndKinds) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    const Text path = scratch.file("kcreport.com");
    EXPECT_EQ(platform.path_kind(path), detection::PathKind::missing);
    EXPECT_TRUE(platform.remove_file(path));  // nothing to remove

    const std::uint8_t bytes[] = {0xC3};
    ASSERT_TRUE(platform.write_file(path, bytes, 1));
    ::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(platform.path_kind(path), detection::PathKind::file);
    EXPECT_TRUE(platform.file_exists(path));
    EXPECT_TRUE(platform.remove_file(path));
    EXPECT_FALSE(platform.file_exists(path));
    EXPECT_EQ(platform.path_kind(scratch.path()), detection::PathKind::folder);
    EXPECT_FALSE(platform.file_exists(scratch.path()));
}

TEST(Win32Platform, LongReportValuesAreCutToTheReadBuffer) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    const Text path = scratch.file("kcp.ini");
    const Text long_value(12000, 'x');
    const Text ini = "[系统摘要]\r\n主板|处理器名称=Intel Core i7\r\n计算机|操作系统=" + long_value + "\r\n";
    ASSERT_TRUE(platform.write_file(path, reinterpret_cast<const std::uint8_t*>(ini.data()), ini.size()));

    EXPECT_EQ(platform.read_ini(path, "系统摘要", "主板|处理器名称"), "Intel Core i7");
    EXPECT_EQ(platform.read_ini(path, "系统摘要", "计算机|操作系统"), Text(10239, 'x'));
    EXPECT_EQ(platform.read_ini(path, "系统摘要", "显示设备|显示器1"), "");
}

TEST(Win32Platform, VanishedReportGivesTheEmptySummary) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    FakeView view;
    detection::show_report_summary(platform, view, scratch.file("Reports\\kcp.ini"));
    EXPECT_EQ(view.values, " \r\n\r\n0 MB ()");
    EXPECT_EQ(view.captions, "主板：\r\n\r\n内存：");
    EXPECT_TRUE(view.result_look);
    EXPECT_FALSE(view.recommendation.empty());
}

TEST(Win32Platform, WaitingForTheReportEndsWhenItAppearsNotAtTheLimit) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    const Text reports = scratch.file("Reports");
    const Text report = reports + "\\kcp.ini";
    // The tool makes the report's folder, then the report, a little later.
    std::thread tool([&] {
        ::Sleep(200);
        ::CreateDirectoryA(reports.c_str(), nullptr);
        ::Sleep(200);
        const std::uint8_t bytes[] = {'[', ']'};
        detection::Win32Platform().write_file(report, bytes, sizeof bytes);
    });
    const DWORD start = ::GetTickCount();
    int waits = 0;
    while (!platform.file_exists(report) && waits < 20) {
        platform.wait_for_change(report, 10000);
        ++waits;
    }
    const DWORD elapsed = ::GetTickCount() - start;
    tool.join();
    EXPECT_TRUE(platform.file_exists(report));
    EXPECT_LT(elapsed, 5000u) << "woken by the changes, not by the 10 s limit";
    EXPECT_LE(waits, 8) << "no busy waiting";
    ::DeleteFileA(report.c_str());
    ::RemoveDirectoryA(reports.c_str());
}

int timer_ticks = 0;
void CALLBACK count_tick(HWND, UINT, UINT_PTR, DWORD) { ++timer_ticks; }

TEST(PumpingDelay, WaitsWhileHandlingTheThreadsMessages) {
    timer_ticks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, count_tick);
    // Long enough for several ticks, even on a slow machine.
    const DWORD delay = DWORD(hw_test::scaled_ms(200));
    const DWORD start = ::GetTickCount();
    detection::pumping_delay(delay, detection::DelayUnit::milliseconds);
    const DWORD elapsed = ::GetTickCount() - start;
    ::KillTimer(nullptr, timer);
    EXPECT_GE(elapsed, delay - 20);  // the tick count's granularity
    EXPECT_GT(timer_ticks, 3);  // timer messages were dispatched during the wait
}

TEST(PumpingDelay, AKeptTimerWaitsItsWholeTimeEveryTime) {
    // The platform keeps one timer for all of the monitor's waits: a wait
    // after one that fired must not end at once.
    detection::Win32Platform platform;
    timer_ticks = 0;
    const UINT_PTR timer = ::SetTimer(nullptr, 0, 10, count_tick);
    const DWORD start = ::GetTickCount();
    for (int i = 0; i < 3; ++i) platform.pumping_delay(100);
    const DWORD elapsed = ::GetTickCount() - start;
    ::KillTimer(nullptr, timer);
    EXPECT_GE(elapsed, 280u);
    EXPECT_GT(timer_ticks, 3);
}

TEST(PumpingDelay, KeepsAQuitRequestForTheCallersLoop) {
    ::PostQuitMessage(7);
    detection::pumping_delay(1, detection::DelayUnit::milliseconds);
    MSG message;
    ASSERT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace
