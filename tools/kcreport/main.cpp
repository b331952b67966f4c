// kcreport: the machine's hardware as an INI report (what hwcheck reads,
// Reports\<name>.ini) and as JSON, and whether it meets Windows 11's
// hardware requirements. A console program that never opens a
// window; "kcreport /?" tells the options and exit codes.
#include <windows.h>

#include "tools/kcreport/collect/console.h"
#include "tools/kcreport/collect/inventory_reader.h"
#include "tools/kcreport/collect/machine_facts.h"
#include "tools/kcreport/collect/report_file.h"
#include "tools/kcreport/collect/system_dlls.h"
#include "tools/kcreport/collect/wide_text.h"
#include "tools/kcreport/report/command_line.h"
#include "tools/kcreport/report/ini_report.h"
#include "tools/kcreport/report/json_report.h"
#include "tools/kcreport/report/windows11.h"

namespace {

constexpr int kExitWritten = 0;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitNotWritten = 3;
constexpr unsigned kUtf8 = 65001;  // CP_UTF8

void tell(const kcreport::Message& line) { kcreport::write_line(kcreport::Stream::Err, line); }

void tell_write_failure(const kcreport::Message& what, unsigned long error) {
    tell(kcreport::write_failure_message(what, error, kcreport::system_error_text(error)));
}

// False, with the reason told, when standard output takes no bytes.
bool write_out(const std::string& bytes, unsigned code_page) {
    if (kcreport::write_stream(kcreport::Stream::Out, bytes, code_page)) return true;
    unsigned long error = ::GetLastError();
    tell_write_failure(kcreport::Message("\"标准输出\""), error);
    return false;
}

}  // namespace

int main() {
    // The work folder may hold DLLs planted by other users.
    kcreport::sys::restrict_dll_search();
    // No "insert a disk" boxes from empty card readers while disks are probed.
    ::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX);

    const wchar_t* command_line = ::GetCommandLineW();
    kcreport::Message error;
    auto options = kcreport::parse_command_line(kcreport::arguments_of(command_line ? command_line : L""), &error);
    if (!options) {
        tell(error);
        return kExitBadCommandLine;
    }
    if (options->action == kcreport::Action::Help) {
        kcreport::write_stream(kcreport::Stream::Out, kcreport::usage_text(), kcreport::kReportCodePage);
        return kExitWritten;
    }

    kcreport::Inventory inventory = kcreport::read_inventory();
    if (options->json || options->windows11) {
        inventory.windows11 = kcreport::read_windows11_facts(inventory);
    } else {
        // For the INI report's Windows 11 section only: should the reading
        // fail, the report goes out without it rather than not at all.
        try {
            inventory.windows11 = kcreport::read_windows11_facts(inventory);
        } catch (...) {
        }
    }
    int exit_code = kExitWritten;
    if (options->write_ini) {
        std::wstring path;
        unsigned long result = kcreport::write_report(options->report_name, kcreport::ini_report(inventory).render(), &path);
        if (result != 0) {
            tell_write_failure(kcreport::quoted_path(path, path), result);
            exit_code = kExitNotWritten;
        }
    }
    if (options->json) {
        kcreport::JsonOptions json_options;
        json_options.serials = options->serials;
        std::string json = kcreport::render_json(inventory, json_options, kcreport::decode_report_char);
        if (options->json_path.empty()) {
            if (!write_out(json, kUtf8)) exit_code = kExitNotWritten;
        } else {
            unsigned long result = kcreport::write_file_atomically(options->json_path, json);
            if (result != 0) {
                const std::wstring& given = options->json_path;
                tell_write_failure(kcreport::quoted_path(given, kcreport::full_path(given)), result);
                exit_code = kExitNotWritten;
            }
        }
    }
    if (options->windows11) {
        if (!write_out(kcreport::windows11_table(*inventory.windows11), kcreport::kReportCodePage)) {
            exit_code = kExitNotWritten;
        }
        // Something not written says more than the check.
        if (exit_code == kExitWritten) {
            exit_code = kcreport::windows11_exit_code(kcreport::windows11_verdict(*inventory.windows11));
        }
    }
    if (!inventory.failed_parts.empty()) {
        tell(kcreport::Message(kcreport::partial_report_message(kcreport::failed_parts_text(inventory))));
    }
    return exit_code;
}
