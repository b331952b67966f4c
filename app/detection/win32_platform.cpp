#include "app/detection/win32_platform.h"

#include "app/detection/pumping_delay.h"
#include "base/dynamic_api.h"
#include "base/gbk.h"
#include "base/gbk_wide.h"
#include "base/win_handles.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <iterator>
#include <vector>

namespace detection {

namespace {

// Paths are Text like every other text of the program; the system takes
// them as UTF-16, converted by code page 936 itself.
std::wstring wide(const Text& path) { return gbk::to_wide(path); }

bool make_writable(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
    return ::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
}

// The folder a path names its last part in ("C:\\" for "C:\\a"); empty
// for a path without a folder. GBK-aware: a trail byte may be 0x5C.
Text parent_folder(const Text& path) {
    std::size_t last = Text::npos;
    for (std::size_t i = 0; i < path.size(); i += gbk::char_length(path, i))
        if (path[i] == '\\' && i + 1 < path.size()) last = i;
    if (last == Text::npos) return Text();
    return last > 0 && path[last - 1] == ':' ? path.substr(0, last + 1) : path.substr(0, last);
}

std::wstring system_folder() {
    wchar_t buffer[MAX_PATH];
    const UINT length = ::GetSystemDirectoryW(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? std::wstring(buffer, length) : std::wstring();
}

// The file's bytes, whole; false when it cannot be read.
bool read_whole_file(const std::wstring& path, Text& bytes) {
    win::unique_file file(::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                        nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    bytes.clear();
    char chunk[16384];
    DWORD read = 0;
    while (::ReadFile(file.get(), chunk, sizeof chunk, &read, nullptr) && read > 0) bytes.append(chunk, read);
    return true;
}

}  // namespace

Text Win32Platform::logical_drive_strings() {
    wchar_t buffer[256] = {};
    const DWORD length = ::GetLogicalDriveStringsW(DWORD(std::size(buffer)), buffer);
    if (length == 0 || length >= std::size(buffer)) return Text();
    return gbk::from_wide(buffer, length);
}

unsigned Win32Platform::drive_type(const Text& root) { return ::GetDriveTypeW(wide(root).c_str()); }

bool Win32Platform::free_bytes_available(const Text& root, std::uint64_t& bytes) {
    ULARGE_INTEGER available, total, free;
    if (!::GetDiskFreeSpaceExW(wide(root).c_str(), &available, &total, &free)) return false;
    bytes = available.QuadPart;
    return true;
}

bool Win32Platform::environment(const char* name, Text& value) {
    const std::wstring wide_name = gbk::to_wide(name, std::strlen(name));
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableW(wide_name.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return false;
        if (length < buffer.size()) {
            value = gbk::from_wide(buffer.data(), length);
            return true;
        }
        buffer.resize(length + 1);
    }
}

PathKind Win32Platform::path_kind(const Text& path) {
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::reparse_point;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::folder;
    return PathKind::file;
}

bool Win32Platform::failed() {
    last_error_ = ::GetLastError();
    return false;
}

bool Win32Platform::create_folder(const Text& path) {
    return ::CreateDirectoryW(wide(path).c_str(), nullptr) != 0 || failed();
}

bool Win32Platform::write_file(const Text& path, const std::uint8_t* data, std::size_t size) {
    // A read-only copy left behind must not survive silently.
    const std::wstring name = wide(path);
    if (!make_writable(name)) return failed();
    win::unique_file file(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return failed();
    std::size_t written_total = 0;
    while (written_total < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - written_total, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), data + written_total, chunk, &written, nullptr)) return failed();
        if (written == 0) {
            last_error_ = ERROR_WRITE_FAULT;
            return false;
        }
        written_total += written;
    }
    return ::CloseHandle(file.release()) != 0 || failed();
}

bool Win32Platform::remove_file(const Text& path) {
    const std::wstring name = wide(path);
    const DWORD attributes = ::GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || failed();
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;  // the interpreter never runs a folder
    return (make_writable(name) && ::DeleteFileW(name.c_str()) != 0) || failed();
}

bool Win32Platform::file_exists(const Text& path) {
    const DWORD attributes = ::GetFileAttributesW(wide(path).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::start_batch_hidden(const Text& batch_path, const Text& working_folder) {
    const std::wstring folder = system_folder();
    if (folder.empty()) return failed();
    const std::wstring interpreter = folder + L"\\cmd.exe";
    // cmd strips the outer quotes of a /c command and keeps the inner pair.
    const std::wstring command_line = L"\"" + interpreter + L"\" /c \"\"" + wide(batch_path) + L"\"\"";
    std::vector<wchar_t> mutable_line(command_line.begin(), command_line.end());
    mutable_line.push_back(L'\0');

    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    // Started suspended, so that it is in its job before it can start the tool.
    if (!::CreateProcessW(interpreter.c_str(), mutable_line.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW | CREATE_SUSPENDED, nullptr, wide(working_folder).c_str(), &startup,
                          &process))
        return failed();
    win::unique_handle process_handle(process.hProcess);
    win::unique_handle thread_handle(process.hThread);
    // The job holds the tool with the interpreter, so both can be ended
    // together. Before Windows 8 a process is in one job at most: where this
    // program already runs in one, the interpreter joins no job of ours and
    // only it can be ended, which ends the batch but not a tool it started.
    win::unique_handle job(::CreateJobObjectW(nullptr, nullptr));
    if (job && !::AssignProcessToJobObject(job.get(), process_handle.get())) job.reset();
    if (::ResumeThread(thread_handle.get()) == DWORD(-1)) {
        failed();
        ::TerminateProcess(process_handle.get(), 1);
        return false;
    }
    ::WaitForInputIdle(process_handle.get(), 1000);
    tool_process_ = std::move(process_handle);
    tool_job_ = std::move(job);
    return true;
}

bool Win32Platform::tool_has_ended() {
    return !tool_process_ || ::WaitForSingleObject(tool_process_.get(), 0) == WAIT_OBJECT_0;
}

void Win32Platform::end_tool() {
    if (!tool_process_) return;
    if (!tool_job_ || !::TerminateJobObject(tool_job_.get(), 1)) ::TerminateProcess(tool_process_.get(), 1);
    ::WaitForSingleObject(tool_process_.get(), 2000);
}

Text Win32Platform::error_text(std::uint32_t code) {
    const DWORD flags = FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_MAX_WIDTH_MASK;
    wchar_t buffer[512];
    // The program speaks Chinese: the system's Chinese words where it has
    // them, else those of its own language.
    DWORD length = ::FormatMessageW(flags, nullptr, code, MAKELANGID(LANG_CHINESE, SUBLANG_CHINESE_SIMPLIFIED),
                                    buffer, DWORD(std::size(buffer)), nullptr);
    if (length == 0) length = ::FormatMessageW(flags, nullptr, code, 0, buffer, DWORD(std::size(buffer)), nullptr);
    std::wstring text(buffer, length);
    while (!text.empty() && (std::iswspace(text.back()) || text.back() == L'.' || text.back() == L'\u3002'))
        text.pop_back();
    return gbk::from_wide(text);
}

Text Win32Platform::read_ini(const Text& path, const Text& section, const Text& key) {
    // Read once and kept while the file stays as it was: the summary asks
    // for some forty keys of one report.
    const std::wstring name = wide(path);
    WIN32_FILE_ATTRIBUTE_DATA seen{};
    if (!::GetFileAttributesExW(name.c_str(), GetFileExInfoStandard, &seen)) return Text();
    const bool same_file = report_ && path == report_path_ && seen.nFileSizeLow == report_seen_.nFileSizeLow &&
                           seen.nFileSizeHigh == report_seen_.nFileSizeHigh &&
                           ::CompareFileTime(&seen.ftLastWriteTime, &report_seen_.ftLastWriteTime) == 0;
    if (!same_file) {
        Text bytes;
        if (!read_whole_file(name, bytes)) return Text();
        report_ = std::make_unique<ReportIni>(bytes);
        report_path_ = path;
        report_seen_ = seen;
    }
    return report_->value(section, key);
}

int Win32Platform::logical_processor_count() {
    SYSTEM_INFO info;
    ::GetSystemInfo(&info);
    return static_cast<int>(info.dwNumberOfProcessors);
}

std::uint32_t Win32Platform::tick_count() { return ::GetTickCount(); }

void Win32Platform::pumping_delay(unsigned milliseconds) { timer_.wait(static_cast<long long>(milliseconds) * 10000); }

void Win32Platform::wait_for_change(const Text& path, unsigned milliseconds) {
    // The path's own folder may not exist yet: the nearest one above it that
    // does is watched, with everything below it.
    Text folder = parent_folder(path);
    while (!folder.empty() && path_kind(folder) != PathKind::folder) folder = parent_folder(folder);
    if (folder != watched_folder_ || !watch_) {
        watched_folder_ = folder;
        watch_.reset(folder.empty() ? INVALID_HANDLE_VALUE
                                    : ::FindFirstChangeNotificationW(wide(folder).c_str(), TRUE,
                                                                     FILE_NOTIFY_CHANGE_FILE_NAME |
                                                                         FILE_NOTIFY_CHANGE_DIR_NAME));
        // What changed before the watch began is not told: the caller looks
        // once more before the first wait.
        if (watch_) return;
    }
    // The tool's end wakes the wait too: it may have ended without a report.
    const HANDLE watch = watch_ ? watch_.get() : nullptr;
    if (timer_.wait(static_cast<long long>(milliseconds) * 10000, {watch, tool_process_.get()}) == 0)
        ::FindNextChangeNotification(watch);
}

void remove_current_folder_from_dll_search() {
    using SetDllDirectoryFn = BOOL(WINAPI*)(LPCWSTR);
    auto set_dll_directory = win::loaded_module_function<SetDllDirectoryFn>("kernel32.dll", "SetDllDirectoryW");
    if (set_dll_directory) set_dll_directory(L"");
}

}  // namespace detection
