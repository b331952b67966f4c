// Conversions into the report's code page 936.
#pragma once

#include <string>

#include "base/types.h"

namespace kcreport {

constexpr unsigned kReportCodePage = 936;

Text to_report_text(const wchar_t* text, std::size_t length);
Text to_report_text(const std::wstring& text);
// Firmware and device strings: UTF-8 where they are valid UTF-8, otherwise
// one character per byte (Latin-1), which keeps ASCII as it is.
Text firmware_to_report_text(const std::string& bytes);

}  // namespace kcreport
