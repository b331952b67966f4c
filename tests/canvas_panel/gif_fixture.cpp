#include "tests/canvas_panel/gif_fixture.h"

#include "gfx/image.h"

#include <algorithm>
#include <string>
#include <vector>

namespace canvas_test {

namespace {

void put16(ByteBuffer& out, int value) {
    out.push_back(static_cast<unsigned char>(value & 0xFF));
    out.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

// LZW data of the given colour indices (0..3) at minimum code size 2. A
// clear code after every second pixel keeps every code 3 bits wide, which
// every decoder reads alike.
ByteBuffer lzw(const std::vector<int>& indices) {
    std::vector<int> codes = {4};
    for (std::size_t i = 0; i < indices.size(); ++i) {
        if (i > 0 && i % 2 == 0) codes.push_back(4);
        codes.push_back(indices[i]);
    }
    codes.push_back(5);
    ByteBuffer bytes;
    unsigned bits = 0;
    int filled = 0;
    for (int code : codes) {
        bits |= static_cast<unsigned>(code) << filled;
        filled += 3;
        while (filled >= 8) {
            bytes.push_back(static_cast<unsigned char>(bits & 0xFF));
            bits >>= 8;
            filled -= 8;
        }
    }
    if (filled > 0) bytes.push_back(static_cast<unsigned char>(bits & 0xFF));
    return bytes;
}

// A looping GIF of width x height frames with a global table of up to 4
// colours; frame i has delays[i] and the colour indices pixels(i); with
// `transparent` index 3 is see-through.
template <class Pixels>
ByteBuffer gif(int width, int height, const std::vector<COLORREF>& colours, const std::vector<int>& delays,
               bool transparent, Pixels pixels) {
    ByteBuffer out;
    for (char c : std::string("GIF89a")) out.push_back(static_cast<unsigned char>(c));
    put16(out, width);
    put16(out, height);
    out.push_back(0xF1);  // global table of 4 colours
    out.push_back(0);
    out.push_back(0);
    for (std::size_t i = 0; i < 4; ++i) {
        const COLORREF c = i < colours.size() ? colours[i] : 0;
        out.push_back(GetRValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetBValue(c));
    }
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                  '2',  '.',  '0',  0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), loop, loop + sizeof loop);
    for (std::size_t frame = 0; frame < delays.size(); ++frame) {
        // Disposal: leave in place; or, see-through, back to the background.
        const unsigned char control[] = {0x21, 0xF9, 0x04, static_cast<unsigned char>(transparent ? 0x09 : 0x04)};
        out.insert(out.end(), control, control + sizeof control);
        put16(out, delays[frame]);
        out.push_back(transparent ? 3 : 0);
        out.push_back(0);
        out.push_back(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.push_back(0);
        out.push_back(2);  // minimum code size
        const ByteBuffer data = lzw(pixels(int(frame)));
        for (std::size_t at = 0; at < data.size(); at += 255) {
            const std::size_t n = std::min<std::size_t>(255, data.size() - at);
            out.push_back(static_cast<unsigned char>(n));
            out.insert(out.end(), data.begin() + std::ptrdiff_t(at), data.begin() + std::ptrdiff_t(at + n));
        }
        out.push_back(0);
    }
    out.push_back(0x3B);
    return out;
}

}  // namespace

ByteBuffer solid_gif(int width, int height, const std::array<COLORREF, 2>& colours,
                     const std::array<int, 2>& delays) {
    return gif(width, height, {colours[0], colours[1]}, {delays[0], delays[1]}, false,
               [&](int frame) { return std::vector<int>(std::size_t(width * height), frame); });
}

ByteBuffer see_through_gif(int width, int height, const std::vector<COLORREF>& colours,
                           const std::vector<int>& delays) {
    return gif(width, height, colours, delays, true, [&](int frame) {
        std::vector<int> indices(std::size_t(width * height), 3);
        // Frame i: a block of colour i that moves one column to the right each frame.
        for (int y = 0; y < height / 2; ++y)
            for (int x = 0; x < width / 2; ++x) indices[std::size_t(y * width + (x + frame) % width)] = frame % 3;
        return indices;
    });
}

ByteBuffer solid_png(int width, int height, unsigned argb, bool left_transparent) {
    gfx::Bitmap picture;
    if (!picture.create_blank(width, height)) return ByteBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.set_pixel(x, y, left_transparent && x < width / 2 ? 0 : argb);
    return picture.save_bytes(gfx::kPngFormat);
}

}  // namespace canvas_test
