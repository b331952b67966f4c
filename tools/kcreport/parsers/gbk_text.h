// Byte-level handling of code page 936 text: cutting without splitting a
// double-byte character, and tidying a value for a one-line report entry.
#pragma once

#include <cstddef>
#include <string>

namespace kcreport::gbk {

// Length in bytes of the character starting at text[pos] (1 or 2). A lead
// byte without a valid trail byte counts as one byte.
std::size_t char_length(const std::string& text, std::size_t pos);

// The longest prefix of at most max_bytes that ends on a character boundary.
std::string cut(const std::string& text, std::size_t max_bytes);

// One line of report text: control characters become blanks, runs of blanks
// become one, leading and trailing blanks go, and the result is cut to
// max_bytes on a character boundary.
std::string clean_value(const std::string& text, std::size_t max_bytes);

}  // namespace kcreport::gbk
