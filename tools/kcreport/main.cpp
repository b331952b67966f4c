// kcreport: writes the hardware report Reports\<name>.ini that hwcheck reads.
//   kcreport /r NAME /ini [other switches ignored] [profile ignored]
// No window, no console; exit code 0 when the report was written.
#include <windows.h>

#include "tools/kcreport/collect/report_builder.h"
#include "tools/kcreport/collect/report_file.h"
#include "tools/kcreport/collect/system_dlls.h"
#include "tools/kcreport/report/command_line.h"

namespace {
constexpr int kExitWritten = 0;
constexpr int kExitBadCommandLine = 1;
constexpr int kExitNotWritten = 2;
}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR arguments, int) {
    // The work folder may hold DLLs planted by other users.
    kcreport::sys::restrict_dll_search();
    // No "insert a disk" boxes from empty card readers while disks are probed.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    auto options = kcreport::parse_command_line(arguments ? arguments : "");
    if (!options) return kExitBadCommandLine;
    kcreport::IniDocument report = kcreport::build_report();
    return kcreport::write_report(options->report_name, report.render()) ? kExitWritten : kExitNotWritten;
}
