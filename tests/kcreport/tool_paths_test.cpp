// kcreport.exe and the paths it is given: names outside every ANSI code
// page, paths of MAX_PATH length and longer, relative ones, and how a failure
// names them. Every name here is UTF-16 from start to end, so the test
// means the same under any ANSI code page; HW_EXPECTED_ANSI_CODE_PAGE makes
// it check that it runs under the one it was meant for (see CMakeLists).
#include <windows.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "base/win_handles.h"
#include "tests/kcreport/json_check.h"
#include "tests/test_time.h"

namespace {

const unsigned long kToolTimeoutMs = 60000;
const wchar_t kBatchArguments[] = L"/r kcp /ini /SILENT /HW /NOICONS cpu.rpf";
// Korean, outside the ANSI code pages 936, 950, 932 and 1252, and an emoji,
// outside every one and a surrogate pair in UTF-16.
const std::wstring kKorean = L"보고서";
const std::wstring kEmoji = L"\U0001F642";

std::wstring folder_of_this_test() {
    wchar_t path[MAX_PATH];
    DWORD length = GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring text(path, length);
    return text.substr(0, text.find_last_of(L'\\') + 1);
}

// The form of an absolute drive path that any length may take.
std::wstring long_form(const std::wstring& path) { return L"\\\\?\\" + path; }

std::string utf8(const std::wstring& text) {
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string out(size_t(size > 0 ? size : 0), '\0');
    if (size > 0) WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &out[0], size, nullptr, nullptr);
    return out;
}

