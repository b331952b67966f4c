// kcreport.exe started the way hwcheck starts it: from its batch file in a
// fresh work folder, then its report read back.
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "tests/kcreport/json_check.h"
#include "tests/test_time.h"
#include "tools/kcreport/parsers/smbios.h"
#include "tools/kcreport/report/report_text.h"
#include "tools/kcreport/report/windows11.h"

namespace {

// Runs kcreport.exe from batch files through cmd.exe in a temporary folder, then reads back the
// files it left: the INI report, JSON, the Windows 11 table, help and error text. Each test builds
// its own WorkFolder, must see tool_copied() hold before it runs anything, and gets the batch's
// exit code, or nothing if there is none. INI values come out through read_key and JSON through
// parse_json_file. They are held against each other and against what the test process asks the
// system itself, so few expectations depend on one particular machine.
const char kBatchLine[] = "kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf";
const char kSummary[] = "系统摘要";
const DWORD kToolTimeoutMs = 60000;

// Keeps the trailing backslash, so a file name can be appended directly: "C:\b\t.exe" gives
// "C:\b\".
std::string folder_of_this_test() {
    char path[MAX_PATH];
    DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
    std::string text(path, length);
    return text.substr(0, text.find_last_of('\\') + 1);
}

// Binary mode keeps "\r\n" as the two bytes given; text mode would write "\r\r\n". The stream
// closes on return, so a batch file is complete on disk before cmd.exe opens it.
void write_file(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}

// True for a folder as well as a file; the last test uses it that way on "Reports".
bool file_exists(const std::string& path) { return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

class WorkFolder {
public:
    WorkFolder() {
        char temp[MAX_PATH];
        GetTempPathA(MAX_PATH, temp);
        // The name differs per process, not per object, so two WorkFolders alive at once in one
        // process would share a folder and the first destroyed would empty it for both.
        // GetTempPathA ends its path with a backslash, so none is added.
        path_ = std::string(temp) + "kcreport_test_" + std::to_string(GetCurrentProcessId()) + "\\";
        CreateDirectoryA(path_.c_str(), nullptr);
        // FALSE lets the copy replace one that is already there. The outcome is stored because
        // gtest's ASSERT macros return from the function and cannot be used in a constructor; the
        // tests assert on tool_copied() instead.
        tool_copied_ = CopyFileA((folder_of_this_test() + "kcreport.exe").c_str(), (path_ + "kcreport.exe").c_str(),
                                 FALSE) != FALSE;
        write_file(path_ + "ravovuv.bat", kBatchLine);
    }
    ~WorkFolder() {
        // Leaves nothing behind; the folder only holds what the test made.
        for (const char* name : {"Reports\\kcp.ini", "Reports\\x.ini", "kcreport.exe", "ravovuv.bat", "run.bat",
                                 "out.json", "stdout.json", "json-err.txt", "help.txt", "err.txt", "w11.json", "table.txt",
                                 "setupapi.dll", "ole32.dll", "oleaut32.dll", "planted-dll-loaded"}) {
            // Names a test did not create simply fail to delete, so one list serves every test. A
            // test that makes a file under a new name has to add it to the list.
            DeleteFileA((path_ + name).c_str());
        }
        // RemoveDirectoryA removes only an empty folder, hence the order: files, then Reports,
        // then its parent. One unlisted file would keep the work folder on disk.
        RemoveDirectoryA((path_ + "Reports").c_str());
        RemoveDirectoryA(path_.c_str());
    }
    const std::string& path() const { return path_; }
    bool tool_copied() const { return tool_copied_; }
    std::string report() const { return path_ + "Reports\\kcp.ini"; }

    // Runs a batch file by its bare name from the work folder through the
    // system's cmd.exe; the batch's exit code, or nothing on a timeout.
    std::optional<DWORD> run_batch(const char* batch) const {
        // cmd.exe is named by its full path in the system folder, so no search for it takes place
        // and the work folder cannot supply another one.
        char system[MAX_PATH];
        UINT length = GetSystemDirectoryA(system, MAX_PATH);
        std::string cmd = std::string(system, length) + "\\cmd.exe";
        std::string line = "cmd.exe /c " + std::string(batch);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION process{};
        // The work folder becomes the current folder. That is how cmd.exe finds the batch by its
        // bare name, how the batch finds kcreport, and where relative outputs such as out.json
        // land.
        if (!CreateProcessA(cmd.c_str(), &line[0], nullptr, nullptr, FALSE, CREATE_NO_WINDOW, nullptr,
                            path_.c_str(), &startup, &process)) {
            // A process that could not start gives nothing, just as a timeout does, so a caller's
            // ASSERT_TRUE on the result covers both.
            return std::nullopt;
        }
        std::optional<DWORD> code;
        if (WaitForSingleObject(process.hProcess, DWORD(hw_test::scaled_ms(kToolTimeoutMs))) == WAIT_OBJECT_0) {
            DWORD exit_code = 0;
            GetExitCodeProcess(process.hProcess, &exit_code);
            code = exit_code;
        }
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }

    // Runs `line` from a batch file of its own (run.bat).
    std::optional<DWORD> run_line(const std::string& line) const {
        // Each call overwrites run.bat, so one test can run several lines in turn. With several
        // commands in one line, the exit code is that of the last.
        write_file(path_ + "run.bat", line);
        return run_batch("run.bat");
    }

    // A Reports folder that does not exist gives the same empty list as an empty one, so "no
    // report written" can be checked without knowing whether the folder was made.
    std::vector<std::string> report_folder_files() const {
        std::vector<std::string> names;
        WIN32_FIND_DATAA found;
        HANDLE search = FindFirstFileA((path_ + "Reports\\*").c_str(), &found);
        if (search == INVALID_HANDLE_VALUE) return names;
        do {
            std::string name = found.cFileName;
            if (name != "." && name != "..") names.push_back(name);
        } while (FindNextFileA(search, &found));
        FindClose(search);
        return names;
    }

private:
    std::string path_;
    bool tool_copied_ = false;
};

// A key's value, found in the report's code page 936 bytes as they are. The
// system's profile reader would decode the file with the ANSI code page,
// which under 932 reads "器1" as one character and every 硬盘驱动器N as the
// same key.
std::string read_key(const std::string& ini, const char* section, const std::string& key) {
    // Sections and keys are compared byte for byte, so the Chinese literals passed in must compile
    // to the same code page 936 bytes as the report. Ending the key with "=" keeps 硬盘驱动器1 from
    // matching a line for 硬盘驱动器10.
    std::ifstream in(ini, std::ios::binary);
    const std::string header = "[" + std::string(section) + "]", start = key + "=";
    bool in_section = false;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && line[0] == '[') {
            // Every header line sets the state anew, so keys count only between the wanted header
            // and the next one.
            in_section = line == header;
        } else if (in_section && line.compare(0, start.size(), start) == 0) {
            return line.substr(start.size());
        }
    }
    // A missing file, section or key and a key with an empty value all give "", so callers cannot
    // tell these apart.
    return "";
}

