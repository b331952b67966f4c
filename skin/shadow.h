// The drop-shadow window of a skinned window: a layered, click-through popup
// of class "yinyWindow" owned by the window, a few pixels larger on every
// side, showing a blurred outline in the shadow colour (and optionally a
// caller image) with per-pixel alpha.
#pragma once

#include <windows.h>

#include <memory>

#include "base/types.h"
#include "gfx/image.h"

namespace skin {

inline constexpr wchar_t kShadowClass[] = L"yinyWindow";

// Properties on the shadow window, read by whoever inspects the shadow.
inline constexpr char kShadowOwnerProp[] = "Yyck_Glck";
inline constexpr char kShadowSizeProp[] = "Yyck_yysd";
inline constexpr char kShadowSidesProp[] = "Yyck_yyWz";
inline constexpr char kShadowColourProp[] = "Yyck_yyys";
inline constexpr char kShadowOpacityProp[] = "Yyck_Tmd";

struct ShadowSettings {
    int size = 10;       // pixels beyond the owner on each side
    int sides = 15;      // bits 1 top, 2 bottom, 4 left, 8 right; 16 all around with square corners
    COLORREF colour = 0;
    int opacity = 80;    // 0-255
    ByteBuffer image;    // optional picture drawn into the shadow
    int image_x = 0, image_y = 0;
    int placement = 0;   // 1: at (image_x, image_y); 0: anchored (negative values count from the right / bottom)
    bool drag = false;         // a left click on the shadow starts moving the owner
    bool clear_under = true;   // clear the area under the owner before the image is drawn
    bool image_only = false;   // no soft shadow, only the image
};

// Registers the "yinyWindow" class (CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS,
// the given icon, the arrow cursor, COLOR_BTNFACE + 1 background). A second
// call is harmless and returns true.
bool register_shadow_class(HINSTANCE instance, HICON icon);

// Owns one shadow window; destroying the object destroys the window if it
// still exists (an owned window dies with its owner, and the object then
// simply forgets it). The window procedure reaches the object through
// GWLP_USERDATA, so the object never moves: it lives behind a unique_ptr.
class ShadowWindow {
public:
    // Creates the shadow around owner's window rectangle, shown when the
    // owner is visible, and paints it. Null when the window cannot be made
    // (owner not a window, class not registered).
    static std::unique_ptr<ShadowWindow> create(HWND owner, const ShadowSettings& settings, bool owner_has_caption_bar);
    ~ShadowWindow();
    ShadowWindow(const ShadowWindow&) = delete;
    ShadowWindow& operator=(const ShadowWindow&) = delete;

    // The shadow window; null once it has been destroyed.
    HWND handle() const { return window_; }
    HWND owner() const { return owner_; }
    const ShadowSettings& settings() const { return settings_; }

    // Takes new values: properties, the drag flag (WS_EX_TRANSPARENT off
    // while dragging is allowed), the rectangle for the new size, a repaint.
    void update(const ShadowSettings& settings);
    // Moves the shadow around the given owner rectangle (screen), or the
    // owner's current window rectangle when null; nothing while the shadow
    // is hidden. Repaints when asked.
    void place(bool repaint, const RECT* owner_rect = nullptr);
    // Builds the picture and shows it with UpdateLayeredWindow.
    void paint();
    // The shadow picture, ARGB, of the shadow's client size. False when the
    // window is gone or has no area, or a drawing call fails.
    bool render(gfx::Bitmap& out) const;

private:
    friend bool register_shadow_class(HINSTANCE instance, HICON icon);
    ShadowWindow(HWND owner, const ShadowSettings& settings, bool owner_has_caption_bar);
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    void store_properties() const;
    void apply_drag_style() const;
    void move_around(const RECT& owner_rect);
    bool draw_soft_shadow(gfx::Graphics& target, int width, int height) const;
    bool draw_image(gfx::Graphics& target, int width, int height) const;

    HWND window_ = nullptr;
    HWND owner_;
    ShadowSettings settings_;
    bool owner_has_caption_bar_;
};

}  // namespace skin