std::wstring decode(const std::string& bytes, UINT code_page) {
    int size = MultiByteToWideChar(code_page, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring out(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0) MultiByteToWideChar(code_page, 0, bytes.data(), int(bytes.size()), &out[0], size);
    return out;
}

std::optional<std::string> read_file(const std::wstring& path) {
    // Others may still hold it: a program's console host can keep the
    // standard handles it inherited open a little longer than the program.
    win::unique_file file(CreateFileW(long_form(path).c_str(), GENERIC_READ,
                                      FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    std::string bytes;
    char buffer[65536];
    DWORD read = 0;
    while (ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr) && read > 0) bytes.append(buffer, read);
    return bytes;
}

// Makes `folder` (absolute, ending in '\') and any folder above it.
bool make_folders(const std::wstring& folder) {
    for (size_t at = folder.find(L'\\', 3); at != std::wstring::npos; at = folder.find(L'\\', at + 1)) {
        std::wstring part = long_form(folder.substr(0, at));
        if (!CreateDirectoryW(part.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return false;
    }
    return true;
}

void remove_tree(const std::wstring& folder) {
    {
        WIN32_FIND_DATAW found;
        win::unique_find search(FindFirstFileW(long_form(folder + L"*").c_str(), &found));
        if (search) {
            do {
                std::wstring name = found.cFileName;
                if (name == L"." || name == L"..") continue;
                if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                    remove_tree(folder + name + L"\\");
                } else {
                    DeleteFileW(long_form(folder + name).c_str());
                }
            } while (FindNextFileW(search.get(), &found));
        }
    }
    RemoveDirectoryW(long_form(folder).c_str());
}

// The names of the temporary files left in `folder`.
std::vector<std::wstring> temporary_files_in(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW found;
    win::unique_find search(FindFirstFileW(long_form(folder + L"*.tmp").c_str(), &found));
    if (!search) return names;
    do {
        names.push_back(found.cFileName);
    } while (FindNextFileW(search.get(), &found));
    return names;
}

struct ToolRun {
    std::optional<DWORD> exit_code;  // nothing: it did not end in time
    std::string out, err;
};

// A work folder whose own name is outside every ANSI code page, with
// kcreport.exe copied in: the tool's own path is such a path too.
class UnicodeWorkFolder {
public:
    UnicodeWorkFolder() {
        wchar_t temp[MAX_PATH];
        DWORD length = GetTempPathW(MAX_PATH, temp);
        static int folders = 0;
        path_ = std::wstring(temp, length) + L"kcreport " + kKorean + L" " + kEmoji + L" " +
                std::to_wstring(GetCurrentProcessId()) + L"." + std::to_wstring(++folders) + L"\\";
        remove_tree(path_);
        if (!make_folders(path_)) {
            problem_ = "the work folder could not be made: error " + std::to_string(GetLastError());
        } else if (!CopyFileW((folder_of_this_test() + L"kcreport.exe").c_str(), tool().c_str(), FALSE)) {
            problem_ = "kcreport.exe is built next to this test; copying it: error " + std::to_string(GetLastError());
        }
    }
    ~UnicodeWorkFolder() { remove_tree(path_); }

    const std::wstring& path() const { return path_; }
    // Empty when the folder is ready.
    const std::string& problem() const { return problem_; }
    std::wstring tool() const { return path_ + L"kcreport.exe"; }

    // Runs the tool with `arguments` from `current_folder`, standard output
    // and error caught in files of this folder.
    ToolRun run(const std::wstring& arguments, const std::wstring& current_folder) const {
        ToolRun run;
        const std::wstring number = std::to_wstring(++runs_);
        const std::wstring out_path = path_ + L"stdout" + number + L".bin", err_path = path_ + L"stderr" + number + L".bin";
        {
            SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
            win::unique_file out(CreateFileW(out_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
            win::unique_file err(CreateFileW(err_path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                                             FILE_ATTRIBUTE_NORMAL, nullptr));
            win::unique_file in(CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                            OPEN_EXISTING, 0, nullptr));
            EXPECT_TRUE(out && err && in);
            std::wstring line = L"\"" + tool() + L"\" " + arguments;
            STARTUPINFOW startup{};
            startup.cb = sizeof startup;
            startup.dwFlags = STARTF_USESTDHANDLES;
            startup.hStdInput = in.get();
            startup.hStdOutput = out.get();
            startup.hStdError = err.get();
            PROCESS_INFORMATION process{};
            // No console at all: one made for the tool (CREATE_NO_WINDOW) comes
            // with a console host that may inherit these handles and outlive it.
            if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, DETACHED_PROCESS, nullptr,
                                current_folder.c_str(), &startup, &process)) {
                ADD_FAILURE() << "kcreport.exe did not start: error " << GetLastError();
                return run;
            }
            win::unique_handle process_handle(process.hProcess);
            win::unique_handle thread_handle(process.hThread);
            if (WaitForSingleObject(process_handle.get(), DWORD(hw_test::scaled_ms(kToolTimeoutMs))) == WAIT_OBJECT_0) {
                DWORD code = 0;
                GetExitCodeProcess(process_handle.get(), &code);
                run.exit_code = code;
            } else {
                TerminateProcess(process_handle.get(), 255);
                ADD_FAILURE() << "kcreport.exe did not end within a minute";
            }
        }
        run.out = read_file(out_path).value_or("");
        run.err = read_file(err_path).value_or("");
        DeleteFileW(out_path.c_str());
        DeleteFileW(err_path.c_str());
        return run;
    }

    // Runs the tool from this folder in a console of its own whose output
    // code page is `code_page`; what the console then shows, as its rows.
    std::wstring run_on_console(const std::wstring& arguments, UINT code_page, std::optional<DWORD>* exit_code) const {
        const std::wstring screen_path = path_ + L"screen.txt";
        std::wstring line = L"\"" + folder_of_this_test() + L"kcreport_console_host.exe\" " +
                            std::to_wstring(code_page) + L" \"" + screen_path + L"\" \"" + tool() + L"\" " +
                            arguments;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESHOWWINDOW;
        startup.wShowWindow = SW_HIDE;
        PROCESS_INFORMATION process{};
        if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, CREATE_NEW_CONSOLE, nullptr, path_.c_str(),
                            &startup, &process)) {
            ADD_FAILURE() << "the console host did not start: error " << GetLastError();
            return {};
        }
        win::unique_handle process_handle(process.hProcess);
        win::unique_handle thread_handle(process.hThread);
        // The host gives the tool its own time limit first.
        if (WaitForSingleObject(process_handle.get(), DWORD(hw_test::scaled_ms(2 * kToolTimeoutMs))) == WAIT_OBJECT_0) {
            DWORD code = 0;
            GetExitCodeProcess(process_handle.get(), &code);
            *exit_code = code;
        } else {
            TerminateProcess(process_handle.get(), 255);
            ADD_FAILURE() << "the console host did not end in time";
        }
        std::string bytes = read_file(screen_path).value_or("");
        DeleteFileW(screen_path.c_str());
        return std::wstring(reinterpret_cast<const wchar_t*>(bytes.data()), bytes.size() / sizeof(wchar_t));
    }

private:
    std::wstring path_;
    std::string problem_;
    mutable int runs_ = 0;
};

