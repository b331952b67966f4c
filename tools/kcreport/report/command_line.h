// The tool's command line. hwcheck's batch line
//   kcreport /r kcp /ini /SILENT /HW /NOICONS cpu.rpf
// must keep working exactly as it always has; the rest is for people who
// run the tool themselves. The line is the UTF-16 the system holds
// (GetCommandLineW), so a path keeps every character whatever the ANSI code
// page.
#pragma once

#include <optional>
#include <string>

#include "base/types.h"
#include "tools/kcreport/report/message.h"

namespace kcreport {

enum class Action { Report, Help };

struct Options {
    Action action = Action::Report;
    std::string report_name = "report";  // checked: safe as a file name in Reports, so ASCII
    bool write_ini = true;               // Reports\<report_name>.ini
    bool json = false;
    std::wstring json_path;  // as given; empty: standard output
    bool serials = false;
    bool windows11 = false;  // the Windows 11 check as a table on standard output
};

// Switches start with '/' or '-' ("--help" too) and are matched without
// regard to case. Nothing for a bad command line, with `error` (when given)
// set to one line naming what is wrong. /? anywhere asks for the help.
// Without /json and /win11 the INI report is written; with either, only
// when /r or /ini asks for it as well. /win11 takes standard output, so
// JSON then needs a file.
std::optional<Options> parse_command_line(const std::wstring& arguments, Message* error = nullptr);

// What follows the program's name in a whole command line as
// GetCommandLine gives it (the name may be quoted).
std::wstring arguments_of(const std::wstring& command_line);

// Letters, digits, '-', '_' and '.', 1 to 64 characters, not starting with
// a dot, no "..", and no DOS device name (CON, NUL, COM1 ...).
bool is_safe_report_name(const std::string& name);

// The help text, CRLF lines in code page 936.
Text usage_text();

// A path for a message: in quotes as given, followed by the full path it
// names when that reads differently (relative, "..", '/').
Message quoted_path(const std::wstring& given, const std::wstring& full);

// One line for a report that could not be written: what (quoted_path, or
// our own words for a stream) and why, from the system's error code, in our
// words for the common codes, else in the system's own (`system_message`,
// FormatMessage's text for the code).
Message write_failure_message(const Message& what, unsigned long error_code, const std::wstring& system_message);

// One line naming the parts of a partial report.
Text partial_report_message(const Text& failed_parts);

}  // namespace kcreport
