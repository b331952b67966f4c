// Character rules of code page 936 (GBK) text held as bytes: where a
// double-byte character starts and ends, and cutting without splitting one.
// Plain C++, shared by the program and the report tool.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace gbk {

inline bool is_lead_byte(unsigned char c) { return c >= 0x81 && c <= 0xFE; }
inline bool is_trail_byte(unsigned char c) { return c >= 0x40 && c <= 0xFE && c != 0x7F; }

// Length in bytes of the character starting at text[pos] (1 or 2). A lead
// byte without a valid trail byte counts as one byte.
std::size_t char_length(std::string_view text, std::size_t pos);

// The longest prefix of at most max_bytes that ends on a character boundary.
std::string cut(const std::string& text, std::size_t max_bytes);

}  // namespace gbk
