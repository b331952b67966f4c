// A row of small pictures drawn side by side in one image and separated by
// one-pixel columns of a key colour, cut into separate PNG frames and handed
// out by number (1-based).
#pragma once

#include <vector>

#include <windows.h>

#include "base/types.h"

namespace controls {

struct StripFrame {
    int width = 0;
    int height = 0;
    ByteBuffer picture;  // PNG; empty for a frame without pixels
};

class ImageStrip {
public:
    static constexpr COLORREF kDefaultKeyColour = 0xFF00FF;

    // Forgets every frame, takes the key colour (magenta unless given) and
    // cuts the strip; returns the frame count.
    int load_strip(const ByteBuffer& image, COLORREF key_colour = kDefaultKeyColour);
    // Appends an unchanged copy of a picture as one frame; the totals grow
    // by its width and height. Returns the frame count.
    int add_image(const ByteBuffer& image);
    // 1 when frame n existed and was removed, else 0.
    int remove_image(int n);
    // Cuts a strip at the key colour columns (tested in row 2) and appends
    // its frames; the totals become the strip's size. Returns the frame count.
    int split_strip(const ByteBuffer& image);
    // Copy of frame n's picture; empty outside 1..frame_count.
    ByteBuffer frame_image(int n) const;
    int frame_count() const { return frame_count_; }
    int total_width() const { return total_width_; }
    int total_height() const { return total_height_; }
    int frame_width(int n) const;
    int frame_height(int n) const;
    COLORREF key_colour() const { return key_colour_; }

private:
    const StripFrame* frame(int n) const;

    int total_width_ = 0;
    int total_height_ = 0;
    int frame_count_ = 0;
    std::vector<StripFrame> frames_;
    COLORREF key_colour_ = 0;
};

}  // namespace controls
