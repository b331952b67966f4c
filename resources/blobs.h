// Access to the bytes compiled into the program.
#pragma once

#include "base/types.h"

#include <cstddef>

namespace resources {

// An RCDATA resource of the running program; empty when it is missing.
ResourceBlob blob(int id);

// The report tool's files, in the order they are written.
struct ReportToolFile {
    const char* name;
    int id;
};
extern const ReportToolFile kReportToolFiles[];
extern const std::size_t kReportToolFileCount;

}  // namespace resources
