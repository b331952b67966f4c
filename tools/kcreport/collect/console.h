// Text to standard output and standard error, right on a console and when
// redirected.
#pragma once

#include <string>

namespace kcreport {

enum class Stream { Out, Err };

// On a console the bytes are shown as text of `code_page` (so Chinese reads
// right whatever the console's own code page); redirected to a file or a
// pipe they are written as they are. False when they could not be written.
bool write_stream(Stream stream, const std::string& bytes, unsigned code_page);

}  // namespace kcreport
