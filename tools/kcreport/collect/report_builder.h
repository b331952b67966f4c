// Gathers the machine's facts into the report's sections and keys.
#pragma once

#include "tools/kcreport/report/ini_document.h"

namespace kcreport {

IniDocument build_report();

}  // namespace kcreport
