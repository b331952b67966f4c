// The Win32 side of the detection workflow, on the real (Wine) system.
#include "app/detection/monitor.h"
#include "app/detection/pumping_delay.h"
#include "app/detection/win32_platform.h"
#include "tests/detection/fake_platform.h"
#include "tests/test_time.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <cstring>
#include <string>
#include <thread>

namespace {

// The tests' tool: this program again, started by a batch (see main).
Text tool_event_name() { return "hwcheck-test-tool-" + std::to_string(::GetCurrentProcessId()); }

// The child side of the tests. "run-on" holds a named event open for as long as the process
// exists, and "exit-after" sleeps for the given milliseconds and returns.
int run_as_tool(const char* mode, const char* argument) {
    if (std::strcmp(mode, "run-on") == 0) {
        // Lives while it runs: the test sees the event until the tool is gone.
        HANDLE alive = ::CreateEventA(nullptr, TRUE, FALSE, argument);
        // Never returns, so the process must be ended from outside. Windows then closes its
        // handles, and the event's name disappears with the last one.
        for (;;) ::Sleep(INFINITE);
        ::CloseHandle(alive);
    }
    if (std::strcmp(mode, "exit-after") == 0) ::Sleep(DWORD(std::strtoul(argument, nullptr, 10)));
    return 0;
}

// A batch in `folder` that runs this program as a tool.
Text write_tool_batch(detection::Win32Platform& platform, const Text& folder, const Text& mode, const Text& argument) {
    char self[MAX_PATH] = {};
    ::GetModuleFileNameA(nullptr, self, MAX_PATH);
    // The program's own path is quoted because it may contain spaces. Mode and argument are not
    // quoted, so neither may contain any.
    const Text line = "\"" + Text(self) + "\" --tool " + mode + " " + argument;
    const Text batch = folder + "\\tool.bat";
    platform.write_file(batch, reinterpret_cast<const std::uint8_t*>(line.data()), line.size());
    return batch;
}

// The event can be opened only while some process still holds a handle to it, which makes its name
// a sign of life. The handle opened here is closed at once, since keeping it would make the tool
// look alive after its end.
bool tool_alive(const Text& event_name) {
    HANDLE event = ::OpenEventA(SYNCHRONIZE, FALSE, event_name.c_str());
    if (!event) return false;
    ::CloseHandle(event);
    return true;
}

// A temporary folder for one test. The process id in its name keeps parallel runs apart, but all
// tests of one run share the path, so the destructor has to leave nothing behind for the next.
class ScratchFolder {
public:
    ScratchFolder() {
        char temp[MAX_PATH];
        ::GetTempPathA(MAX_PATH, temp);
        path_ = Text(temp) + "hwcheck-test-" + std::to_string(::GetCurrentProcessId());
        ::CreateDirectoryA(path_.c_str(), nullptr);
    }
    // The current directory is moved away first, because Windows does not remove a folder a
    // process is standing in. The read-only mark is cleared before each delete, which would
    // otherwise be refused. Subfolders are not emptied, so a test that makes one removes it
    // itself.
    ~ScratchFolder() {
        ::SetCurrentDirectoryA("C:\\");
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
    // A text no test writes, so a file that cannot be opened is not mistaken for an empty one.
    if (file == INVALID_HANDLE_VALUE) return "<missing>";
    // Reads one buffer at most, enough for the few bytes these tests write.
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
    // Windows refuses to open a read-only file for writing, so write_file has to get past the
    // attribute to succeed here.
    ASSERT_TRUE(::SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_READONLY));

    const std::uint8_t new_bytes[] = {'n', 'e', 'w'};
    EXPECT_TRUE(platform.write_file(path, new_bytes, sizeof new_bytes));
    // The new content is shorter than the old: a write without truncation would leave "new!".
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
    // A folder exists as a path but does not count as a file.
    EXPECT_FALSE(platform.file_exists(scratch.path()));
}

TEST(Win32Platform, LongReportValuesAreCutToTheReadBuffer) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    const Text path = scratch.file("kcp.ini");
    // Longer than the 10239 bytes that come back, so the cut shows. The processor name before it
    // in the section must still read whole.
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
    // Neither the report nor its folder exists. Every value then reads as empty, and the view
    // still switches to its result look and gets a recommendation.
    detection::show_report_summary(platform, view, scratch.file("Reports\\kcp.ini"));
    EXPECT_EQ(view.values, " \r\n\r\n0 MB ()");
    EXPECT_EQ(view.captions, "主板：\r\n\r\n内存：");
    EXPECT_TRUE(view.result_look);
    EXPECT_FALSE(view.recommendation.empty());
}

TEST(Win32Platform, WaitingForTheReportEndsWhenItAppearsNotAtTheLimit) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    // The folder is missing when the waiting starts, so a wait has to notice a change above the
    // report's own folder too.
    const Text reports = scratch.file("Reports");
    const Text report = reports + "\\kcp.ini";
    // The tool makes the report's folder, then the report, a little later.
    std::thread tool([&] {
        ::Sleep(200);
        ::CreateDirectoryA(reports.c_str(), nullptr);
        ::Sleep(200);
        const std::uint8_t bytes[] = {'[', ']'};
        // The thread uses a platform object of its own and shares nothing with the one that is
        // waiting.
        detection::Win32Platform().write_file(report, bytes, sizeof bytes);
    });
    const DWORD start = ::GetTickCount();
    int waits = 0;
    // A wait may end for a change that is not yet the report, such as the new folder, so the
    // condition is tested again after each one. The count of 20 keeps a failing test from looping
    // on.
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

