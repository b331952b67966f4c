// libFuzzer target: the command line, its error lines and the part of a
// whole command line after the program's name, on any UTF-16 (two bytes a
// unit, as GetCommandLineW gives it; unpaired surrogates included).
#include <cstddef>
#include <cstdint>
#include <string>

#include "tools/kcreport/report/command_line.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::wstring line;
    for (std::size_t i = 0; i + 1 < size; i += 2) line.push_back(static_cast<wchar_t>(data[i] | (data[i + 1] << 8)));
    std::wstring arguments = kcreport::arguments_of(line);
    // What follows the name is a tail of the line.
    if (arguments.size() > line.size() || line.compare(line.size() - arguments.size(), arguments.size(), arguments) != 0) {
        __builtin_trap();
    }
    kcreport::Message error;
    auto options = kcreport::parse_command_line(arguments, &error);
    if (options) {
        // A report name that got through is always safe to put in Reports.
        if (options->action == kcreport::Action::Report && !kcreport::is_safe_report_name(options->report_name)) {
            __builtin_trap();
        }
        return 0;
    }
    // A refusal is one line with the usage hint.
    bool hint = false;
    for (const kcreport::Message::Piece& piece : error.pieces()) {
        if (piece.given ? piece.words.find_first_of(L"\r\n") != std::wstring::npos
                        : piece.own.find_first_of("\r\n") != std::string::npos) {
            __builtin_trap();
        }
        if (!piece.given && piece.own.find("kcreport /?") != std::string::npos) hint = true;
    }
    if (!hint) __builtin_trap();
    return 0;
}
