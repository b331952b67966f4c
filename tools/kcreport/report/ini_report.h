// The INI report hwcheck reads (Reports\kcp.ini): its sections, keys and
// wording. hwcheck depends on these bytes; change nothing here lightly.
#pragma once

#include "tools/kcreport/report/ini_document.h"
#include "tools/kcreport/report/inventory.h"

namespace kcreport {

// With Windows 11 facts read, the report ends in their section:
//   [Windows 11]
//   verdict=ok | fail | unknown
//   <requirement id>|verdict=ok | fail | unknown   (cpu_64bit ... display, in order)
//   <requirement id>|value=the value read, as "kcreport /win11" words it
inline constexpr char kWindows11Section[] = "Windows 11";
inline constexpr char kWindows11VerdictKey[] = "verdict";
inline constexpr char kWindows11CheckVerdictSuffix[] = "|verdict";
inline constexpr char kWindows11CheckValueSuffix[] = "|value";

IniDocument ini_report(const Inventory& inventory);

}  // namespace kcreport
