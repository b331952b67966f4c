#include "tools/kcreport/collect/report_file.h"

#include <windows.h>

#include "base/win_handles.h"
#include "tools/kcreport/report/long_path.h"

namespace kcreport {
namespace {

constexpr wchar_t kReportFolder[] = L"Reports";
constexpr int kNameAttempts = 16;

bool folder_exists(const std::wstring& path) {
    DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY);
}

bool write_all(HANDLE file, const Text& content) {
    std::size_t written_total = 0;
    while (written_total < content.size()) {
        DWORD written = 0;
        DWORD chunk = static_cast<DWORD>(content.size() - written_total);
        if (!::WriteFile(file, content.data() + written_total, chunk, &written, nullptr)) return false;
        if (written == 0) {
            ::SetLastError(ERROR_DISK_FULL);
            return false;
        }
        written_total += written;
    }
    return true;
}

// `path` as the file functions take it at any length; empty, with the
// system's error set, when it names nothing.
std::wstring system_path(const std::wstring& path) {
    std::wstring full = full_path(path);
    return full.empty() ? full : extended_length_path(full);
}

// Writes to `target`, a path in the form extended_length_path makes.
unsigned long write_in_place(const std::wstring& target, const Text& content) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        std::wstring temporary = temporary_path_beside(target, ::GetCurrentProcessId(), attempt);
        // CREATE_NEW: never write into a file or link someone else put there.
        win::unique_file file(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return error;
        }
        DWORD error = write_all(file.get(), content) ? ERROR_SUCCESS : ::GetLastError();
        // A failed close can still mean lost bytes (network drives).
        if (!::CloseHandle(file.release()) && error == ERROR_SUCCESS) error = ::GetLastError();
        if (error == ERROR_SUCCESS && !::MoveFileExW(temporary.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            error = ::GetLastError();
        }
        if (error != ERROR_SUCCESS) ::DeleteFileW(temporary.c_str());
        return error;
    }
    return ERROR_FILE_EXISTS;
}

}  // namespace

unsigned long write_file_atomically(const std::wstring& path, const Text& content) {
    std::wstring target = system_path(path);
    if (target.empty()) {
        DWORD error = ::GetLastError();
        return error == ERROR_SUCCESS ? ERROR_INVALID_NAME : error;
    }
    return write_in_place(target, content);
}

unsigned long write_report(const std::string& name, const Text& content, std::wstring* path) {
    std::wstring folder = full_path(kReportFolder);
    if (path) *path = folder.empty() ? kReportFolder : folder;
    if (folder.empty()) {
        DWORD error = ::GetLastError();
        return error == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : error;
    }
    std::wstring file = folder + L"\\" + std::wstring(name.begin(), name.end()) + L".ini";
    std::wstring system_folder = extended_length_path(folder);
    if (!::CreateDirectoryW(system_folder.c_str(), nullptr) && !folder_exists(system_folder)) {
        DWORD error = ::GetLastError();
        return error == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : error;
    }
    if (path) *path = file;
    return write_in_place(extended_length_path(file), content);
}

std::wstring full_path(const std::wstring& path) {
    // The system leaves such a path as it is too.
    if (path.compare(0, 4, L"\\\\?\\") == 0) return path;
    DWORD size = ::GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (size == 0) return {};
    std::wstring full(size, L'\0');
    DWORD length = ::GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    if (length == 0 || length >= size) return {};
    full.resize(length);
    return full;
}

std::wstring system_error_text(unsigned long code) {
    // The system's texts are a sentence or two; a buffer of our own needs no freeing.
    wchar_t text[1024];
    DWORD length = ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code, 0, text,
                                    sizeof text / sizeof text[0], nullptr);
    return std::wstring(text, length);
}

}  // namespace kcreport
