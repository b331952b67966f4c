// The machine's facts as UTF-8 JSON ("kcreport /json"). Plain C++: the one
// thing it needs from the system, turning a code page 936 character into
// Unicode, is handed in.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "tools/kcreport/report/inventory.h"

namespace kcreport {

// Unicode code point of one code page 936 character of 1 or 2 bytes; 0 when
// the bytes are no character of the code page.
using CharDecoder = std::function<std::uint32_t(const char* bytes, std::size_t length)>;

// Code page 936 text as UTF-8. Bytes that are no character (a lead byte
// without its trail byte, an undefined pair) become U+FFFD, so the result is
// always valid UTF-8 whatever the input.
std::string gbk_to_utf8(const Text& text, const CharDecoder& decode);

// `text` as a JSON string literal, quotes included. Invalid UTF-8 becomes
// U+FFFD; quotes, backslashes and control characters are escaped.
std::string json_string(const std::string& utf8);

struct JsonOptions {
    bool serials = false;  // serial numbers and UUIDs identify a machine: off unless asked
};

constexpr int kJsonSchema = 1;

std::string render_json(const Inventory& inventory, const JsonOptions& options, const CharDecoder& decode);

}  // namespace kcreport