// Memory the machine has, in MB, as the system tells it.
double installed_memory_mb() {
    using InstalledFn = BOOL(WINAPI*)(PULONGLONG);
    auto installed = reinterpret_cast<InstalledFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetPhysicallyInstalledSystemMemory")));
    ULONGLONG kilobytes = 0;
    // The function reports kilobytes: 16777216 becomes 16384 MB. If it is absent, fails or gives
    // zero, the physical memory the system can use stands in.
    if (installed && installed(&kilobytes) && kilobytes) return kilobytes / 1024.0;
    MEMORYSTATUSEX status{};
    // GlobalMemoryStatusEx fails unless the size is set before the call.
    status.dwLength = sizeof status;
    GlobalMemoryStatusEx(&status);
    return status.ullTotalPhys / (1024.0 * 1024.0);
}

// The board line the firmware can support, from the same table the tool reads.
std::string firmware_board() {
    using GetTableFn = UINT(WINAPI*)(DWORD, DWORD, PVOID, DWORD);
    auto get_table = reinterpret_cast<GetTableFn>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetSystemFirmwareTable")));
    if (!get_table) return {};
    // The first call, without a buffer, returns the size needed and the second fills the buffer.
    // Zero from either means there is no table, and the board is then reported as empty.
    std::vector<std::uint8_t> raw(get_table(0x52534D42, 0, nullptr, 0));
    if (raw.empty() || get_table(0x52534D42, 0, raw.data(), static_cast<DWORD>(raw.size())) == 0) return {};
    auto table = kcreport::smbios::parse_firmware_table(raw.data(), raw.size());
    if (!table) return {};
    auto facts = kcreport::smbios::extract_facts(*table);
    std::string board = facts.board ? kcreport::board_value(facts.board->manufacturer, facts.board->product) : "";
    // The system's maker and product are used only when the board's own strings give nothing. A
    // result still empty tells the caller to expect no board name in the report.
    if (board.empty() && facts.system) board = kcreport::board_value(facts.system->manufacturer, facts.system->product);
    return board;
}

