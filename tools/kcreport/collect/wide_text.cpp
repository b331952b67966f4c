#include "tools/kcreport/collect/wide_text.h"

#include <windows.h>

namespace kcreport {

Text to_report_text(const wchar_t* text, std::size_t length) {
    if (!text || length == 0) return {};
    int wide_length = static_cast<int>(length);
    int size = ::WideCharToMultiByte(kReportCodePage, 0, text, wide_length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    Text out(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(kReportCodePage, 0, text, wide_length, &out[0], size, nullptr, nullptr);
    return out;
}

Text to_report_text(const std::wstring& text) { return to_report_text(text.c_str(), text.size()); }

Text firmware_to_report_text(const std::string& bytes) {
    if (bytes.empty()) return {};
    bool ascii = true;
    for (unsigned char c : bytes) ascii = ascii && c < 0x80;
    if (ascii) return bytes;
    int length = static_cast<int>(bytes.size());
    int wide = ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, nullptr, 0);
    std::wstring text;
    if (wide > 0) {
        text.resize(static_cast<std::size_t>(wide));
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, bytes.data(), length, &text[0], wide);
    } else {
        for (unsigned char c : bytes) text.push_back(static_cast<wchar_t>(c));
    }
    return to_report_text(text);
}

}  // namespace kcreport

namespace kcreport {

std::uint32_t decode_report_char(const char* bytes, std::size_t length) {
    if (!bytes || length == 0 || length > 2) return 0;
    wchar_t wide[2] = {};
    // MB_ERR_INVALID_CHARS: an undefined pair fails instead of turning into
    // the code page's default character.
    int count = ::MultiByteToWideChar(kReportCodePage, MB_ERR_INVALID_CHARS, bytes, static_cast<int>(length), wide, 2);
    return count == 1 ? static_cast<std::uint32_t>(wide[0]) : 0;
}

}  // namespace kcreport
