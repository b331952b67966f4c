#include "tools/kcreport/report/command_line.h"

#include <cctype>
#include <vector>

namespace kcreport {
namespace {

constexpr std::size_t kMaxNameLength = 64;
constexpr char kDefaultReportName[] = "report";

std::vector<std::string> split_arguments(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false;
    bool in_word = false;
    for (char c : line) {
        if (c == '"') {
            quoted = !quoted;
            in_word = true;
        } else if (!quoted && (c == ' ' || c == '\t')) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

bool is_safe_report_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
        if (!allowed) return false;
    }
    if (name.back() == '.') return false;
    // Windows opens a device for these names whatever the extension.
    std::string stem = upper(name.substr(0, name.find('.')));
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    for (const char* device : kDevices) {
        if (stem == device) return false;
    }
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
        stem[3] >= '0' && stem[3] <= '9') {
        return false;
    }
    return true;
}

std::optional<Options> parse_command_line(const std::string& arguments) {
    Options options;
    options.report_name = kDefaultReportName;
    std::vector<std::string> words = split_arguments(arguments);
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::string& word = words[i];
        bool is_switch = !word.empty() && (word[0] == '/' || word[0] == '-');
        if (!is_switch || upper(word.substr(1)) != "R") continue;
        if (i + 1 >= words.size()) return std::nullopt;
        options.report_name = words[++i];
    }
    if (!is_safe_report_name(options.report_name)) return std::nullopt;
    return options;
}

}  // namespace kcreport