TEST(KcreportTool, BatchLineWritesACompleteReport) {
    WorkFolder work;
    ASSERT_TRUE(work.tool_copied()) << "kcreport.exe is built next to this test";
    // A report of an earlier run is replaced as a whole.
    CreateDirectoryA((work.path() + "Reports").c_str(), nullptr);
    // The planted key shows whether the old file was replaced or merged: had the tool kept old
    // content, "stale" would still read 1 below.
    write_file(work.report(), "[系统摘要]\r\nstale=1\r\n");

    std::optional<DWORD> exit_code = work.run_batch("ravovuv.bat");
    ASSERT_TRUE(exit_code) << "the tool did not finish within a minute";
    EXPECT_EQ(*exit_code, 0u);
    ASSERT_TRUE(file_exists(work.report()));
    EXPECT_EQ(work.report_folder_files(), std::vector<std::string>{"kcp.ini"}) << "no temporary file is left";

    const std::string ini = work.report();
    EXPECT_EQ(read_key(ini, kSummary, "stale"), "");
    std::string os = read_key(ini, kSummary, "计算机|操作系统");
    EXPECT_NE(os.find("Windows"), std::string::npos) << os;
    EXPECT_NE(os.find(" 位)"), std::string::npos) << os;
    std::string cpu = read_key(ini, kSummary, "主板|处理器名称");
    EXPECT_NE(cpu.find("线程)"), std::string::npos) << cpu;
    EXPECT_NE(read_key(ini, kSummary, "显示设备|3D 加速器1"), "");
    EXPECT_NE(read_key(ini, kSummary, "存储设备|硬盘驱动器1"), "");

    std::string board = firmware_board();
    // Firmware without usable strings must lead to an empty board name, not an invented one, so
    // the expectation follows what firmware_board() found.
    if (board.empty()) {
        EXPECT_EQ(read_key(ini, kSummary, "主板|主板名称"), "") << "no board strings in the firmware here";
    } else {
        EXPECT_NE(read_key(ini, kSummary, "主板|主板名称"), "");
    }

    double total_mb = 0;
    for (int n = 1; n <= 6; ++n) {
        std::string prefix = "内存设备" + std::to_string(n) + "|内存设备|";
        std::string size = read_key(ini, "DMI", prefix + "大小");
        // A number without a size is skipped, not taken as the end, so gaps between modules do not
        // matter.
        if (size.empty()) continue;
        EXPECT_NE(size.find(" MB"), std::string::npos) << size;
        // atof stops at the first character that is not part of a number, so "8192 MB" adds 8192.
        total_mb += std::atof(size.c_str());
        EXPECT_NE(read_key(ini, "DMI", prefix + "制造商"), "") << "module " << n;
    }
    double installed = installed_memory_mb();
    ASSERT_GT(installed, 0.0);
    // The module sizes must add up to the installed memory within 1 percent: for 16384 MB, about
    // 164 MB either way.
    EXPECT_NEAR(total_mb, installed, installed * 0.01);

    // The Windows 11 checks close the report, each with a verdict and the value read.
    const std::string verdict = read_key(ini, "Windows 11", "verdict");
    // The verdict depends on the machine, so only its wording is fixed here; the /win11 test
    // checks that it follows from the single checks.
    EXPECT_TRUE(verdict == "ok" || verdict == "fail" || verdict == "unknown") << verdict;
    for (const char* id : {"cpu_64bit", "memory", "firmware", "secure_boot", "tpm", "display"}) {
        const std::string check = read_key(ini, "Windows 11", std::string(id) + "|verdict");
        EXPECT_TRUE(check == "ok" || check == "fail" || check == "unknown") << id << ": " << check;
        EXPECT_NE(read_key(ini, "Windows 11", std::string(id) + "|value"), "") << id;
    }
}

