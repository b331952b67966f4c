// The program's texts are code page 936 (GBK) bytes; the system's windows,
// menus, tips and fonts hold UTF-16. Every text crosses between the two
// here, by code page 936 itself, never by the system's ANSI code page, so a
// text reads the same on any Windows language setting.
#pragma once

#include <string>

#include "base/types.h"

namespace gbk {

constexpr unsigned kCodePage = 936;

std::wstring to_wide(const char* text, std::size_t length);
inline std::wstring to_wide(const Text& text) { return to_wide(text.data(), text.size()); }

// A character GBK has no code for becomes "?".
Text from_wide(const wchar_t* text, std::size_t length);
inline Text from_wide(const std::wstring& text) { return from_wide(text.data(), text.size()); }
// A zero-terminated text, such as a WM_SETTEXT's; empty for null.
Text from_wide(const wchar_t* text);

}  // namespace gbk
