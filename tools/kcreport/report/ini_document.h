// An INI report built in memory: sections in the order first used, keys in
// the order added, each line ended by CRLF.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "base/types.h"

namespace kcreport {

class IniDocument {
public:
    // Longest value written; longer values are cut on a character boundary.
    static constexpr std::size_t kMaxValueBytes = 255;

    // Adds or replaces a key. The value is cleaned to one line of code page
    // 936 text; a value that is empty after cleaning is not written.
    void set(const Text& section, const Text& key, const Text& value);
    // The value as it will be written; empty when the key is absent.
    Text get(const Text& section, const Text& key) const;
    bool has(const Text& section, const Text& key) const;

    Text render() const;

private:
    struct Section {
        Text name;
        std::vector<std::pair<Text, Text>> entries;
    };
    std::vector<Section> sections_;
};

}  // namespace kcreport