TEST(KcreportTool, LoadsNoDllPlantedInTheWorkFolder) {
    WorkFolder work;
    ASSERT_TRUE(work.tool_copied());
    std::string planted = folder_of_this_test() + "planted_dll.dll";
    // The copies lie beside kcreport.exe, and Windows normally looks in a program's own folder
    // before the system folder, so a plain load by name could pick them up.
    for (const char* name : {"setupapi.dll", "ole32.dll", "oleaut32.dll"}) {
        ASSERT_TRUE(CopyFileA(planted.c_str(), (work.path() + name).c_str(), FALSE)) << name;
    }
    std::optional<DWORD> exit_code = work.run_batch("ravovuv.bat");
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 0u);
    // The report shows that the tool did its whole job; without it, a missing marker file could
    // just mean that it stopped early.
    EXPECT_TRUE(file_exists(work.report()));
    EXPECT_FALSE(file_exists(work.path() + "planted-dll-loaded"));
}

TEST(KcreportTool, UnsafeReportNameWritesNothing) {
    WorkFolder work;
    ASSERT_TRUE(work.tool_copied());
    // Joined to the Reports folder, "..\x" would name x.ini in the work folder itself, which is
    // why that path is checked below as well as Reports.
    std::optional<DWORD> exit_code = work.run_line("kcreport /r ..\\x /ini");
    ASSERT_TRUE(exit_code);
    EXPECT_NE(*exit_code, 0u);
    EXPECT_FALSE(file_exists(work.path() + "x.ini"));
    EXPECT_TRUE(work.report_folder_files().empty());
}

// A file that cannot be opened reads as an empty string.
std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A parse error is recorded as a failure with its path and cause, but the function still returns,
// so callers must assert on the result before using it.
std::optional<json_check::Value> parse_json_file(const std::string& path) {
    std::string error;
    auto value = json_check::parse(read_file(path), &error);
    EXPECT_TRUE(value) << path << ": " << error;
    return value;
}

TEST(KcreportTool, JsonToFileAndToStandardOutputIsValidAndTellsWhatTheIniTells) {
    WorkFolder work;
    ASSERT_TRUE(work.tool_copied());
    // The batch's exit code is that of the second command only; a failure of the first shows when
    // out.json is parsed. The second appends its errors with 2>>, so json-err.txt keeps the
    // messages of both.
    std::optional<DWORD> exit_code = work.run_line(
        "kcreport /r kcp /ini /json out.json 2> json-err.txt\r\nkcreport /json > stdout.json 2>> json-err.txt");
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 0u);

    auto json = parse_json_file(work.path() + "out.json");
    auto piped = parse_json_file(work.path() + "stdout.json");
    ASSERT_TRUE(json && piped) << "what kcreport told: " << read_file(work.path() + "json-err.txt");
    for (const json_check::Value* value : {&*json, &*piped}) {
        EXPECT_EQ((*value)["schema"].text, "1");
        EXPECT_EQ((*value)["windows11"]["checks"].members.size(), kcreport::windows11_requirements().size());
        EXPECT_TRUE((*value)["incomplete"].items.empty());
        EXPECT_EQ((*value)["os"]["build"].kind, json_check::Value::Number);
        EXPECT_FALSE((*value)["cpu"]["name"].text.empty());
    }
    const json_check::Value& facts = *json;
    // The tool beside this test is built like it: a 64-bit one runs only on 64-bit Windows.
    if (sizeof(void*) == 8) {
        EXPECT_EQ(facts["os"]["bits"].text, "64");
    }
    ASSERT_EQ(facts["memory"]["installed_bytes"].kind, json_check::Value::Number);
    EXPECT_NEAR(facts["memory"]["installed_bytes"].number() / (1024.0 * 1024.0), installed_memory_mb(),
                installed_memory_mb() * 0.01);

    // The same facts as the INI written in the same run.
    const std::string ini = work.report();
    // Counts the numbered disk keys from 1 up to the first missing one: with keys 1 to 3 present,
    // the read of 4 is empty and the count stays 3.
    std::size_t disk_lines = 0;
    while (!read_key(ini, kSummary, "存储设备|硬盘驱动器" + std::to_string(disk_lines + 1)).empty()) ++disk_lines;
    EXPECT_EQ(facts["disks"].items.size(), disk_lines);
    ASSERT_FALSE(facts["display_adapters"].items.empty());
    // Position 0 means the INI value begins with the JSON name; the INI may add more after it.
    EXPECT_EQ(read_key(ini, kSummary, "显示设备|3D 加速器1").find(facts["display_adapters"].items[0]["name"].text), 0u);
    for (const auto& disk : facts["disks"].items) EXPECT_FALSE(disk.has("serial")) << "serials only with /serials";
    EXPECT_FALSE(facts["system"].has("uuid"));
}

