// Runs a command in this program's console and saves what the console then
// shows, so a test can read a program's console output as a person sees it.
// Started by kcreport_paths_test with a console of its own:
//   kcreport_console_host <code page> "<screen file>" <command line>
// The console's output code page is set first; the screen is saved as
// UTF-16 rows, trailing blanks cut, each ended by '\n'; the exit code is
// the command's (255 when it could not be run or did not end in time).
#include <windows.h>

#include <string>
#include <vector>

#include "base/win_handles.h"
#include "tests/test_time.h"

namespace {

constexpr SHORT kColumns = 1000;  // a message of a long path stays on one row
constexpr unsigned long kCommandTimeoutMs = 60000;

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

// The next word of `line` from `at` (quotes group, and are dropped).
std::wstring next_word(const std::wstring& line, std::size_t* at) {
    while (*at < line.size() && is_blank(line[*at])) ++*at;
    std::wstring word;
    bool quoted = false;
    for (; *at < line.size() && (quoted || !is_blank(line[*at])); ++*at) {
        if (line[*at] == L'"') {
            quoted = !quoted;
        } else {
            word.push_back(line[*at]);
        }
    }
    return word;
}

std::wstring screen_text(HANDLE console) {
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (!::GetConsoleScreenBufferInfo(console, &info)) return L"(no console)\n";
    std::wstring text;
    std::vector<wchar_t> row(static_cast<std::size_t>(info.dwSize.X));
    for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
        DWORD read = 0;
        COORD start{0, y};
        if (!::ReadConsoleOutputCharacterW(console, row.data(), static_cast<DWORD>(row.size()), start, &read)) break;
        std::wstring line(row.data(), read);
        while (!line.empty() && line.back() == L' ') line.pop_back();
        text += line + L"\n";
    }
    return text;
}

}  // namespace

int main() {
    std::wstring line = ::GetCommandLineW();
    std::size_t at = 0;
    next_word(line, &at);  // this program
    const UINT code_page = static_cast<UINT>(std::wcstoul(next_word(line, &at).c_str(), nullptr, 10));
    const std::wstring screen_file = next_word(line, &at);
    while (at < line.size() && is_blank(line[at])) ++at;
    std::wstring command = line.substr(at);

    HANDLE console = ::GetStdHandle(STD_OUTPUT_HANDLE);
    ::SetConsoleOutputCP(code_page);
    CONSOLE_SCREEN_BUFFER_INFO info{};
    if (::GetConsoleScreenBufferInfo(console, &info)) {
        ::SetConsoleScreenBufferSize(console, COORD{kColumns, info.dwSize.Y});
    }

    // The command shares this console and its standard handles.
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    DWORD exit_code = 255;
    if (::CreateProcessW(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        win::unique_handle process_handle(process.hProcess);
        win::unique_handle thread_handle(process.hThread);
        if (::WaitForSingleObject(process_handle.get(), DWORD(hw_test::scaled_ms(kCommandTimeoutMs))) == WAIT_OBJECT_0) {
            ::GetExitCodeProcess(process_handle.get(), &exit_code);
        } else {
            ::TerminateProcess(process_handle.get(), exit_code);
        }
    }

    const std::wstring text = screen_text(console);
    win::unique_file file(::CreateFileW(screen_file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (file) ::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    return static_cast<int>(exit_code);
}
