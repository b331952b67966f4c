// Puts a finished report in place in one step.
#pragma once

#include <string>

#include "base/types.h"

namespace kcreport {

// Writes `content` to `path`. The bytes go to a new file of its own in the
// same folder first, which is renamed over `path` only when complete, so a
// reader never sees a partial file. 0 when written, else the system's error
// code; no folder is created.
unsigned long write_file_atomically(const std::string& path, const Text& content);

// Reports\<name>.ini below the current folder, Reports made when missing.
// `path` receives the path the report goes to (also on failure).
unsigned long write_report(const std::string& name, const Text& content, std::string* path = nullptr);

// `path` made absolute for messages; `path` itself when that fails.
std::string full_path(const std::string& path);

// The system's own text for an error code, code page of the system.
Text system_error_text(unsigned long code);

}  // namespace kcreport
