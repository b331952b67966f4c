/*
 * Spares a redraw by comparing pixels. replay() looks for a kept picture with equal inputs and
 * background; on a miss it notes both, and keep() completes that note with the pixels drawn since
 * and puts it first. A keep() with no note pending, or for another image size, empties the memo.
 */
#include "skin/paint_memo.h"

#include "skin/engine.h"

#include <algorithm>

namespace skin {

namespace {

// The pixels of a 32-bit DIB section, flushed of GDI's pending drawing;
// null for anything else.
std::uint32_t* pixels_of(const win::BitmapDC& image, std::size_t& count) {
    DIBSECTION section = {};
    // GetObject returns this full size only for a DIB section.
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
    const int width = image.width(), height = image.height();
    const auto same = [&](const Picture& picture) {
        // Equal pixel counts are not enough: 20 x 30 and 30 x 20 both have 600.
        return picture.width == width && picture.height == height && picture.inputs.bytes_ == inputs.bytes_ &&
               picture.background.size() == count &&
               std::equal(picture.background.begin(), picture.background.end(), pixels);
    };
    const auto found = std::find_if(kept_.begin(), kept_.end(), same);
    if (found != kept_.end()) {
        std::copy(found->pixels.begin(), found->pixels.end(), pixels);
        // Moves the match to the front and keeps the order of the rest: A B C with C found becomes
        // C A B.
        std::rotate(kept_.begin(), found, found + 1);
        has_noted_ = false;
        ++engine().counts.pictures_reused;
        return true;
    }
    noted_.inputs = std::move(inputs);
    noted_.width = width;
    noted_.height = height;
    // Copied now, since the caller draws over these same pixels.
    noted_.background.assign(pixels, pixels + count);
    noted_.pixels.clear();
    has_noted_ = true;
    return false;
}

void PaintMemo::keep(const win::BitmapDC& image) {
    std::size_t count = 0;
    std::uint32_t* pixels = pixels_of(image, count);
    if (!has_noted_ || !pixels || count != noted_.background.size() || noted_.width != image.width() ||
        noted_.height != image.height()) {
        forget();
        return;
    }
    noted_.pixels.assign(pixels, pixels + count);
    has_noted_ = false;
    // capacity_ is at least 1, so a full list has a last picture to drop.
    if (kept_.size() >= capacity_) kept_.pop_back();
    kept_.insert(kept_.begin(), std::move(noted_));
    noted_ = Picture();
}

void PaintMemo::forget() {
    kept_.clear();
    kept_.shrink_to_fit();
    noted_ = Picture();
    has_noted_ = false;
}

}  // namespace skin
