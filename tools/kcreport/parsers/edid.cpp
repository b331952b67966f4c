/*
 * Turns a monitor's raw EDID block into its maker, product code, size and name. parse first proves
 * that 128 bytes are there and that header and checksum hold; the fixed offsets read afterwards,
 * also by descriptor_text, depend on that length check. The Monitor methods then derive the model
 * text and the diagonal from the stored fields.
 */
#include "tools/kcreport/parsers/edid.h"

#include <cmath>
#include <cstdio>

#include "tools/kcreport/parsers/byte_reader.h"

namespace kcreport::edid {
namespace {

constexpr std::size_t kBlockSize = 128;
constexpr std::size_t kDescriptorOffsets[] = {54, 72, 90, 108};
constexpr std::size_t kDescriptorSize = 18;
constexpr std::uint8_t kProductNameTag = 0xFC;

// The caller must have checked the block's length: the last descriptor ends at byte 125, so the
// unchecked dereference always finds a value.
std::string descriptor_text(const ByteView& block, std::size_t offset) {
    std::string text;
    // Up to 13 characters, ended by a line feed and padded with blanks.
    for (std::size_t i = 5; i < kDescriptorSize; ++i) {
        std::uint8_t c = *block.u8(offset + i);
        if (c == 0x0A || c == 0) break;
        text.push_back(c >= 0x20 && c < 0x7F ? static_cast<char>(c) : ' ');
    }
    while (!text.empty() && text.back() == ' ') text.pop_back();
    std::size_t first = text.find_first_not_of(' ');
    return first == std::string::npos ? std::string() : text.substr(first);
}

}  // namespace

// 0 stands for an unknown size. 527 x 296 mm has a diagonal of about 604.4 mm, or 23.80 inches,
// which rounds to 238.
unsigned Monitor::diagonal_tenths_inch() const {
    if (width_mm == 0 || height_mm == 0) return 0;
    double inches = std::sqrt(double(width_mm) * width_mm + double(height_mm) * height_mm) / 25.4;
    return static_cast<unsigned>(inches * 10.0 + 0.5);
}

std::string Monitor::model() const {
    if (!name.empty()) return name;
    char code[8];
    std::snprintf(code, sizeof code, "%04X", product);
    return maker_id + code;
}

std::optional<Monitor> parse(const std::uint8_t* data, std::size_t size) {
    ByteView block(data, size);
    if (!block.holds(0, kBlockSize)) return std::nullopt;
    static const std::uint8_t kHeader[8] = {0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
    unsigned sum = 0;
    for (std::size_t i = 0; i < kBlockSize; ++i) {
        if (i < 8 && block.data()[i] != kHeader[i]) return std::nullopt;
        // The sum runs over all 128 bytes, checksum byte included, and must be a multiple of 256.
        sum += block.data()[i];
    }
    if (sum % 256 != 0) return std::nullopt;

    Monitor monitor;
    // The maker id is big-endian, unlike the product code below, and packs three 5-bit letters
    // with A as 1: 0x0443 holds 1, 2, 3 and gives "ABC".
    unsigned id = (block.data()[8] << 8) | block.data()[9];
    for (int shift = 10; shift >= 0; shift -= 5) {
        unsigned letter = (id >> shift) & 0x1F;
        monitor.maker_id.push_back(letter >= 1 && letter <= 26 ? static_cast<char>('A' + letter - 1) : '?');
    }
    monitor.product = *block.u16(10);

    // The first detailed timing holds the size in millimetres; the basic
    // parameters only in whole centimetres.
    if (*block.u16(54) != 0) {
        // Byte 68 holds the top four bits of both sizes, width in the high half. Bytes 0F 28 21
        // give 0x20F = 527 mm and 0x128 = 296 mm.
        unsigned w = block.data()[66] | ((block.data()[68] & 0xF0) << 4);
        unsigned h = block.data()[67] | ((block.data()[68] & 0x0F) << 8);
        // Some monitors put the aspect ratio (16 x 9) here instead of a size.
        if (w >= 100 && h >= 100) {
            monitor.width_mm = w;
            monitor.height_mm = h;
        }
    }
    // Width and height are set together, so testing the width alone shows whether the timing gave
    // a size.
    if (monitor.width_mm == 0 && block.data()[21] != 0 && block.data()[22] != 0) {
        monitor.width_mm = block.data()[21] * 10u;
        monitor.height_mm = block.data()[22] * 10u;
    }

    for (std::size_t offset : kDescriptorOffsets) {
        // A detailed timing starts with a non-zero pixel clock, so two zero bytes mark the slot as
        // a descriptor.
        bool display_descriptor = *block.u16(offset) == 0 && block.data()[offset + 2] == 0;
        if (display_descriptor && block.data()[offset + 3] == kProductNameTag) {
            monitor.name = descriptor_text(block, offset);
            break;
        }
    }
    return monitor;
}

}  // namespace kcreport::edid
