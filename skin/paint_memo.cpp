#include "skin/paint_memo.h"

#include "skin/engine.h"

#include <algorithm>

namespace skin {

namespace {

// The pixels of a 32-bit DIB section, flushed of GDI's pending drawing;
// null for anything else.
std::uint32_t* pixels_of(const win::BitmapDC& image, std::size_t& count) {
    DIBSECTION section = {};
    if (!image || ::GetObjectA(image.bitmap(), sizeof section, &section) != int(sizeof section) ||
        !section.dsBm.bmBits || section.dsBm.bmBitsPixel != 32)
        return nullptr;
    ::GdiFlush();
    count = std::size_t(section.dsBm.bmWidth) * std::size_t(std::abs(section.dsBm.bmHeight));
    return static_cast<std::uint32_t*>(section.dsBm.bmBits);
}

}  // namespace

bool PaintMemo::replay(const win::BitmapDC& image, PaintInputs inputs) {
    std::size_t count = 0;
    std::uint32_t* pixels = pixels_of(image, count);
    if (!pixels) {
        forget();
        return false;
    }
    const bool same = valid_ && width_ == image.width() && height_ == image.height() &&
                      inputs.bytes_ == inputs_.bytes_ && background_.size() == count &&
                      std::equal(background_.begin(), background_.end(), pixels);
    if (same) {
        std::copy(picture_.begin(), picture_.end(), pixels);
        ++engine().counts.pictures_reused;
        return true;
    }
    valid_ = false;
    inputs_ = std::move(inputs);
    width_ = image.width();
    height_ = image.height();
    background_.assign(pixels, pixels + count);
    noted_ = true;
    return false;
}

void PaintMemo::keep(const win::BitmapDC& image) {
    std::size_t count = 0;
    std::uint32_t* pixels = pixels_of(image, count);
    if (!noted_ || !pixels || count != background_.size() || width_ != image.width() || height_ != image.height()) {
        forget();
        return;
    }
    picture_.assign(pixels, pixels + count);
    noted_ = false;
    valid_ = true;
}

void PaintMemo::forget() {
    inputs_ = PaintInputs();
    background_.clear();
    picture_.clear();
    background_.shrink_to_fit();
    picture_.shrink_to_fit();
    width_ = height_ = 0;
    noted_ = valid_ = false;
}

}  // namespace skin
