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

// LZW data of `count` pixels of colour index `index` at minimum code size
// 2. A clear code after every second pixel keeps every code 3 bits wide,
// which every decoder reads alike.
ByteBuffer lzw_solid(int count, int index) {
    std::vector<int> codes = {4};
    for (int i = 0; i < count; ++i) {
        if (i > 0 && i % 2 == 0) codes.push_back(4);
        codes.push_back(index);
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

}  // namespace

ByteBuffer solid_gif(int width, int height, const std::array<COLORREF, 2>& colours,
                     const std::array<int, 2>& delays) {
    ByteBuffer out;
    for (char c : std::string("GIF89a")) out.push_back(static_cast<unsigned char>(c));
    put16(out, width);
    put16(out, height);
    out.push_back(0xF1);  // global table of 4 colours
    out.push_back(0);
    out.push_back(0);
    for (int i = 0; i < 4; ++i) {
        const COLORREF c = i < 2 ? colours[std::size_t(i)] : 0;
        out.push_back(GetRValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetBValue(c));
    }
    const unsigned char loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S', 'C', 'A', 'P', 'E',
                                  '2',  '.',  '0',  0x03, 0x01, 0x00, 0x00, 0x00};
    out.insert(out.end(), loop, loop + sizeof loop);
    for (std::size_t frame = 0; frame < 2; ++frame) {
        const unsigned char control[] = {0x21, 0xF9, 0x04, 0x04};  // disposal: leave in place
        out.insert(out.end(), control, control + sizeof control);
        put16(out, delays[frame]);
        out.push_back(0);
        out.push_back(0);
        out.push_back(0x2C);
        put16(out, 0);
        put16(out, 0);
        put16(out, width);
        put16(out, height);
        out.push_back(0);
        out.push_back(2);  // minimum code size
        const ByteBuffer data = lzw_solid(width * height, int(frame));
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

ByteBuffer solid_png(int width, int height, unsigned argb, bool left_transparent) {
    gfx::Bitmap picture;
    if (!picture.create_blank(width, height)) return ByteBuffer();
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) picture.set_pixel(x, y, left_transparent && x < width / 2 ? 0 : argb);
    return picture.save_bytes(gfx::kPngFormat);
}

}  // namespace canvas_test
