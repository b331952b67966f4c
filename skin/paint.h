// The engine's shared drawing machinery: theme, memory images, background,
// frame, text with glow or outline, and the full-window composition.
#pragma once

#include "base/types.h"
#include "base/win_handles.h"
#include "gfx/graphics.h"
#include "gfx/image.h"
#include "gfx/text.h"
#include "skin/window_record.h"

#include <windows.h>

#include <optional>

namespace skin {

// A 32-bit DIB section of that size in a memory DC (bottom-up rows).
win::BitmapDC new_memory_dc(int width, int height);
// A toolkit bitmap with alpha, cleared to transparent black, in a memory DC.
win::BitmapDC new_alpha_dc(int width, int height);

// Rounds the window's corners with a region.
void round_window(HWND window);

// Average colour of random samples from the image's rightmost tenth; 0 for
// an empty or undecodable image.
COLORREF average_edge_colour(const ByteBuffer& image, int samples);
// The image faded into the base colour along one side and the bottom (PNG).
ByteBuffer make_faded_image(const ByteBuffer& image, COLORREF base_colour, bool left_variant);

// Sets the engine-wide theme and repaints every skinned window. An accent
// colour of -1 takes the base colour.
void set_theme(const Text& path, const ByteBuffer& image, std::optional<COLORREF> base_colour = std::nullopt,
               std::optional<int> accent_colour = std::nullopt, std::optional<int> image_mode = std::nullopt);

void paint_background(const WindowSkinRecord& record, gfx::Graphics& graphics, HDC dc, int width, int height);
void paint_frame_border(const WindowSkinRecord& record, gfx::Graphics& graphics, int width, int height);
// Renders the whole window into its memory images; with to_screen also
// copies the result to the window (onto `target` when given, which stays
// the caller's) and asks the skinned controls to repaint.
void compose_window(std::size_t index, HDC target, bool to_screen);
void invalidate_skinned_controls(std::size_t index);

// The DC to copy a composed image to a window with: the visible children's
// rectangles excluded. A DC passed in stays the caller's and gets its clip
// back afterwards; otherwise the window's own DC is taken and released here.
class ChildClippedDC {
public:
    ChildClippedDC(HWND window, HDC given = nullptr);
    ~ChildClippedDC();
    ChildClippedDC(const ChildClippedDC&) = delete;
    ChildClippedDC& operator=(const ChildClippedDC&) = delete;
    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
    bool owned_;
    int saved_ = 0;
};

// How a text is set.
struct TextStyle {
    Text font = "宋体";
    float size = 12;  // points
    bool bold = false;
    int align = 0;       // 0 near, 1 centre, 2 far
    int line_align = 0;  // 0 top, 1 centre, 2 bottom
    bool no_wrap = false;
    bool trimming = false;
};
// Text with a blurred glow behind it; `shrink` sets the blur's width.
bool draw_glow_text(gfx::Graphics& graphics, const Text& text, const gfx::RectF& rect, COLORREF text_colour,
                    COLORREF glow_colour, const TextStyle& style, int shrink = 4);
// Text with a thin outline `offset` pixels wide.
bool draw_outline_text(gfx::Graphics& graphics, const Text& text, const gfx::RectF& rect, COLORREF text_colour,
                       COLORREF outline_colour, int offset, const TextStyle& style);
// Height of the text set in a box `width` wide.
float text_height(gfx::Graphics& graphics, const Text& text, float width, const TextStyle& style);
// Width of one line of text as draw_plain_text sets it; 0 when it cannot be measured.
float text_width(gfx::Graphics& graphics, const Text& text, const TextStyle& style);
// Pixels from one line's top to the next in the style's font.
float line_height(gfx::Graphics& graphics, const TextStyle& style);
// Plain text in one colour and alpha.
bool draw_plain_text(gfx::Graphics& graphics, const Text& text, const gfx::RectF& rect, COLORREF colour,
                     const TextStyle& style, int alpha = 255);

// A decoded picture of encoded bytes; null when they do not decode.
std::shared_ptr<gfx::Bitmap> load_picture(const ByteBuffer& bytes);
// A picture drawn at its own size, made once at the display scale (high
// quality interpolation); the picture itself at scale 1 or when scaling
// fails.
std::shared_ptr<gfx::Bitmap> scaled_picture(const std::shared_ptr<gfx::Bitmap>& picture);
std::shared_ptr<gfx::Bitmap> load_display_picture(const ByteBuffer& bytes);
// The installed face text named `face` is drawn in: the face itself, else
// what stands in for it on this system (its substitute or its English
// name); for a Chinese face the system lacks under any name, another face
// with Chinese glyphs. Empty when none is found. Found once per process.
const std::wstring& drawing_face(const Text& face);
// A toolkit font of the face, else of a generic face when the system lacks it.
bool make_font(gfx::Font& font, const Text& face, float points, int style);
// The same, made once for the process and kept until the engine stops.
const gfx::Font* cached_font(const Text& face, float points, int style);

}  // namespace skin