class KcreportPaths : public testing::Test {
protected:
    void SetUp() override {
        // Under another code page than meant, the run would prove nothing.
        if (const char* expected = std::getenv("HW_EXPECTED_ANSI_CODE_PAGE")) {
            ASSERT_EQ(GetACP(), std::strtoul(expected, nullptr, 10))
                << "the locale that gives this code page is missing: scripts/install-deps generates it";
        }
        ASSERT_EQ(work_.problem(), "");
        // Wine starts its desktop process from the first process that asks
        // for the desktop, and it keeps that process's standard handles for
        // the session: asked now, it holds none of the files the tool's
        // output is caught in. (On Windows the desktop is simply there.)
        GetDesktopWindow();
    }

    UnicodeWorkFolder work_;
};

TEST_F(KcreportPaths, JsonGoesToAnyPathTheSystemTakes) {
    ToolRun reference = work_.run(L"/json", work_.path());
    ASSERT_EQ(reference.exit_code, 0u);
    std::string parse_error;
    ASSERT_TRUE(json_check::parse(reference.out, &parse_error)) << parse_error;

    const std::wstring& w = work_.path();
    struct Case {
        const char* what;
        std::wstring argument;  // as typed, from the work folder
        std::wstring written;   // the file it names
    };
    std::vector<Case> cases = {
        {"Korean and an emoji", L"\"" + w + kKorean + L" " + kEmoji + L".json\"", w + kKorean + L" " + kEmoji + L".json"},
        // Chinese, Japanese and accented Latin: no ANSI code page holds them all.
        {"relative, with '/' and '..'", L"\"sub/../中文 日本語ひら Àé.json\"", w + L"中文 日本語ひら Àé.json"},
        // Its last name leaves no room for a longer temporary name beside it
        // (names stop at 255 characters).
        {"a last name of 250 characters", L"\"" + w + std::wstring(245, L'n') + L".json\"",
         w + std::wstring(245, L'n') + L".json"},
    };
    // 255 characters in all.
    std::wstring p255 = w + L"p255 " + kKorean + L"\\";
    p255 += std::wstring(255 - p255.size() - 5, L'x') + L".json";
    cases.push_back({"255 characters", L"\"" + p255 + L"\"", p255});
    // Past MAX_PATH, given relative to the work folder.
    std::wstring deep = L"deep " + kKorean + L" " + std::wstring(120, L'd') + L"\\" + kEmoji + L" " +
                        std::wstring(120, L'e') + L"\\" + kKorean + L".json";
    cases.push_back({"past MAX_PATH, relative", L"\"" + deep + L"\"", w + deep});
    ASSERT_GT((w + deep).size(), size_t(MAX_PATH) + 20);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::wstring folder = c.written.substr(0, c.written.find_last_of(L'\\') + 1);
        EXPECT_TRUE(make_folders(folder)) << utf8(folder);
        ToolRun run = work_.run(L"/json " + c.argument, w);
        EXPECT_EQ(run.exit_code, 0u) << run.err;
        EXPECT_EQ(run.err, "");
        std::optional<std::string> written = read_file(c.written);
        EXPECT_TRUE(written) << "not written: " << utf8(c.written);
        if (written) {
            EXPECT_TRUE(*written == reference.out) << "the same JSON as on standard output";
        }
        EXPECT_TRUE(temporary_files_in(folder).empty()) << "no temporary file is left";
    }
}

