/*
 * Keeps a layered popup around an owner window and fills it with a blurred outline, an optional
 * image or both. Creating or updating a shadow stores its settings as window properties, sets
 * whether clicks pass through, and paints. Painting composes an ARGB picture at client size,
 * copies it premultiplied into a DIB section and hands that to UpdateLayeredWindow. The window
 * procedure reaches the object through GWLP_USERDATA, so the class must be registered before a
 * shadow is created, and that link is cut before the object goes away.
 */
#include "skin/shadow.h"

#include "base/ui_scale.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "base/win_handles.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "gfx/region.h"
#include "skin/rounded_rect.h"
#include "skin/shadow_geometry.h"

namespace skin {

namespace {

const float kOutlinePenWidth = 10.0f;
// Serves as the arc diameter in rounded_rect_path, so the corner curve has a radius of 5 pixels.
// It is used as it stands, without ui scaling.
const int kOwnerCornerRadius = 10;  // the rounded frame of a captioned skinned window

IntRect to_int_rect(const RECT& r) { return {r.left, r.top, r.right - r.left, r.bottom - r.top}; }

// SetPropA stores a HANDLE, so plain numbers are cast into one. A stored 0 reads back as null,
// just like a property that was never set.
HANDLE prop_value(INT_PTR v) { return reinterpret_cast<HANDLE>(v); }

// A blank ARGB bitmap and a graphics on it, for one step of the blur.
bool blank_canvas(int width, int height, gfx::Bitmap& bitmap, gfx::Graphics& graphics) {
    // Clearing to 0 makes every pixel fully transparent, so what is drawn later builds up from
    // nothing.
    return bitmap.create_blank(width, height) && graphics.from_image(bitmap) && graphics.clear(0);
}

// The resampling settings that make the down- and up-scaling a soft blur.
bool set_blur_quality(gfx::Graphics& g) {
    return g.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias) &&
           g.set_compositing_quality(Gdiplus::CompositingQualityGammaCorrected) &&
           g.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic) &&
           g.set_pixel_offset_mode(Gdiplus::PixelOffsetModeNone);
}

}  // namespace

bool register_shadow_class(HINSTANCE instance, HICON icon) {
    WNDCLASSEXW existing{};
    existing.cbSize = sizeof existing;
    // When the class exists already, its first registration stands and the icon passed here is not
    // applied.
    if (::GetClassInfoExW(instance, kShadowClass, &existing)) return true;

    WNDCLASSEXW cls{};
    cls.cbSize = sizeof cls;
    cls.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    cls.lpfnWndProc = &ShadowWindow::window_proc;
    cls.hInstance = instance;
    cls.hIcon = icon;
    cls.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A class brush given as a system colour must be the colour index plus one.
    cls.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    cls.lpszClassName = kShadowClass;
    return ::RegisterClassExW(&cls) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

ShadowWindow::ShadowWindow(HWND owner, const ShadowSettings& settings, bool owner_has_caption_bar)
    : owner_(owner), settings_(settings), owner_has_caption_bar_(owner_has_caption_bar) {}

std::unique_ptr<ShadowWindow> ShadowWindow::create(HWND owner, const ShadowSettings& settings,
                                                   bool owner_has_caption_bar) {
    RECT owner_rect;
    if (!::IsWindow(owner) || !::GetWindowRect(owner, &owner_rect)) return nullptr;
    std::unique_ptr<ShadowWindow> self(new ShadowWindow(owner, settings, owner_has_caption_bar));

    // An owner of 400 x 300 at (100, 50) with size 10 gives a window of 420 x 320 at (90, 40).
    const IntRect area = shadow_rect(to_int_rect(owner_rect), settings.size);
    const DWORD style = WS_POPUP | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | (::IsWindowVisible(owner) ? WS_VISIBLE : 0);
    // The WM_SIZE of creation finds no object yet and paints nothing; the
    // first picture is painted below, once the properties are set.
    HWND window = ::CreateWindowExW(WS_EX_LAYERED | WS_EX_TRANSPARENT, kShadowClass, L"", style, area.x, area.y,
                                    area.width, area.height, owner, nullptr, ::GetModuleHandleW(nullptr), nullptr);
    // The object is dropped here with window_ still null, so its destructor has nothing to
    // destroy.
    if (!window) return nullptr;
    // Set before the user data, because window_proc ignores an object whose window_ is not the
    // window the message is for.
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self.get()));
    self->store_properties();
    self->apply_drag_style();
    // A layered window shows nothing until its first UpdateLayeredWindow call, so this makes the
    // shadow appear. A failed paint is not reported; the object is returned all the same.
    self->paint();
    return self;
}