// The lines of a CRLF text.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find("\r\n", at);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(at, end - at));
        at = end + 2;
    }
    return lines;
}

bool ends_with(const std::string& text, const std::string& tail) {
    // The size test must come first: with a tail longer than the text, the unsigned subtraction
    // would wrap around.
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Under Wine most facts the check needs have no source: Wine reports a
// legacy BIOS and no TPM, and its displays carry no EDID. So the test holds
// the table, the JSON and the exit code to each other and to the facts of
// the same run, not to fixed verdicts.
TEST(KcreportTool, Windows11CheckAsTableAndJsonAgree) {
    WorkFolder work;
    ASSERT_TRUE(work.tool_copied());
    std::optional<DWORD> exit_code = work.run_line("kcreport /win11 /json w11.json > table.txt");
    ASSERT_TRUE(exit_code);
    EXPECT_TRUE(work.report_folder_files().empty()) << "/win11 alone writes no INI report";

    auto json = parse_json_file(work.path() + "w11.json");
    ASSERT_TRUE(json);
    const json_check::Value& w11 = (*json)["windows11"];
    ASSERT_EQ(w11.kind, json_check::Value::Object);
    const std::string verdict = w11["verdict"].text;
    // An ok verdict must exit with 0, fail with 4 and unknown with 5. Any other verdict text maps
    // to 99, which matches none of these, so the check below fails.
    const DWORD expected_exit = verdict == "ok" ? 0 : verdict == "fail" ? 4 : verdict == "unknown" ? 5 : 99;
    EXPECT_EQ(*exit_code, expected_exit) << "verdict " << verdict;

    std::vector<std::string> table = lines_of(read_file(work.path() + "table.txt"));
    ASSERT_FALSE(table.empty());
    EXPECT_NE(table[0].find("Windows 11"), std::string::npos) << table[0];
    std::size_t failing = 0, unknown = 0;
    // The list comes from the tool's own code, so a requirement added there is checked here
    // without a change to this test.
    for (kcreport::Requirement r : kcreport::windows11_requirements()) {
        const char* id = kcreport::requirement_id(r);
        const std::string entry_verdict = w11["checks"][id]["verdict"].text;
        failing += entry_verdict == "fail";
        unknown += entry_verdict == "unknown";
        const char* word = entry_verdict == "ok" ? "通过" : entry_verdict == "fail" ? "不通过" : "未知";
        // The added space ends the name, so a requirement whose name begins another's does not
        // claim the longer one's line.
        const std::string name = kcreport::requirement_name(r) + " ";
        bool listed = false;
        for (const std::string& line : table) {
            if (line.compare(0, name.size(), name) != 0) continue;
            listed = true;
            // The two spaces are part of the check: 不通过 itself ends in 通过, so without them a
            // failed line would pass for an ok one.
            EXPECT_TRUE(ends_with(line, "  " + std::string(word))) << id << ": " << line;
        }
        EXPECT_TRUE(listed) << id << " has a line of its own";
    }
    EXPECT_EQ(w11["failing"].items.size(), failing);
    EXPECT_EQ(w11["unknown"].items.size(), unknown);
    // One failure outweighs any number of unknowns: 1 failing and 3 unknown give "fail". "ok"
    // needs both counts at zero.
    EXPECT_EQ(verdict, failing ? "fail" : unknown ? "unknown" : "ok");

    // The entries carry the facts of the same run.
    const json_check::Value& checks = w11["checks"];
    // Numbers are compared as their JSON text, so large byte counts lose nothing to floating
    // point.
    EXPECT_EQ(checks["cpu_cores"]["value"].text, (*json)["cpu"]["cores"].text);
    EXPECT_EQ(checks["memory"]["value"]["installed_bytes"].text, (*json)["memory"]["installed_bytes"].text);
    if (sizeof(void*) == 8) {
        EXPECT_TRUE(checks["cpu_64bit"]["value"].boolean);
    }
    using SetDpiAwareFn = BOOL(WINAPI*)();
    if (auto set_aware = reinterpret_cast<SetDpiAwareFn>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("user32.dll"), "SetProcessDPIAware")))) {
        // Must come before GetSystemMetrics. A process that is not DPI aware gets scaled sizes,
        // for example 1920 for a screen 3840 wide at 200 percent.
        set_aware();
    }
    EXPECT_EQ(checks["display"]["value"]["width"].text, std::to_string(GetSystemMetrics(SM_CXSCREEN)));
    EXPECT_EQ(checks["display"]["value"]["height"].text, std::to_string(GetSystemMetrics(SM_CYSCREEN)));
    char windows[MAX_PATH];
    GetSystemWindowsDirectoryA(windows, MAX_PATH);
    ULARGE_INTEGER volume{};
    // The first three characters of the Windows folder are its drive's root, such as "C:\". The
    // value taken is the volume's total size, not its free space.
    ASSERT_TRUE(GetDiskFreeSpaceExA(std::string(windows, 3).c_str(), nullptr, &volume, nullptr));
    EXPECT_EQ(checks["system_disk"]["value"]["volume_bytes"].text, std::to_string(volume.QuadPart));
}