TEST_F(KcreportPaths, IniReportThroughACurrentFolderOfSuchANameAndLength) {
    const std::wstring& w = work_.path();
    ToolRun reference = work_.run(kBatchArguments, w);
    ASSERT_EQ(reference.exit_code, 0u) << reference.err;
    std::optional<std::string> expected = read_file(w + L"Reports\\kcp.ini");
    ASSERT_TRUE(expected && !expected->empty());

    // As long as a current folder may be (MAX_PATH - 2), so the report's
    // path is past MAX_PATH.
    std::wstring folder = w + L"작업 " + kEmoji + L" ";
    folder += std::wstring(MAX_PATH - 2 - folder.size(), L'c');
    ASSERT_TRUE(make_folders(folder + L"\\"));
    const std::wstring report = folder + L"\\Reports\\kcp.ini";
    ASSERT_GT(report.size(), size_t(MAX_PATH));

    ToolRun run = work_.run(kBatchArguments, folder);
    EXPECT_EQ(run.exit_code, 0u) << run.err;
    std::optional<std::string> written = read_file(report);
    ASSERT_TRUE(written) << "no report in the current folder";
    EXPECT_TRUE(*written == *expected) << "the same report, byte for byte, as from a short folder";
    EXPECT_TRUE(temporary_files_in(folder + L"\\Reports\\").empty());
}

// A folder that does not exist, named as typed: relative, with '/', in
// Korean and with an emoji.
struct MissingFolder {
    std::wstring typed;
    std::wstring full;
    std::wstring line;  // the whole message as it should read
};

MissingFolder missing_folder_in(const std::wstring& work) {
    MissingFolder m;
    const std::wstring folder = L"없는 " + kKorean + L" " + kEmoji;
    m.typed = folder + L"/pc.json";
    m.full = work + folder + L"\\pc.json";
    m.line = L"kcreport: 无法写入 \"" + m.typed + L"\"（完整路径 \"" + m.full + L"\"）：文件夹不存在（错误 3）";
    return m;
}

TEST_F(KcreportPaths, FailureNamesThePathAsTypedAndTheRealCause) {
    const MissingFolder missing = missing_folder_in(work_.path());
    ToolRun run = work_.run(L"/json \"" + missing.typed + L"\"", work_.path());
    EXPECT_EQ(run.exit_code, 3u);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(temporary_files_in(work_.path()).empty());

    // Redirected, the line is the tool's code page 936 text; what 936 cannot
    // hold is in GB18030, which extends it, so the line decodes as GB18030.
    ASSERT_GE(run.err.size(), 2u);
    EXPECT_EQ(run.err.substr(run.err.size() - 2), "\r\n");
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << "one line";
    const std::string line = run.err.substr(0, run.err.size() - 2);
    const std::string head = "kcreport: 无法写入 \"";
    EXPECT_EQ(line.compare(0, head.size(), head), 0) << line;
    const std::string cause = "：文件夹不存在（错误 3）";
    EXPECT_EQ(line.compare(line.size() - cause.size(), cause.size(), cause), 0) << line;
    if (!IsValidCodePage(54936)) {
        GTEST_SKIP() << "no GB18030 (code page 54936) here, as in Wine: the name is '?' in a redirected message; "
                        "the console test reads it";
    }
    EXPECT_TRUE(decode(line, 54936) == missing.line) << utf8(decode(line, 54936));
}

TEST_F(KcreportPaths, OnAConsoleTheFailureReadsRightWhateverItsCodePage) {
    const MissingFolder missing = missing_folder_in(work_.path());
    // 437 holds neither the Chinese nor the Korean; 65001 holds everything.
    for (UINT code_page : {437u, 65001u}) {
        SCOPED_TRACE(code_page);
        std::optional<DWORD> exit_code;
        std::wstring screen = work_.run_on_console(L"/json \"" + missing.typed + L"\"", code_page, &exit_code);
        EXPECT_EQ(exit_code, 3u);
        EXPECT_NE((L"\n" + screen).find(L"\n" + missing.line + L"\n"), std::wstring::npos) << "a row of its own:\n"
                                                                                        << utf8(screen);
    }
}

}  // namespace
