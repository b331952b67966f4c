/*
 * Cuts an image into frames wherever one test row shows the key colour, and keeps each frame as
 * encoded bytes with its size. Loading clears the old frames and then splits; adding and splitting
 * append to the same list. Frame numbers are positions in that list, so removing one shifts the
 * later numbers down.
 */
#include "controls/image_strip.h"

#include "gfx/image.h"

namespace controls {

namespace {

// The row the separators are looked for in.
constexpr int kTestRow = 2;

// The size is recorded even when cropping fails, so a frame can have a width and height but an
// empty picture.
StripFrame cut_frame(const gfx::Bitmap& strip, int x, int width, int height) {
    StripFrame frame;
    frame.width = width > 0 ? width : 0;
    frame.height = height;
    if (width <= 0 || height <= 0) return frame;
    gfx::Bitmap area;
    if (strip.clone_area_int(gfx::Rect{x, 0, width, height}, PixelFormat32bppARGB, area))
        frame.picture = area.save_bytes(gfx::kPngFormat);
    return frame;
}

}  // namespace

int ImageStrip::load_strip(const ByteBuffer& image, COLORREF key_colour) {
    frame_count_ = 0;
    frames_.clear();
    key_colour_ = key_colour;
    return split_strip(image);
}

int ImageStrip::add_image(const ByteBuffer& image) {
    gfx::Bitmap picture;
    int width = 0, height = 0;
    if (picture.load_bytes(image)) {
        width = picture.width();
        height = picture.height();
    }
    // An image that does not decode is still stored and counted, with size 0 x 0.
    frames_.push_back(StripFrame{width, height, image});
    frame_count_ = static_cast<int>(frames_.size());
    total_width_ += width;
    total_height_ += height;
    return frame_count_;
}

int ImageStrip::remove_image(int n) {
    if (n < 1 || n > static_cast<int>(frames_.size())) return 0;
    total_width_ -= frames_[n - 1].width;
    total_height_ -= frames_[n - 1].height;
    frames_.erase(frames_.begin() + (n - 1));
    frame_count_ = static_cast<int>(frames_.size());
    return 1;
}

int ImageStrip::split_strip(const ByteBuffer& image) {
    gfx::Bitmap strip;
    int width = 0, height = 0;
    // A strip that does not decode is never read: it gives one empty frame.
    if (strip.load_bytes(image)) {
        width = strip.width();
        height = strip.height();
    }
    total_width_ = width;
    total_height_ = height;

    const gfx::ARGB separator = gfx::argb_from_colorref(key_colour_);
    // An image of two rows or fewer has no test row and becomes a single frame.
    const bool row_readable = height > kTestRow;
    int start = 0, run = 0;
    // Column 0 always belongs to the first frame. In a strip 12 wide with separators at 4 and 9,
    // the frames start at 0, 5 and 10 with widths 4, 4 and 2.
    for (int i = 1; i < width && row_readable; ++i) {
        ++run;
        if (strip.get_pixel(i, kTestRow) != separator) continue;
        // The run of a later frame began on the separator before it.
        if (start > 0) --run;
        frames_.push_back(cut_frame(strip, start, run, height));
        start = i + 1;
        run = 0;
    }
    // The rest after the last separator; a separator in the final column leaves a frame of width
    // 0.
    frames_.push_back(cut_frame(strip, start, width - start, height));
    frame_count_ = static_cast<int>(frames_.size());
    return frame_count_;
}

const StripFrame* ImageStrip::frame(int n) const {
    if (n < 1 || n > frame_count_ || n > static_cast<int>(frames_.size())) return nullptr;
    return &frames_[n - 1];
}

ByteBuffer ImageStrip::frame_image(int n) const {
    const StripFrame* f = frame(n);
    return f ? f->picture : ByteBuffer();
}

int ImageStrip::frame_width(int n) const {
    const StripFrame* f = frame(n);
    return f ? f->width : 0;
}

int ImageStrip::frame_height(int n) const {
    const StripFrame* f = frame(n);
    return f ? f->height : 0;
}

}  // namespace controls
