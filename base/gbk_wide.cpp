#include "base/gbk_wide.h"

#include <windows.h>

#include <climits>
#include <cwchar>

namespace gbk {

std::wstring to_wide(const char* text, std::size_t length) {
    if (!text || length == 0 || length > INT_MAX) return std::wstring();
    const int count = ::MultiByteToWideChar(kCodePage, 0, text, int(length), nullptr, 0);
    if (count <= 0) return std::wstring();
    std::wstring wide(std::size_t(count), L'\0');
    ::MultiByteToWideChar(kCodePage, 0, text, int(length), &wide[0], count);
    return wide;
}

Text from_wide(const wchar_t* text, std::size_t length) {
    if (!text || length == 0 || length > INT_MAX) return Text();
    const int count = ::WideCharToMultiByte(kCodePage, 0, text, int(length), nullptr, 0, nullptr, nullptr);
    if (count <= 0) return Text();
    Text narrow(std::size_t(count), '\0');
    ::WideCharToMultiByte(kCodePage, 0, text, int(length), &narrow[0], count, nullptr, nullptr);
    return narrow;
}

Text from_wide(const wchar_t* text) { return text ? from_wide(text, std::wcslen(text)) : Text(); }

}  // namespace gbk
