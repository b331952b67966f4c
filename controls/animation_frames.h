// What the canvas panel keeps of an animated picture so that a step of the
// animation costs no decoding: every frame decoded once, when the picture is
// added, and every frame as it came out drawn over the panel's picture,
// kept until what lies under it changes. A step is then one copy.
#pragma once

#include "base/types.h"
#include "base/win_handles.h"
#include "gfx/image.h"

#include <windows.h>

#include <vector>

namespace controls {

// The frames of a picture along its time dimension.
class DecodedFrames {
public:
    // Decodes the picture and each of its frames; false when the picture
    // itself does not decode (no frames then). A frame that cannot be
    // selected stays empty.
    bool decode(const ByteBuffer& data);

    int width() const { return width_; }
    int height() const { return height_; }
    // Frames along the time dimension, as the picture counts them (0 for a
    // still picture).
    int frame_count() const { return frame_count_; }
    // Pictures kept: one per frame, one for a still picture.
    int picture_count() const { return int(frames_.size()); }
    // The picture's frame delays (hundredths of a second); false when it
    // carries none.
    bool delays(std::vector<int>& out) const;
    // Frame `index` (0-based); nullptr when it could not be decoded.
    const gfx::Bitmap* frame(int index) const;

private:
    int width_ = 0, height_ = 0, frame_count_ = 0;
    std::vector<int> delays_;
    bool has_delays_ = false;
    std::vector<gfx::Bitmap> frames_;
};

// Frames as drawn into a w x h area of a picture: a strip of copies, one
// slot per frame. A copy stays right while neither the area's background
// nor the rectangles kept out of the drawing change; the owner says when
// the background changed (forget), fit() notices the rest.
class DrawnFrames {
public:
    // Readies slots for `count` frames of w x h drawn with `left_out` kept
    // out; forgets every copy when one of them differs from the last call.
    // Pictures too big to keep a copy of every frame get no slots.
    void fit(int count, int w, int h, const std::vector<RECT>& left_out);
    // Copies frame `index` to (x, y) of `target`; false when there is no
    // copy of it.
    bool copy_to(int index, HDC target, int x, int y) const;
    // Keeps the w x h area at (x, y) of `source` as frame `index`.
    void keep(int index, HDC source, int x, int y);
    void forget();

private:
    win::BitmapDC strip_;  // frame i at (0, i * h)
    std::vector<bool> kept_;
    int w_ = 0, h_ = 0;
    std::vector<RECT> left_out_;
};

}  // namespace controls
