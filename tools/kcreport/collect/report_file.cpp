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
        if (!::WriteFile(file, content.data() + written_total, chunk, &written, nullptr) || written == 0) return false;
        written_total += written;
    }
    return true;
}

}  // namespace

bool write_report(const std::string& name, const Text& content) {
    if (!::CreateDirectoryA(kReportFolder, nullptr) && !folder_exists(kReportFolder)) return false;
    std::string final_path = std::string(kReportFolder) + "\\" + name + ".ini";

    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        char temporary[MAX_PATH];
        std::snprintf(temporary, sizeof temporary, "%s\\%s.%lu.%d.tmp", kReportFolder, name.c_str(),
                      ::GetCurrentProcessId(), attempt);
        // CREATE_NEW: never write into a file or link someone else put there.
        win::unique_file file(::CreateFileA(temporary, GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                            FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!file) {
            if (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS) continue;
            return false;
        }
        bool written = write_all(file.get(), content);
        file.reset();
        if (written && ::MoveFileExA(temporary, final_path.c_str(), MOVEFILE_REPLACE_EXISTING)) return true;
        ::DeleteFileA(temporary);
        return false;
    }
    return false;
}

}  // namespace kcreport
