// Text to standard output and standard error, right on a console and when
// redirected.
#pragma once

#include <string>

#include "tools/kcreport/report/message.h"

namespace kcreport {

enum class Stream { Out, Err };

// On a console the bytes are shown as text of `code_page` (so Chinese reads
// right whatever the console's own code page); redirected to a file or a
// pipe they are written as they are. False when they could not be written.
bool write_stream(Stream stream, const std::string& bytes, unsigned code_page);

// `message` and a line break. On a console it is written as UTF-16, so every
// character reads right whatever the console's code page; redirected, our
// own words are code page 936 bytes as always and the given words are
// wide_text.h's to_stream_text. False when it could not be written.
bool write_line(Stream stream, const Message& message);

}  // namespace kcreport