ShadowWindow::~ShadowWindow() {
    if (!window_) return;
    // window_ is cleared before DestroyWindow. The WM_NCDESTROY that follows finds no object but
    // still removes the properties.
    HWND window = std::exchange(window_, nullptr);
    // Detach first: the messages of the destruction must not reach an object
    // that is going away.
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    ::DestroyWindow(window);
}

// Setting a property again replaces its value, so update can call this repeatedly. A property
// added here also belongs in the removal list under WM_NCDESTROY.
void ShadowWindow::store_properties() const {
    ::SetPropA(window_, kShadowOwnerProp, owner_);
    ::SetPropA(window_, kShadowSizeProp, prop_value(settings_.size));
    ::SetPropA(window_, kShadowSidesProp, prop_value(settings_.sides));
    ::SetPropA(window_, kShadowColourProp, prop_value(static_cast<INT_PTR>(settings_.colour)));
    ::SetPropA(window_, kShadowOpacityProp, prop_value(settings_.opacity));
}

void ShadowWindow::apply_drag_style() const {
    // Click-through unless a click on the shadow is to move the owner.
    const LONG_PTR ex_style = ::GetWindowLongPtrW(window_, GWL_EXSTYLE);
    const LONG_PTR wanted = settings_.drag ? (ex_style & ~static_cast<LONG_PTR>(WS_EX_TRANSPARENT))
                                           : (ex_style | WS_EX_TRANSPARENT);
    if (wanted != ex_style) ::SetWindowLongPtrW(window_, GWL_EXSTYLE, wanted);
}

void ShadowWindow::update(const ShadowSettings& settings) {
    settings_ = settings;
    settings_.size = ui::px(settings.size);  // given in logical pixels
    if (!window_) return;
    store_properties();
    apply_drag_style();
    // The rectangle follows a new size even while the shadow is hidden, so it
    // is right when it is shown again.
    RECT owner_rect;
    // A new size makes SetWindowPos send WM_SIZE, which paints. The paint call after this covers
    // changes of colour, sides, opacity or image that leave the size alone.
    if (::GetWindowRect(owner_, &owner_rect)) move_around(owner_rect);
    paint();
}

void ShadowWindow::place(bool repaint, const RECT* owner_rect) {
    // A hidden shadow is left where it is; update, by contrast, moves it even then.
    if (!window_ || !::IsWindowVisible(window_)) return;
    RECT current;
    if (!owner_rect) {
        if (!::GetWindowRect(owner_, &current)) return;
        owner_rect = &current;
    }
    RECT before;
    ::GetWindowRect(window_, &before);
    move_around(*owner_rect);
    RECT after;
    ::GetWindowRect(window_, &after);
    // A change of size has been painted by WM_SIZE already.
    const bool resized = (after.right - after.left != before.right - before.left) ||
                         (after.bottom - after.top != before.bottom - before.top);
    if (repaint && !resized) paint();
}

void ShadowWindow::move_around(const RECT& owner_rect) {
    // The z-order and the activation stay untouched, so following the owner neither raises the
    // shadow nor takes the focus.
    const IntRect area = shadow_rect(to_int_rect(owner_rect), settings_.size);
    ::SetWindowPos(window_, nullptr, area.x, area.y, area.width, area.height,
                   SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_NOACTIVATE);
}

