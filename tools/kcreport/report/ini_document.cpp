/*
 * Keeps an INI report as ordered sections of key and value pairs and renders it as text. Values
 * are cleaned on the way in, so get returns just what render prints. An empty value is never
 * stored, which is why has can take an empty answer from get to mean an absent key.
 */
#include "tools/kcreport/report/ini_document.h"

#include "tools/kcreport/parsers/gbk_text.h"

namespace kcreport {

void IniDocument::set(const Text& section, const Text& key, const Text& value) {
    Text clean = gbk::clean_value(value, kMaxValueBytes);
    Section* target = nullptr;
    for (Section& s : sections_) {
        if (s.name == section) target = &s;
    }
    if (!target) {
        sections_.push_back(Section{section, {}});
        // Taken after push_back, which may move the sections.
        target = &sections_.back();
    }
    for (auto it = target->entries.begin(); it != target->entries.end(); ++it) {
        if (it->first == key) {
            // Emptying a key removes it; its section keeps its place, and render skips it while it
            // has no entries.
            if (clean.empty()) {
                target->entries.erase(it);
            } else {
                it->second = clean;
            }
            return;
        }
    }
    if (!clean.empty()) target->entries.emplace_back(key, clean);
}

Text IniDocument::get(const Text& section, const Text& key) const {
    for (const Section& s : sections_) {
        if (s.name != section) continue;
        for (const auto& entry : s.entries) {
            if (entry.first == key) return entry.second;
        }
    }
    return {};
}

bool IniDocument::has(const Text& section, const Text& key) const { return !get(section, key).empty(); }

Text IniDocument::render() const {
    Text out;
    for (const Section& s : sections_) {
        if (s.entries.empty()) continue;
        if (!out.empty()) out += "\r\n";
        out += "[" + s.name + "]\r\n";
        for (const auto& entry : s.entries) out += entry.first + "=" + entry.second + "\r\n";
    }
    return out;
}

}  // namespace kcreport
