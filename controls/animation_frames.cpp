#include "controls/animation_frames.h"

#include "skin/paint.h"

#include <algorithm>

namespace controls {

namespace {

// Copies of every frame are kept up to this many bytes per picture (a
// 71 x 59 GIF of 12 frames needs 200 KB); bigger ones are drawn each time.
const long long kLargestStrip = 16ll * 1024 * 1024;

bool same_rects(const std::vector<RECT>& a, const std::vector<RECT>& b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (!::EqualRect(&a[i], &b[i])) return false;
    return true;
}

}  // namespace

bool DecodedFrames::decode(const ByteBuffer& data) {
    *this = DecodedFrames();
    gfx::Bitmap picture;
    if (data.empty() || !picture.load_bytes(data)) return false;
    width_ = picture.width();
    height_ = picture.height();
    frame_count_ = picture.frame_count(gfx::kTimeDimension);
    has_delays_ = picture.frame_delays(delays_);
    // A still picture counts no frames along time but is one frame to draw.
    const int frames = frame_count_ > 0 ? frame_count_ : 1;
    frames_.resize(std::size_t(frames));
    for (int i = 0; i < frames; ++i) {
        if (frame_count_ > 0 && !picture.select_frame(gfx::kTimeDimension, i)) continue;
        // Premultiplied: the form GDI+ draws fastest, and the same pixels for
        // a GIF, whose pixels are either opaque or fully transparent.
        picture.clone_area_int(gfx::Rect{0, 0, width_, height_}, PixelFormat32bppPARGB, frames_[std::size_t(i)]);
    }
    return true;
}

bool DecodedFrames::delays(std::vector<int>& out) const {
    if (!has_delays_) return false;
    out = delays_;
    return true;
}

const gfx::Bitmap* DecodedFrames::frame(int index) const {
    if (index < 0 || std::size_t(index) >= frames_.size() || !frames_[std::size_t(index)].image()) return nullptr;
    return &frames_[std::size_t(index)];
}

void DrawnFrames::fit(int count, int w, int h, const std::vector<RECT>& left_out) {
    if (count == int(kept_.size()) && w == w_ && h == h_ && same_rects(left_out, left_out_)) return;
    forget();
    strip_ = win::BitmapDC();
    kept_.assign(std::size_t(std::max(count, 0)), false);
    w_ = w;
    h_ = h;
    left_out_ = left_out;
    if (count <= 0 || w <= 0 || h <= 0 || 4ll * w * h * count > kLargestStrip) return;
    strip_ = skin::new_memory_dc(w, h * count);
}

bool DrawnFrames::copy_to(int index, HDC target, int x, int y) const {
    if (!strip_ || index < 0 || std::size_t(index) >= kept_.size() || !kept_[std::size_t(index)]) return false;
    return ::BitBlt(target, x, y, w_, h_, strip_.get(), 0, index * h_, SRCCOPY) != FALSE;
}

void DrawnFrames::keep(int index, HDC source, int x, int y) {
    if (!strip_ || index < 0 || std::size_t(index) >= kept_.size()) return;
    kept_[std::size_t(index)] = ::BitBlt(strip_.get(), 0, index * h_, w_, h_, source, x, y, SRCCOPY) != FALSE;
}

void DrawnFrames::forget() { kept_.assign(kept_.size(), false); }

}  // namespace controls
