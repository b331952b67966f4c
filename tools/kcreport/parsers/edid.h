// EDID base block reader: monitor name, maker id and screen diagonal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace kcreport::edid {

struct Monitor {
    std::string maker_id;      // three-letter PNP id, e.g. "DEL"
    std::uint16_t product = 0;  // maker's product code
    std::string name;          // display product name descriptor; may be empty
    unsigned width_mm = 0;     // visible image size, 0 when not told
    unsigned height_mm = 0;
    // Diagonal in tenths of an inch, 0 when the size is not told.
    unsigned diagonal_tenths_inch() const;
    // Name for a report: the product name, else maker id and product code.
    std::string model() const;
};

// Reads the 128-byte base block at the start of `data`. Nothing for fewer
// bytes, a wrong header or a bad checksum.
std::optional<Monitor> parse(const std::uint8_t* data, std::size_t size);

}  // namespace kcreport::edid