TEST(Win32Platform, ATwoLevelToolIsEndedWholeAndSeenToEnd) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    EXPECT_TRUE(platform.tool_has_ended()) << "no tool started yet";
    const Text name = tool_event_name();
    // The batch is started by the interpreter, which starts this program: two processes, and
    // end_tool has to end both.
    ASSERT_TRUE(platform.start_batch_hidden(write_tool_batch(platform, scratch.path(), "run-on", name), scratch.path()));
    // The interpreter runs the tool, which runs on.
    ASSERT_TRUE(hw_test::wait_until([&] { return tool_alive(name); }, 10000)) << "the tool never ran";
    EXPECT_FALSE(platform.tool_has_ended());
    platform.end_tool();
    EXPECT_TRUE(platform.tool_has_ended());
    // The interpreter's child goes with it: it is in the same job.
    EXPECT_TRUE(hw_test::wait_until([&] { return !tool_alive(name); }, 2000)) << "the tool outlived the interpreter";
}

TEST(Win32Platform, WaitingForTheReportEndsWhenTheToolEnds) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    // No report is ever written here, so the tool's exit after 300 ms is the event that should end
    // the wait.
    ASSERT_TRUE(platform.start_batch_hidden(write_tool_batch(platform, scratch.path(), "exit-after", "300"),
                                            scratch.path()));
    const Text report = scratch.file("Reports\\kcp.ini");
    const DWORD start = ::GetTickCount();
    int waits = 0;
    while (!platform.tool_has_ended() && waits < 20) {
        platform.wait_for_change(report, 10000);
        ++waits;
    }
    const DWORD elapsed = ::GetTickCount() - start;
    EXPECT_TRUE(platform.tool_has_ended());
    EXPECT_LT(elapsed, 5000u) << "woken by the tool's end, not by the 10 s limit";
    // The bound is tighter than in the test above, as no report folder or file appears to cause
    // extra wakes.
    EXPECT_LE(waits, 4) << "no busy waiting";
}

TEST(Win32Platform, FailuresLeaveTheSystemsReasonInItsWords) {
    ScratchFolder scratch;
    detection::Win32Platform platform;
    const std::uint8_t bytes[] = {1};
    // The parent folder does not exist, and neither write_file nor create_folder makes it.
    EXPECT_FALSE(platform.write_file(scratch.file("missing\\kcreport.exe"), bytes, 1));
    EXPECT_EQ(platform.last_error(), DWORD(ERROR_PATH_NOT_FOUND));
    EXPECT_FALSE(platform.create_folder(scratch.file("missing\\ravovuv")));
    EXPECT_EQ(platform.last_error(), DWORD(ERROR_PATH_NOT_FOUND));
    // The start has to fail because the working folder is missing.
    EXPECT_FALSE(platform.start_batch_hidden(scratch.file("ravovuv.bat"), scratch.file("missing")));
    EXPECT_NE(platform.last_error(), 0u);
    EXPECT_TRUE(platform.tool_has_ended()) << "a failed start leaves no tool";

    // The message without its closing full stop or line end.
    const Text denied = platform.error_text(ERROR_ACCESS_DENIED);
    ASSERT_FALSE(denied.empty());
    EXPECT_EQ(denied.find('\r'), Text::npos);
    EXPECT_NE(denied.back(), '.');
    // The Chinese full stop takes two bytes in code page 936, so the last two bytes are compared
    // rather than one.
    EXPECT_NE(denied.substr(denied.size() - 2), "。");
    EXPECT_EQ(platform.error_text(0x2000FFFF), "") << "a code the system has no words for";
}

int timer_ticks = 0;
void CALLBACK count_tick(HWND, UINT, UINT_PTR, DWORD) { ++timer_ticks; }

TEST(PumpingDelay, WaitsWhileHandlingTheThreadsMessages) {
    timer_ticks = 0;
    // A timer without a window posts its messages to this thread, and count_tick runs only when
    // someone dispatches them. Ticks during the wait therefore prove that the wait pumps messages.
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
    // If a timer that had fired stayed signalled, the second and third waits would end at once and
    // the total would be near 100 ms. Three full waits take about 300, less some tick granularity.
    for (int i = 0; i < 3; ++i) platform.pumping_delay(100);
    const DWORD elapsed = ::GetTickCount() - start;
    ::KillTimer(nullptr, timer);
    EXPECT_GE(elapsed, 280u);
    EXPECT_GT(timer_ticks, 3);
}

TEST(PumpingDelay, KeepsAQuitRequestForTheCallersLoop) {
    ::PostQuitMessage(7);
    // A pumping loop that took the quit message and dropped it would leave the caller's loop
    // running forever. The request and its exit code 7 must still be in the queue afterwards.
    detection::pumping_delay(1, detection::DelayUnit::milliseconds);
    MSG message;
    ASSERT_TRUE(::PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(message.wParam, 7u);
}

}  // namespace

// The batches of these tests run this program again as their tool:
// "--tool run-on <event name>" runs until it is ended, "--tool exit-after
// <milliseconds>" ends after that long.
int main(int argc, char** argv) {
    // Checked before GoogleTest starts: a tool process that went on to run the tests would start
    // further tools in turn.
    if (argc == 4 && std::strcmp(argv[1], "--tool") == 0) return run_as_tool(argv[2], argv[3]);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
