/*
 * Works on the text of a path alone, by comparing its first characters, and asks the system
 * nothing.
 */
#include "tools/kcreport/report/long_path.h"

namespace kcreport {
namespace {

bool starts_with(const std::wstring& text, const std::wstring& head) { return text.compare(0, head.size(), head) == 0; }

bool is_drive_letter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

}  // namespace

std::wstring extended_length_path(const std::wstring& full) {
    // Has to come before the test for two backslashes, which these prefixes pass as well:
    // "\\?\C:\x" would otherwise become "\\?\UNC\?\C:\x".
    if (starts_with(full, L"\\\\?\\") || starts_with(full, L"\\\\.\\")) return full;
    if (starts_with(full, L"\\\\")) return L"\\\\?\\UNC\\" + full.substr(2);
    if (full.size() >= 3 && is_drive_letter(full[0]) && full[1] == L':' && full[2] == L'\\') return L"\\\\?\\" + full;
    return full;
}

std::wstring temporary_path_beside(const std::wstring& path, unsigned long process_id, int attempt) {
    std::wstring::size_type slash = path.find_last_of(L'\\');
    // The backslash stays with the folder; a bare file name gives an empty folder.
    std::wstring folder = slash == std::wstring::npos ? std::wstring() : path.substr(0, slash + 1);
    return folder + L"kcreport." + std::to_wstring(process_id) + L"." + std::to_wstring(attempt) + L".tmp";
}

}  // namespace kcreport
