#include "tools/kcreport/collect/report_file.h"

#include <windows.h>

#include <cstdio>

#include "base/win_handles.h"

namespace kcreport {
namespace {

constexpr char kReportFolder[] = "Reports";
constexpr int kNameAttempts = 16;

bool folder_exists(const char* path) {
    DWORD attributes = ::GetFileAttributesA(path);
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

}  // namespace

unsigned long write_file_atomically(const std::string& path, const Text& content) {
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char temporary[MAX_PATH];
        int length = std::snprintf(temporary, sizeof temporary, "%s.%lu.%d.tmp", path.c_str(),
                                   ::GetCurrentProcessId(), attempt);
        if (length < 0 || length >= static_cast<int>(sizeof temporary)) return ERROR_FILENAME_EXCED_RANGE;
        // CREATE_NEW: never write into a file or link someone else put there.
        win::unique_file file(::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            DWORD error = ::GetLastError();
            if (error == ERROR_FILE_EXISTS || error == ERROR_ALREADY_EXISTS) continue;
            return error;
        }
        DWORD error = write_all(file.get(), content) ? ERROR_SUCCESS : ::GetLastError();
        // A failed close can still mean lost bytes (network drives).
        if (!::CloseHandle(file.release()) && error == ERROR_SUCCESS) error = ::GetLastError();
        if (error == ERROR_SUCCESS && !::MoveFileExA(temporary, path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
            error = ::GetLastError();
        }
        if (error != ERROR_SUCCESS) ::DeleteFileA(temporary);
        return error;
    }
    return ERROR_FILE_EXISTS;
}

unsigned long write_report(const std::string& name, const Text& content, std::string* path) {
    std::string final_path = std::string(kReportFolder) + "\\" + name + ".ini";
    if (path) *path = final_path;
    if (!::CreateDirectoryA(kReportFolder, nullptr) && !folder_exists(kReportFolder)) {
        DWORD error = ::GetLastError();
        if (path) *path = kReportFolder;
        return error == ERROR_SUCCESS ? ERROR_PATH_NOT_FOUND : error;
    }
    return write_file_atomically(final_path, content);
}

std::string full_path(const std::string& path) {
    char buffer[MAX_PATH * 2];
    DWORD length = ::GetFullPathNameA(path.c_str(), sizeof buffer, buffer, nullptr);
    if (length == 0 || length >= sizeof buffer) return path;
    return std::string(buffer, length);
}

Text system_error_text(unsigned long code) {
    char* buffer = nullptr;
    DWORD length = ::FormatMessageA(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                        FORMAT_MESSAGE_IGNORE_INSERTS,
                                    nullptr, code, 0, reinterpret_cast<char*>(&buffer), 0, nullptr);
    Text text = length && buffer ? Text(buffer, length) : Text();
    if (buffer) ::LocalFree(buffer);
    return text;
}

}  // namespace kcreport
