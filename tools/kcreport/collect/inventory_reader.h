// Reads the machine's facts, part by part, into an Inventory.
#pragma once

#include "tools/kcreport/report/inventory.h"

namespace kcreport {

// A part that fails (throws) is named in failed_parts; the others are read
// all the same.
Inventory read_inventory();

}  // namespace kcreport
