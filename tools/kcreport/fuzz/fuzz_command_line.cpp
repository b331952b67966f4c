// libFuzzer target: the command line, its error lines and the part of a
// whole command line after the program's name, on any bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/kcreport/report/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string line(reinterpret_cast<const char*>(data), size);
    std::string arguments = kcreport::arguments_of(line);
    // What follows the name is a tail of the line.
    if (arguments.size() > line.size() || line.compare(line.size() - arguments.size(), arguments.size(), arguments) != 0) {
        __builtin_trap();
    }
    Text error;
    auto options = kcreport::parse_command_line(arguments, &error);
    if (options) {
        // A report name that got through is always safe to put in Reports.
        if (options->action == kcreport::Action::Report && !kcreport::is_safe_report_name(options->report_name)) {
            __builtin_trap();
        }
        return 0;
    }
    // A refusal is one line with the usage hint.
    if (error.empty() || error.find('\n') != std::string::npos || error.find("kcreport /?") == std::string::npos) {
        __builtin_trap();
    }
    return 0;
}
