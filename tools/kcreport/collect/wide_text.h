// Conversions between UTF-16 and the report's code page 936.
#pragma once

#include <cstdint>
#include <string>

#include "base/types.h"

namespace kcreport {

constexpr unsigned kReportCodePage = 936;

Text to_report_text(const wchar_t* text, std::size_t length);
Text to_report_text(const std::wstring& text);
// Code page 936 text as UTF-16.
std::wstring from_report_text(const Text& text);
// Words for a stream redirected to a file or a pipe, which carries the
// tool's code page 936 text: each character in code page 936 where it has
// one, else in its GB18030 form (code page 54936, which extends 936's
// characters to all of Unicode), so a name outside 936 is kept and the
// stream reads as one encoding. '?' only where the system has no GB18030.
Text to_stream_text(const std::wstring& text);
// Firmware and device strings: UTF-8 where they are valid UTF-8, otherwise
// one character per byte (Latin-1), which keeps ASCII as it is.
Text firmware_to_report_text(const std::string& bytes);

}  // namespace kcreport

namespace kcreport {

// One code page 936 character (1 or 2 bytes) as a Unicode code point; 0 when
// the bytes are no character of the code page. For gbk_to_utf8.
std::uint32_t decode_report_char(const char* bytes, std::size_t length);

}  // namespace kcreport
