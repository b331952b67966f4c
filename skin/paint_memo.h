// A control's last finished picture and what it was drawn from.
//
// Skinned controls repaint far more often than they change: a window
// uncovered, a parent's repaint, the system's scroll bar drawn over an
// overlay. Drawing with GDI+ costs ten to twenty times what composing the
// background does, so a paint whose background pixels and other inputs are
// those of the last paint copies the picture it made then: the very pixels
// drawing again would give.
#pragma once

#include "base/types.h"
#include "base/win_handles.h"

#include <windows.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace skin {

// Everything besides the background a picture shows, packed into bytes.
class PaintInputs {
public:
    template <class T>
    PaintInputs& add(const T& value) {
        static_assert(std::is_trivially_copyable<T>::value, "add plain values or texts");
        bytes_.append(reinterpret_cast<const char*>(&value), sizeof value);
        return *this;
    }
    PaintInputs& add(const Text& text) {
        add(text.size());
        bytes_.append(text);
        return *this;
    }
    // A picture or shape the drawing uses: told apart by address, and kept
    // alive by the memo so no other object takes that address meanwhile.
    PaintInputs& add_object(std::shared_ptr<const void> object) {
        add(object.get());
        objects_.push_back(std::move(object));
        return *this;
    }

private:
    friend class PaintMemo;
    std::string bytes_;
    std::vector<std::shared_ptr<const void>> objects_;
};

class PaintMemo {
public:
    // `image` is a 32-bit memory image (new_memory_dc) holding the freshly
    // composed background. True when that background and `inputs` are the
    // last paint's: its picture has been copied into `image` and there is
    // nothing to draw. Otherwise the background is noted, and the caller
    // draws and then calls keep().
    bool replay(const win::BitmapDC& image, PaintInputs inputs);
    // Remembers the picture drawn over the background replay() noted.
    void keep(const win::BitmapDC& image);
    // The next paint draws again.
    void forget();

private:
    PaintInputs inputs_;
    int width_ = 0, height_ = 0;
    std::vector<std::uint32_t> background_, picture_;
    bool noted_ = false;  // background_ and inputs_ wait for their picture
    bool valid_ = false;  // picture_ belongs to background_ and inputs_
};

}  // namespace skin