// Each early return leaves the picture shown before on the screen.
void ShadowWindow::paint() {
    if (!window_) return;
    gfx::Bitmap picture;
    if (!render(picture)) return;
    const int width = picture.width(), height = picture.height();

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;  // top-down, like the locked bits
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;

    win::WindowDC screen(nullptr);
    if (!screen) return;
    win::MemoryDC dc(screen.get());
    void* bits = nullptr;
    win::unique_hbitmap dib(::CreateDIBSection(screen.get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
    if (!dc || !dib || !bits) return;

    // UpdateLayeredWindow wants premultiplied alpha; GDI+ converts on lock.
    gfx::Rect all{0, 0, width, height};
    Gdiplus::BitmapData data{};
    if (!picture.lock_bits(&all, Gdiplus::ImageLockModeRead, PixelFormat32bppPARGB, data)) return;
    // Rows of 32-bit pixels need no padding in a DIB, but the locked bits may have another stride.
    // Hence the copy goes row by row, stepping the source by Stride and the target by width x 4.
    const std::size_t row_bytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        const BYTE* source = static_cast<const BYTE*>(data.Scan0) + static_cast<INT_PTR>(y) * data.Stride;
        std::memcpy(static_cast<BYTE*>(bits) + row_bytes * static_cast<std::size_t>(y), source, row_bytes);
    }
    picture.unlock_bits(data);

    // Declared after dc and dib, so it goes out of scope before both; a bitmap cannot be deleted
    // while it is selected into a DC.
    win::SelectObjectScope select(dc.get(), dib.get());
    RECT window_rect;
    if (!::GetWindowRect(window_, &window_rect)) return;
    // The window's present position is passed back, so showing the picture does not move it.
    POINT position{window_rect.left, window_rect.top};
    SIZE size{width, height};
    POINT origin{0, 0};
    // The constant alpha of 255 adds no fading of its own; only the alpha of each pixel counts.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, 255, AC_SRC_ALPHA};
    ::UpdateLayeredWindow(window_, screen.get(), &position, &size, dc.get(), &origin, 0, &blend, ULW_ALPHA);
}

bool ShadowWindow::render(gfx::Bitmap& out) const {
    if (!window_) return false;
    RECT client;
    if (!::GetClientRect(window_, &client)) return false;
    const int width = client.right, height = client.bottom;
    if (width <= 0 || height <= 0) return false;

    gfx::Graphics g;
    if (!blank_canvas(width, height, out, g)) return false;
    // A size of 0 or below, or image_only, skips the blur and is no failure; without an image the
    // picture is then fully transparent.
    if (!settings_.image_only && has_soft_shadow(settings_.size, width, height) &&
        !draw_soft_shadow(g, width, height))
        return false;
    // A picture that does not decode leaves the shadow as it is.
    if (!settings_.image.empty()) draw_image(g, width, height);
    return true;
}

bool ShadowWindow::draw_soft_shadow(gfx::Graphics& target, int width, int height) const {
    // Above 0 here, since render checks has_soft_shadow first; blur_size would otherwise return an
    // empty size.
    const int s = settings_.size;

    // 1. The outline in the shadow colour, drawn with a wide pen.
    gfx::Bitmap outline;
    {
        gfx::Graphics g;
        if (!blank_canvas(width, height, outline, g)) return false;
        gfx::Pen pen;
        // Without the clamp the cast would wrap: an opacity of 300 would become 44.
        const BYTE alpha = static_cast<BYTE>(std::clamp(settings_.opacity, 0, 255));
        if (!pen.create(gfx::argb_from_colorref(settings_.colour, alpha), ui::pxf(kOutlinePenWidth))) return false;
        // For size 10 and a 420 x 320 window, the outline is 396 x 296 at (13, 12) with a caption
        // bar and at (12, 12) without one, unless sides is 16.
        const ShadowOutline shape =
            shadow_outline(settings_.sides, s, width, height, owner_has_caption_bar_);
        const IntRect& r = shape.rect;
        if (shape.rounded) {
            gfx::GraphicsPath path;
            if (!rounded_rect_path(path, float(r.x), float(r.y), float(r.width), float(r.height), 1) ||
                !g.draw_path(pen, path))
                return false;
        } else if (!g.draw_rectangle_i(pen, r.x, r.y, r.width, r.height)) {
            return false;
        }
    }

    // 2. Blur: scale down, strengthen by drawing four times, scale back up.
    const IntSize small = blur_size(width, height, s);
    // With size 10 the divisor is 6, so 420 x 320 shrinks to 70 x 53. Each graphics below lives in
    // its own block and is gone before its bitmap becomes the source of the next step.
    gfx::Bitmap reduced, strengthened, blurred;
    {
        gfx::Graphics g;
        if (!blank_canvas(small.width, small.height, reduced, g) || !set_blur_quality(g) ||
            !g.draw_image_rect_i(outline, 0, 0, small.width, small.height))
            return false;
    }
    {
        gfx::Graphics g;
        if (!blank_canvas(small.width, small.height, strengthened, g) || !set_blur_quality(g)) return false;
        // Each pass blends over the last and raises the alpha: a pixel at 80 ends near 198 after
        // four, as 1 - (1 - 80/255)^4 is about 0.78.
        for (int i = 0; i < 4; ++i)
            if (!g.draw_image_rect_i(reduced, 0, 0, small.width, small.height)) return false;
    }
    {
        gfx::Graphics g;
        if (!blank_canvas(width, height, blurred, g) || !set_blur_quality(g) ||
            !g.draw_image_rect_i(strengthened, 0, 0, width, height))
            return false;
    }

    // 3. Onto the picture, only where the chosen sides want it.
    bool ok = true;
    if (settings_.sides == kShadowSquareAround) {
        ok = target.set_clip_rect_i(0, 0, width, height) && target.draw_image_rect_i(blurred, 0, 0, width, height);
    } else if (settings_.sides == kShadowAllSides) {
        // Everything outside the owner's shape: the whole area xor the shape.
        gfx::Region clip;
        gfx::GraphicsPath owner_shape;
        // The owner's rectangle in client coordinates: 400 x 300 at (10, 10) for a 420 x 320
        // window of size 10. It lies inside the whole area, so the xor removes exactly this shape.
        const float x = float(s), y = float(s), w = float(width - 2 * s), h = float(height - 2 * s);
        ok = clip.from_rect_i(gfx::Rect{0, 0, width, height}) &&
             (owner_has_caption_bar_ ? rounded_rect_path(owner_shape, x, y, w, h, kOwnerCornerRadius)
                                     : owner_shape.create() && owner_shape.add_rectangle(x, y, w, h)) &&
             clip.combine_path(owner_shape, Gdiplus::CombineModeXor) && target.set_clip_region(clip) &&
             target.draw_image_rect_i(blurred, 0, 0, width, height);
    } else {
        // The whole blurred bitmap is drawn at the same place for every strip and the clip picks
        // the part. The strips do not overlap, so no spot is darkened twice. With no side chosen
        // the list is empty and nothing is drawn.
        for (const IntRect& strip : side_strips(settings_.sides, s, width, height)) {
            if (strip.width <= 0 || strip.height <= 0) continue;
            ok = target.set_clip_rect_i(strip.x, strip.y, strip.width, strip.height) &&
                 target.draw_image_rect_i(blurred, 0, 0, width, height);
            if (!ok) break;
        }
    }
    // reset_clip comes first so that it runs even after a failure; a clip left behind would also
    // cut the image that render draws next.
    return target.reset_clip() && ok;
}

bool ShadowWindow::draw_image(gfx::Graphics& target, int width, int height) const {
    gfx::Image picture;
    if (!picture.load_bytes(settings_.image)) return false;
    if (settings_.clear_under) {
        const IntRect r = clear_under_rect(settings_.size, width, height);
        gfx::SolidBrush transparent;
        // Source-copy overwrites the pixels with transparency. Under source-over, a brush of alpha
        // 0 would change nothing.
        const bool cleared = transparent.create(0) && target.set_compositing_mode(Gdiplus::CompositingModeSourceCopy) &&
                             target.fill_rectangle_i(transparent, r.x, r.y, r.width, r.height);
        // Restored even when the clearing failed, so that the image blends over the shadow instead
        // of replacing it.
        target.set_compositing_mode(Gdiplus::CompositingModeSourceOver);
        if (!cleared) return false;
    }
    const int iw = picture.width(), ih = picture.height();
    // With placement 0, an image 100 wide at -5 in a window 420 wide starts at 420 - 100 - 5 =
    // 315; with placement 1 it starts at -5.
    const int x = image_position(settings_.image_x, iw, width, settings_.placement);
    const int y = image_position(settings_.image_y, ih, height, settings_.placement);
    // A picture larger than the shadow is simply clipped by the bitmap.
    return target.draw_image_rect_i(picture, x, y, iw, ih);
}

LRESULT CALLBACK ShadowWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    auto* self = reinterpret_cast<ShadowWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    // Guards against user data whose object holds another window or none; such messages get only
    // the default handling.
    if (self && self->window_ != window) self = nullptr;
    switch (message) {
    case WM_SIZE:
        if (self) self->paint();
        break;
    case WM_LBUTTONDOWN:
        // The owner takes this as a press on its title bar and starts its move. Clicks arrive here
        // only while apply_drag_style has WS_EX_TRANSPARENT switched off.
        if (self && self->settings_.drag) ::SendMessageW(self->owner_, WM_NCLBUTTONDOWN, HTCAPTION, 0);
        break;
    case WM_NCDESTROY:
        // Runs with or without an object, because properties must be removed before their window
        // is gone.
        for (const char* name : {kShadowOwnerProp, kShadowSizeProp, kShadowSidesProp, kShadowColourProp,
                                 kShadowOpacityProp})
            ::RemovePropA(window, name);
        // Destroyed from outside (with its owner): the object forgets it.
        if (self) {
            // From here handle() returns null, paint and place do nothing, and the destructor will
            // not destroy the window a second time.
            self->window_ = nullptr;
            ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace skin
