/*
 * Finds the "CC_" marker in a device id and turns the four hex digits after it into base and sub
 * class; the list overload returns the first id that yields a code.
 */
#include "tools/kcreport/parsers/pci_id.h"

#include <cctype>

namespace kcreport::pci {
namespace {

int hex_digit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<ClassCode> class_code_of(const std::string& id) {
    std::string upper;
    for (char c : id) upper.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(c))));
    std::size_t at = upper.find("CC_");
    // The marker must start an id part: "PCI\...&CC_0600", not inside a name.
    while (at != std::string::npos && at != 0 && upper[at - 1] != '&' && upper[at - 1] != '\\') {
        at = upper.find("CC_", at + 1);
    }
    // Seven characters are the marker and four digits. Further digits are not read: "CC_060000"
    // gives base 0x06 and sub 0x00.
    if (at == std::string::npos || at + 7 > upper.size()) return std::nullopt;
    int digits[4];
    for (int i = 0; i < 4; ++i) {
        digits[i] = hex_digit(upper[at + 3 + i]);
        // One bad digit ends the search in this id; a later marker is not tried.
        if (digits[i] < 0) return std::nullopt;
    }
    return ClassCode{static_cast<std::uint8_t>(digits[0] * 16 + digits[1]),
                     static_cast<std::uint8_t>(digits[2] * 16 + digits[3])};
}

std::optional<ClassCode> class_code_of(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        if (auto code = class_code_of(id)) return code;
    }
    return std::nullopt;
}

}  // namespace kcreport::pci
