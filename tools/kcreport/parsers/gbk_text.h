// Tidying code page 936 text for a one-line report entry. The character
// rules themselves are base/gbk.h's; they are named here too so report code
// reads gbk::cut like gbk::clean_value.
#pragma once

#include <cstddef>
#include <string>

#include "base/gbk.h"

namespace kcreport::gbk {

using ::gbk::char_length;
using ::gbk::cut;

// One line of report text: control characters become blanks, runs of blanks
// become one, leading and trailing blanks go, and the result is cut to
// max_bytes on a character boundary.
std::string clean_value(const std::string& text, std::size_t max_bytes);

}  // namespace kcreport::gbk
