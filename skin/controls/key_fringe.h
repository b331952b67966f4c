// Text drawn antialiased on a colour key leaves, at its edges, pixels that
// mix the text's colour with the key's. Keyed out as they are they show the
// key's colour around the letters; these find such a pixel's coverage so it
// can be put over the real background instead. Colours are 0x00RRGGBB.
// Plain C++: no Windows headers.
#pragma once

#include <cstdint>
#include <cstdlib>
#include <initializer_list>

namespace skin {

// The text's coverage (1-254 of 255) of a pixel that mixes `text` and `key`,
// or 0 when the pixel is no such mixture (the key itself, the full text
// colour, or any other colour, within `tolerance` per channel).
inline int key_fringe_coverage(std::uint32_t pixel, std::uint32_t key, std::uint32_t text, int tolerance = 6) {
    auto channel = [](std::uint32_t colour, int shift) { return int((colour >> shift) & 0xFF); };
    // The coverage is read where key and text differ most.
    int widest = 0, spread = 0;
    for (int shift : {0, 8, 16}) {
        const int difference = std::abs(channel(key, shift) - channel(text, shift));
        if (difference > spread) spread = difference, widest = shift;
    }
    if (spread < 64) return 0;  // too alike to tell a mixture from either
    const int k = channel(key, widest), t = channel(text, widest), p = channel(pixel, widest);
    const int coverage = ((k - p) * 255 + (k - t) / 2) / (k - t);
    if (coverage <= 0 || coverage >= 255) return 0;
    for (int shift : {0, 8, 16}) {
        const int expected = (channel(text, shift) * coverage + channel(key, shift) * (255 - coverage) + 127) / 255;
        if (std::abs(channel(pixel, shift) - expected) > tolerance) return 0;
    }
    return coverage;
}

// `text` at `coverage` of 255 over `background`.
inline std::uint32_t over(std::uint32_t text, int coverage, std::uint32_t background) {
    std::uint32_t result = 0;
    for (int shift : {0, 8, 16}) {
        const int t = int((text >> shift) & 0xFF), b = int((background >> shift) & 0xFF);
        result |= std::uint32_t((t * coverage + b * (255 - coverage) + 127) / 255) << shift;
    }
    return result;
}

}  // namespace skin
