// The tool's command line: "kcreport /r NAME /ini [other switches] [profile]".
#pragma once

#include <optional>
#include <string>

namespace kcreport {

struct Options {
    std::string report_name;  // checked: safe as a file name in Reports
};

// Switches start with '/' or '-' and are matched without regard to case;
// unknown switches and the profile name are ignored. Nothing when /r has no
// name or the name is not a safe file name.
std::optional<Options> parse_command_line(const std::string& arguments);

// Letters, digits, '-', '_' and '.', 1 to 64 characters, not starting with
// a dot, no "..", and no DOS device name (CON, NUL, COM1 ...).
bool is_safe_report_name(const std::string& name);

}  // namespace kcreport
