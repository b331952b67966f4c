// Puts a finished report in place in one step.
#pragma once

#include <string>

#include "base/types.h"

namespace kcreport {

// Writes `content` to `path`: any path the system accepts, as given
// (relative to the current folder, with "..", '/', a UNC or "\\?\" path, and
// longer than MAX_PATH). The bytes go to a new file of its own in the same
// folder first, which is renamed over `path` only when complete, so a reader
// never sees a partial file. 0 when written, else the system's error code;
// no folder is created.
unsigned long write_file_atomically(const std::wstring& path, const Text& content);

// Reports\<name>.ini below the current folder, Reports made when missing.
// `path` receives the full path of the report, or of the Reports folder when
// that could not be made (also on failure).
unsigned long write_report(const std::string& name, const Text& content, std::wstring* path = nullptr);

// `path` made absolute, with '/' as '\' and "." and ".." resolved, as the
// system does for a path it is given; a "\\?\" path stays as it is. Empty
// when the system cannot make one.
std::wstring full_path(const std::wstring& path);

// The system's own text for an error code, in the user's language.
std::wstring system_error_text(unsigned long code);

}  // namespace kcreport