TEST(KcreportTool, HelpBadOptionsAndUnwritableReports) {
    WorkFolder work;
    ASSERT_TRUE(work.tool_copied());

    std::optional<DWORD> exit_code = work.run_line("kcreport /? > help.txt");
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 0u);
    std::string help = read_file(work.path() + "help.txt");
    EXPECT_NE(help.find("用法"), std::string::npos) << "code page 936 bytes as they are when redirected";
    EXPECT_NE(help.find("/json"), std::string::npos);
    EXPECT_NE(help.find("/win11"), std::string::npos);
    EXPECT_TRUE(work.report_folder_files().empty()) << "help writes no report";

    // /r kcp /ini would be a valid request alone, so this shows that one unknown option stops the
    // whole run before even the Reports folder is made.
    exit_code = work.run_line("kcreport /r kcp /ini /bogus 2> err.txt");
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 2u);
    std::string error = read_file(work.path() + "err.txt");
    EXPECT_NE(error.find("\"/bogus\""), std::string::npos) << error;
    // The first line feed must be the last character, so the message is exactly one line.
    EXPECT_EQ(error.find('\n'), error.size() - 1) << "one line: " << error;
    EXPECT_FALSE(file_exists(work.path() + "Reports")) << "nothing written";

    // No test creates the folder "missing", so the write has to fail. The message must repeat the
    // path as typed and name the cause.
    exit_code = work.run_line("kcreport /json missing\\pc.json 2> err.txt");
    ASSERT_TRUE(exit_code);
    EXPECT_EQ(*exit_code, 3u);
    error = read_file(work.path() + "err.txt");
    EXPECT_NE(error.find("missing\\pc.json"), std::string::npos) << error;
    EXPECT_NE(error.find("文件夹不存在"), std::string::npos) << error;
}

}  // namespace
