/*
 * Converts strings between UTF-16 and code page 936 by calling the system converter twice, first
 * for the size and then to fill a string of that size, so both calls must get the same flags and
 * length. Firmware bytes are first widened to UTF-16 and then take the ordinary report path.
 * Stream text tries a strict conversion of the whole string and goes character by character only
 * when that loses something. No state is kept between calls.
 */
#include "tools/kcreport/collect/wide_text.h"

#include <windows.h>

namespace kcreport {

// The length is passed on explicitly, so the text needs no terminator and none is counted in the
// result. With no flags set, a character that code page 936 lacks is replaced instead of failing
// the conversion.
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

std::wstring from_report_text(const Text& text) {
    if (text.empty()) return {};
    int length = static_cast<int>(text.size());
    int size = ::MultiByteToWideChar(kReportCodePage, 0, text.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring out(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(kReportCodePage, 0, text.data(), length, &out[0], size);
    return out;
}

namespace {

constexpr unsigned kGb18030CodePage = 54936;

// `text` in code page 936; false when some character has no form there.
// No best fit: a character 936 lacks must not turn into a look-alike.
bool to_report_text_exactly(const wchar_t* text, int length, Text* out) {
    BOOL lost = FALSE;
    int size = ::WideCharToMultiByte(kReportCodePage, WC_NO_BEST_FIT_CHARS, text, length, nullptr, 0, nullptr, &lost);
    // Checked before the output is touched, so a refusal leaves the caller's string as it was.
    // to_stream_text relies on this: its result must still be empty when the character loop starts
    // appending.
    if (size <= 0 || lost) return false;
    out->resize(static_cast<std::size_t>(size));
    ::WideCharToMultiByte(kReportCodePage, WC_NO_BEST_FIT_CHARS, text, length, &(*out)[0], size, nullptr, nullptr);
    return true;
}

}  // namespace

Text to_stream_text(const std::wstring& text) {
    Text whole;
    if (text.empty() || to_report_text_exactly(text.data(), static_cast<int>(text.size()), &whole)) return whole;
    for (std::size_t at = 0; at < text.size();) {
        // A valid surrogate pair is converted as one character; splitting it would lose it. D83D
        // DE00 gives length 2, while an unpaired surrogate is passed on alone with length 1.
        int length = IS_HIGH_SURROGATE(text[at]) && at + 1 < text.size() && IS_LOW_SURROGATE(text[at + 1]) ? 2 : 1;
        Text one;
        if (!to_report_text_exactly(text.data() + at, length, &one)) {
            // GB18030 takes no flags and reports no lost characters.
            const wchar_t* character = text.data() + at;
            int size = ::WideCharToMultiByte(kGb18030CodePage, 0, character, length, nullptr, 0, nullptr, nullptr);
            one = size > 0 ? Text(static_cast<std::size_t>(size), '\0') : Text("?");
            if (size > 0) ::WideCharToMultiByte(kGb18030CodePage, 0, character, length, &one[0], size, nullptr, nullptr);
        }
        whole += one;
        at += static_cast<std::size_t>(length);
    }
    return whole;
}

// Pure ASCII is returned unconverted. One invalid UTF-8 sequence sends the whole string to the
// byte-by-byte branch, so a lone E9 becomes U+00E9 before the final conversion.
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
    // Two bytes can also be two characters: "AB" gives a count of 2 and so 0, as does a failed
    // conversion with count 0.
    return count == 1 ? static_cast<std::uint32_t>(wide[0]) : 0;
}

}  // namespace kcreport
