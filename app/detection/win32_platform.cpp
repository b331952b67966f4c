#include "app/detection/win32_platform.h"

#include "app/detection/pumping_delay.h"
#include "base/dynamic_api.h"
#include "base/gbk.h"
#include "base/win_handles.h"

#include <windows.h>

#include <algorithm>
#include <vector>

namespace detection {

namespace {

const DWORD kReportValueBuffer = 10240;

bool make_writable(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_READONLY)) return true;
    return ::SetFileAttributesA(path, attributes & ~FILE_ATTRIBUTE_READONLY) != 0;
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

Text system_folder() {
    char buffer[MAX_PATH];
    const UINT length = ::GetSystemDirectoryA(buffer, MAX_PATH);
    return length > 0 && length < MAX_PATH ? Text(buffer, length) : Text();
}

}  // namespace

Text Win32Platform::logical_drive_strings() {
    char buffer[256] = {};
    const DWORD length = ::GetLogicalDriveStringsA(sizeof buffer, buffer);
    if (length == 0 || length >= sizeof buffer) return Text();
    return Text(buffer, length);
}

unsigned Win32Platform::drive_type(const Text& root) { return ::GetDriveTypeA(root.c_str()); }

bool Win32Platform::free_bytes_available(const Text& root, std::uint64_t& bytes) {
    ULARGE_INTEGER available, total, free;
    if (!::GetDiskFreeSpaceExA(root.c_str(), &available, &total, &free)) return false;
    bytes = available.QuadPart;
    return true;
}

bool Win32Platform::environment(const char* name, Text& value) {
    std::vector<char> buffer(256);
    for (;;) {
        const DWORD length = ::GetEnvironmentVariableA(name, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return false;
        if (length < buffer.size()) {
            value.assign(buffer.data(), length);
            return true;
        }
        buffer.resize(length + 1);
    }
}

PathKind Win32Platform::path_kind(const Text& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return PathKind::missing;
    if (attributes & FILE_ATTRIBUTE_REPARSE_POINT) return PathKind::reparse_point;
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return PathKind::folder;
    return PathKind::file;
}

bool Win32Platform::create_folder(const Text& path) { return ::CreateDirectoryA(path.c_str(), nullptr) != 0; }

bool Win32Platform::write_file(const Text& path, const std::uint8_t* data, std::size_t size) {
    // A read-only copy left behind must not survive silently.
    if (!make_writable(path.c_str())) return false;
    win::unique_file file(::CreateFileA(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return false;
    std::size_t written_total = 0;
    while (written_total < size) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(size - written_total, 1 << 20));
        DWORD written = 0;
        if (!::WriteFile(file.get(), data + written_total, chunk, &written, nullptr) || written == 0)
            return false;
        written_total += written;
    }
    return ::CloseHandle(file.release()) != 0;
}

bool Win32Platform::remove_file(const Text& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
    }
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return true;  // the interpreter never runs a folder
    return make_writable(path.c_str()) && ::DeleteFileA(path.c_str()) != 0;
}

bool Win32Platform::file_exists(const Text& path) {
    const DWORD attributes = ::GetFileAttributesA(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool Win32Platform::start_batch_hidden(const Text& batch_path, const Text& working_folder) {
    const Text folder = system_folder();
    if (folder.empty()) return false;
    const Text interpreter = folder + "\\cmd.exe";
    // cmd strips the outer quotes of a /c command and keeps the inner pair.
    Text command_line = "\"" + interpreter + "\" /c \"\"" + batch_path + "\"\"";
    std::vector<char> mutable_line(command_line.begin(), command_line.end());
    mutable_line.push_back('\0');

    STARTUPINFOA startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = SW_HIDE;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessA(interpreter.c_str(), mutable_line.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW, nullptr, working_folder.c_str(), &startup, &process))
        return false;
    win::unique_handle process_handle(process.hProcess);
    win::unique_handle thread_handle(process.hThread);
    ::WaitForInputIdle(process_handle.get(), 1000);
    return true;
}

Text Win32Platform::read_ini(const Text& path, const Text& section, const Text& key) {
    std::vector<char> buffer(kReportValueBuffer);
    const DWORD length = ::GetPrivateProfileStringA(section.c_str(), key.c_str(), "", buffer.data(),
                                                    kReportValueBuffer, path.c_str());
    return Text(buffer.data(), length);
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
                                    : ::FindFirstChangeNotificationA(folder.c_str(), TRUE,
                                                                     FILE_NOTIFY_CHANGE_FILE_NAME |
                                                                         FILE_NOTIFY_CHANGE_DIR_NAME));
        // What changed before the watch began is not told: the caller looks
        // once more before the first wait.
        if (watch_) return;
    }
    if (timer_.wait(static_cast<long long>(milliseconds) * 10000, watch_ ? watch_.get() : nullptr))
        ::FindNextChangeNotification(watch_.get());
}

void remove_current_folder_from_dll_search() {
    using SetDllDirectoryFn = BOOL(WINAPI*)(LPCSTR);
    auto set_dll_directory = win::loaded_module_function<SetDllDirectoryFn>("kernel32.dll", "SetDllDirectoryA");
    if (set_dll_directory) set_dll_directory("");
}

}  // namespace detection
