// The INI report hwcheck reads (Reports\kcp.ini): its sections, keys and
// wording. hwcheck depends on these bytes; change nothing here lightly.
#pragma once

#include "tools/kcreport/report/ini_document.h"
#include "tools/kcreport/report/inventory.h"

namespace kcreport {

IniDocument ini_report(const Inventory& inventory);

}  // namespace kcreport
