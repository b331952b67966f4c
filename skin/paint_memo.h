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
    // Keeps the last `pictures` pictures (at least one): a control that
    // goes back and forth between looks (hot and cold, pressed and not)
    // finds each of them again.
    explicit PaintMemo(std::size_t pictures = 1) : capacity_(pictures ? pictures : 1) {}

    // `image` is a 32-bit memory image (new_memory_dc) holding the freshly
    // composed background. True when that background and `inputs` are those
    // of a kept picture: it has been copied into `image` and there is
    // nothing to draw. Otherwise the background is noted, and the caller
    // draws and then calls keep().
    bool replay(const win::BitmapDC& image, PaintInputs inputs);
    // Remembers the picture drawn over the background replay() noted; the
    // picture used longest ago goes when there are more than the memo keeps.
    void keep(const win::BitmapDC& image);
    // The next paint draws again.
    void forget();
    std::size_t kept() const { return kept_.size(); }

private:
    struct Picture {
        PaintInputs inputs;
        int width = 0, height = 0;
        std::vector<std::uint32_t> background, pixels;
    };
    std::size_t capacity_;
    std::vector<Picture> kept_;  // the most recently used first
    Picture noted_;              // background and inputs waiting for their picture
    bool has_noted_ = false;
};

}  // namespace skin
