// Paths in the form the file functions take past MAX_PATH characters.
#pragma once

#include <string>

namespace kcreport {

// `full` (an absolute path as GetFullPathName makes it) with the "\\?\"
// prefix, which lifts MAX_PATH: "C:\x" becomes "\\?\C:\x" and
// "\\server\share\x" becomes "\\?\UNC\server\share\x". The prefix also
// stops the system from tidying the path, which is why it is only ever put
// on a full path. Paths that have a prefix already and device paths
// ("\\.\COM1") are kept, as is anything that is not absolute.
std::wstring extended_length_path(const std::wstring& full);

// The temporary file a report is written to before it is renamed to `path`:
// in the same folder, so the rename stays on one volume, under a short name
// of its own, so a path that just fits the system's limits still has room.
std::wstring temporary_path_beside(const std::wstring& path, unsigned long process_id, int attempt);

}  // namespace kcreport
