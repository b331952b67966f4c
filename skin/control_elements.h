// The elements the control skinners keep in a window record's lists: one
// per skinned control, found again through the control's "Hw_lbID" (its
// 1-based position in the list) and "Hw_FuID" (the record's index).
#pragma once

#include "base/types.h"
#include "gfx/image.h"
#include "gfx/nine_grid_image.h"
#include "skin/paint_memo.h"

#include <windows.h>
#include <commctrl.h>

#include <array>
#include <memory>
#include <vector>

namespace skin {

// What every element has: the control and its auxiliary windows (simulated
// scroll bars and the like, which follow the record's renumbering too).
struct ControlEntry {
    // `looks`: how many pictures the memo keeps, for a control that goes
    // back and forth between as many looks.
    explicit ControlEntry(std::size_t looks = 1) : memo(looks) {}
    HWND hwnd = nullptr;
    std::vector<HWND> auxiliary;
    bool dirty = true;  // the next paint takes a fresh background
    PaintMemo memo;     // the control's last pictures, for repaints that change nothing
};

// A window's font as the skinners draw with it.
struct FontInfo {
    Text face = "宋体";
    int size = 12;   // em size in pixels
    int style = 0;   // GDI+ style bits
};

enum class ButtonKind { push = 0, radio = 4, check = 5 };

// A check box's click animation: the mark faces it shows in turn, the wait
// after each but the last, and how many it has shown so far.
struct ClickAnimation {
    std::array<int, 4> frames = {};
    std::array<unsigned, 3> waits = {};
    int shown = 0;
    bool running = false;
};

// A push button's hover fade: its hot picture blended onto the window in
// steps of rising opacity, one per tick of the button's own timer.
struct ButtonFade {
    std::unique_ptr<win::WindowDC> target;
    win::BitmapDC source;
    int width = 0, height = 0;
    int step = 0;  // 0: no fade running
};

struct ButtonSkin : ControlEntry {
    // Resting, hot, pressed, and a check box's click frames on the way.
    ButtonSkin() : ControlEntry(4) {}
    ButtonKind kind = ButtonKind::push;
    Text text;
    bool focused = false;
    bool checked_at_install = false;
    HWND owner_window = nullptr;
    FontInfo font;
    bool pressed = false;
    int image_index = -1;  // -1: the caption is text
    std::array<std::shared_ptr<gfx::Bitmap>, 8> faces;  // image faces; none by default
    std::shared_ptr<gfx::NineGridImage> shape;          // own outline object; none by default
    ClickAnimation click;                               // check boxes only
    ButtonFade fade;                                    // push buttons only
};

// Thumb, first arrow and second arrow of a simulated scroll bar as last
// painted, in the bar's own coordinates.
struct ScrollBarParts {
    RECT thumb = {}, first = {}, second = {};
    PaintMemo memo;  // the bar's last picture
};

enum class ScrollPart { none = 0, thumb = 1, first_arrow = 3, second_arrow = 4 };

struct EditSkin : ControlEntry {
    EditSkin() : ControlEntry(2) {}  // the frame cold and hot, or unfocused and focused
    bool focused = false;
    bool hot = false;
    bool selecting = false;
    HWND vertical_bar = nullptr;
    HWND horizontal_bar = nullptr;
    ScrollBarParts vertical_parts, horizontal_parts;
    PaintMemo erase_memo;  // the washed background of the client area
};

struct ListSkin : ControlEntry {
    ListSkin() : ControlEntry(2) {}  // the frame cold and hot, or unfocused and focused
    bool focused = false;
    bool hot = false;
    bool key_scrolling = false;
    HWND vertical_bar = nullptr;
    HWND horizontal_bar = nullptr;
    ScrollBarParts vertical_parts, horizontal_parts;
    bool repaint_needed = true;
    bool hovering = false;
    ScrollPart hot_part = ScrollPart::none;
    COLORREF recolour = 0;  // list views: replaces the default window colour when not 0
    PaintMemo background_memo;  // the washed background the control draws on
};

struct ComboSkin : ControlEntry {
    bool focused = false;
    std::array<std::shared_ptr<gfx::Bitmap>, 4> button_faces;  // normal, hot, pressed, disabled; none by default
};

struct HeaderSkin : ControlEntry {
    bool hot = false;
    int hot_item = 0;  // 1-based, 0 for none
    int painted_hot_item = 0;
    bool clickable = false;
    int pressed_item = 0;
    bool pressed = false;
    FontInfo font;
    HIMAGELIST image_list = nullptr;  // the header's own (or its list view's): never destroyed here
};

struct TrackbarSkin : ControlEntry {
    bool vertical = false;
    int tick_side = 1;
    bool hot = false;
    bool selection_range = false;
    bool thumb_images = false;
    std::array<std::shared_ptr<gfx::Bitmap>, 3> images;
};

struct ProgressSkin : ControlEntry {
    bool vertical = false;
};

struct UpDownSkin : ControlEntry {
    bool hot = false;
    int hot_half = 0;  // 0 upper or left, 1 lower or right
    bool pressed = false;
    bool horizontal = false;
    LPARAM press_point = 0;
};

struct BarSkin : ControlEntry {
    COLORREF back_colour = 0;
    FontInfo font;
    bool repaint_needed = false;
    bool tracking = false;
    int mode = 0;
};

enum class ContainerKind { panel = 0, group_box = 1, tab_control = 2 };

struct DockedChild {
    HWND window = nullptr;
    int top = 0;
    int left = 0;
    bool stretch = false;
};

struct ContainerSkin : ControlEntry {
    COLORREF tint_colour = 0;  // 0: no tint
    int tint_alpha = 255;
    bool framed = false;
    bool repaint_needed = true;
    bool child_moved = false;
    bool painted_once = false;  // the composite holds its look
    int painted_width = 0, painted_height = 0;
    ContainerKind kind = ContainerKind::panel;
    bool paint_enabled = true;
    FontInfo font;
    std::vector<DockedChild> docked_children;
};

}  // namespace skin
