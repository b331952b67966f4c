// The skinned window's geometry and small state machines as plain logic:
// caption-button strip, status panes, hit tests, resize zones, the hover
// fade and the close effects. The window procedure feeds them numbers and
// acts on the answers, so all of it is tested without windows.
#pragma once

#include <cstdint>
#include <vector>

namespace skin {

// Windows colour 0x00BBGGRR <-> toolkit colour 0xAARRGGBB.
std::uint32_t to_argb(std::uint32_t colour, int alpha = 255);
struct ColourAlpha {
    std::uint32_t colour = 0;
    int alpha = 0;
};
ColourAlpha from_argb(std::uint32_t argb);

struct RectF {
    float x = 0, y = 0, width = 0, height = 0;
    // Strict containment, as the caption buttons test it.
    bool contains_strictly(float px, float py) const {
        return x < px && px < x + width && y < py && py < y + height;
    }
};

struct RectI {
    int x = 0, y = 0, width = 0, height = 0;
    bool contains(int px, int py) const { return px >= x && px < x + width && py >= y && py < y + height; }
    bool operator==(const RectI& other) const {
        return x == other.x && y == other.y && width == other.width && height == other.height;
    }
};

// Caption-button kinds.
enum class CaptionKind : int { close = 0, maximise = 1, minimise = 2, main_menu = 3, help = 4, custom = 5 };

// Sizes in logical (96-DPI) pixels; the layout scales them (base/ui_scale.h)
// and answers in the screen's.
inline constexpr int kCaptionButtonWidth = 26;
inline constexpr int kCloseButtonWidth = 38;
inline constexpr int kCaptionButtonHeight = 18;
inline constexpr int kButtonStripHeight = 22;
inline constexpr int kFrameMargin = 3;

// Which caption buttons a window gets, left to right: help, main menu,
// minimise, maximise, close, each when its flag is set.
std::vector<CaptionKind> caption_button_kinds(bool help, bool menu, bool minimise, bool maximise, bool close);
int caption_button_width(CaptionKind kind);
// Sum of the widths + (count - 1) + 3; 0 for no buttons.
int button_strip_width(const std::vector<CaptionKind>& kinds);

struct ButtonStrip {
    int x = 0, y = 0, width = 0, height = kButtonStripHeight;
    std::vector<RectF> rects;  // hit rectangles, client coordinates
};
// Lays the strip out at the right end of a client area `client_width` wide.
ButtonStrip layout_caption_buttons(const std::vector<CaptionKind>& kinds, int client_width);
// 1-based index of the caption button at (x, y), 0 for none.
int caption_button_at(const ButtonStrip& strip, int x, int y);
// True for a point in the strip as the mouse-move test sees it.
bool in_button_strip_for_hover(const ButtonStrip& strip, int x, int y);

// The status bar: its rectangle and one rectangle per pane width (-1 takes
// the rest of the bar).
struct StatusLayout {
    RectI bar;
    std::vector<RectI> panes;
};
StatusLayout layout_status_bar(int client_width, int client_height, int status_height,
                               const std::vector<int>& pane_widths);
// 1-based pane at the point, 0 for none (also when there is no bar).
int status_pane_at(const StatusLayout& layout, int status_height, int x, int y);

// Resize zones, numbered as SC_SIZE's offsets: 1 left, 2 right, 3 top,
// 4 top-left, 5 top-right, 6 bottom, 7 bottom-left, 8 bottom-right.
enum class Cursor { none, size_we, size_ns, size_nwse, size_nesw };
// The cursor the mouse-move handler sets over the border of a resizable window.
Cursor resize_cursor_at(int x, int y, int client_width, int client_height);
// The zone a press starts a resize in, 0 for none.
int resize_zone_at(int x, int y, int client_width, int client_height);
Cursor cursor_of_zone(int zone);

// The caption buttons' hover fade: a fade-in and a fade-out slot, each
// {button, step}, advanced by the 20 ms timer.
struct FadeSlot {
    int button = 0;
    int step = 0;
};
struct HoverFade {
    FadeSlot in, out;
    int hover_button = 0;   // the record's button under the mouse
    bool timer_on = false;  // the fade timer runs
    bool tracking = false;  // a TrackMouseEvent request is active
};
inline constexpr int kFadeSteps = 7;     // steps 1..8 are drawn
inline constexpr int kFadeStepAlpha = 30;

// What one timer tick draws and whether the timer stops.
struct FadeTick {
    int in_button = 0, in_alpha = 0;    // draw in_button hovered at in_alpha (0: nothing)
    int out_button = 0, out_alpha = 0;  // draw out_button hovered at out_alpha (0: nothing)
    bool stop_timer = false;
};
FadeTick advance_fade(HoverFade& fade);

// A mouse move to button b (0 for none) inside or outside the strip.
struct FadeMove {
    bool start_timer = false;     // the timer must be started
    int redraw_normal = 0;        // button to redraw in the normal state first (0: none)
};
FadeMove fade_on_mouse_move(HoverFade& fade, int button, bool in_strip);
// The mouse left the window; returns a button to redraw normal (0: none).
int fade_on_mouse_leave(HoverFade& fade);

// Close effects: one frame of the layered animation.
struct CloseFrame {
    double scale = 1.0;  // of the window image, centred
    int alpha = 255;
    int wait_ms = 0;     // after the frame is shown
};
std::vector<CloseFrame> close_effect_frames(int effect);

}  // namespace skin
