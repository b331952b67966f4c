// The INI report as the program reads it: the file's own bytes, code page
// 936, looked up by the private-profile rules (sections and keys compared
// without case, the first section of a name and its first key of a name
// count, blanks around names and values dropped, a value's enclosing quotes
// too). Read this way, not through the system's private-profile functions,
// because those read the file in the system's ANSI code page: where that is
// not 936, a key name can swallow the byte after it.
#pragma once

#include "base/types.h"

#include <string_view>
#include <vector>

namespace detection {

// The longest value the summary takes, in bytes (a 10240-byte buffer with
// its terminator).
constexpr std::size_t kLongestReportValue = 10239;

class ReportIni {
public:
    ReportIni() = default;
    explicit ReportIni(std::string_view bytes);

    // The key's value, cut to kLongestReportValue bytes on a character
    // boundary; empty when the section or the key is missing.
    Text value(const Text& section, const Text& key) const;

private:
    struct Entry {
        std::string_view name;
        std::string_view value;
    };
    struct Section {
        std::string_view name;
        std::vector<Entry> entries;
    };
    Text bytes_;
    std::vector<Section> sections_;  // views into bytes_
};

}  // namespace detection
