// Puts a finished report in place in one step.
#pragma once

#include <string>

#include "base/types.h"

namespace kcreport {

// Writes `content` to Reports\<name>.ini below the current folder. The bytes
// go to a new file of its own first, which is renamed over the report only
// when complete, so a reader never sees a partial report.
bool write_report(const std::string& name, const Text& content);

}  // namespace kcreport
