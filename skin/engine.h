// The skin engine's start, its process-wide state and the table of skinned
// windows. Everything here belongs to the UI thread.
#pragma once

#include "base/gbk_wide.h"
#include "controls/image_strip.h"
#include "skin/popup_menu.h"
#include "gfx/text.h"
#include "skin/window_record.h"

#include <windows.h>

#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace skin {

inline constexpr wchar_t kHelperWindowClass[] = L"hbfcWindow";
inline constexpr char kPropComposite[] = "CK_Ggcj";   // the window's composite DC
inline constexpr char kPropWindowMenu[] = "Ck_cdjb";  // a window menu the engine destroys with the window
inline constexpr char kPropBrush[] = "Kj_dxjb";
inline constexpr char kPropBitmap[] = "Kj_wtjb";
inline constexpr char kPropTextColour[] = "Kj_Ztys";
inline constexpr char kPropDisabledTextColour[] = "Kj_Jzzts";
inline constexpr char kPropCanvasHost[] = "Wxk_Zpf";   // 1 on a window whose children draw over its picture
inline constexpr char kPropCanvasPicture[] = "Wxk_Cj";  // that picture's DC

// What the engine has drawn since the process started, for the measuring
// tools: window compositions, backgrounds composed under controls, control
// images mirrored into a composite and repaints copied back from one.
struct DrawCounts {
    unsigned long window_compositions = 0;
    unsigned long background_compositions = 0;
    unsigned long control_paints = 0;
    unsigned long composite_restores = 0;
    unsigned long pictures_reused = 0;  // paints that copied their last picture (PaintMemo)
};

// Properties read during a paint, kept until its last PaintScope closes.
struct PropertyMemo {
    struct Entry {
        HWND window;
        const char* key;
        INT_PTR value;
    };
    int depth = 0;
    std::vector<Entry> entries;
};

struct EngineState {
    SkinTheme theme;
    bool skin_push_buttons = true;
    int control_alpha = 160;
    bool control_alpha_set = false;
    int control_option = 1;
    int list_option = 0;
    std::vector<HWND> brush_windows;
    int frame_margin = kFrameMargin;
    std::vector<HWND> floating_windows;
    int hover_button = 0;  // caption button under the mouse in the window being tracked
    bool first_size = true;
    HCURSOR cursor_hand = nullptr, cursor_ibeam = nullptr, cursor_size_we = nullptr;
    HICON app_icon = nullptr;
    ULONG_PTR gdiplus_token = 0;
    bool started = false;
    SkinRegistry<WindowSkinRecord> registry;
    unsigned theme_generation = 0;  // counts theme changes: composed layers of older themes are stale
    // Decoded once for every window: fonts by face, size and style, and the
    // engine's embedded pictures by resource id.
    std::map<std::tuple<Text, float, int>, gfx::Font> fonts;
    std::map<Text, std::wstring> drawing_faces;  // drawing_face's findings
    std::map<int, std::shared_ptr<gfx::Bitmap>> pictures;
    std::map<int, std::shared_ptr<gfx::Bitmap>> display_pictures;  // the same at the display scale
    // The check-box face strip, cut once, and its faces, each decoded once.
    controls::ImageStrip check_strip;
    bool check_strip_cut = false;
    std::map<int, std::shared_ptr<gfx::Bitmap>> check_faces;
    std::map<int, std::shared_ptr<gfx::Bitmap>> display_check_faces;  // the same at the display scale
    PopupMenuState popup_menus;
    DrawCounts counts;
    PropertyMemo property_memo;
};

EngineState& engine();

// Starts GDI+, loads the icon and cursors and registers the engine's window
// classes; once, before any window is skinned. False when GDI+ fails.
bool engine_start(HINSTANCE instance);
// The program's final teardown: drops every record left and stops GDI+.
void engine_stop();

// Control skinning on or off, control opacity and the trackbar option.
void set_control_options(bool skin_controls, std::optional<int> alpha = std::nullopt,
                         std::optional<int> option = std::nullopt);

// The record index of a skinned window (its "Hw_lbID", checked to be its
// own), 0 for any other window.
std::size_t record_of(HWND window);
WindowSkinRecord& record_at(std::size_t index);
std::size_t find_window_record(HWND window);
std::size_t find_owner_record(HWND window);

// Puts a procedure on a skinned window; false when it cannot.
using WindowProcInstaller = bool (*)(HWND window);
// Adds the filled record and puts the window's procedure on it (the
// skinned-window procedure unless told), exactly once; 0 when the window
// already has a record or the procedure cannot be installed. The procedure
// removes the record at the window's final destroy.
std::size_t add_window_record(WindowSkinRecord&& record, WindowProcInstaller install = nullptr);
// Removes the caption-button tools and destroys the tooltip window.
void drop_tooltips(WindowSkinRecord& record);
// Drops the window's record (its final destroy) and rewrites every index.
void remove_window_record(HWND window);

// The window-property side of the registry, over real windows.
class Win32WindowSystem : public WindowSystem {
public:
    std::intptr_t property(WindowId window, const char* key) const override;
    void set_property(WindowId window, const char* key, std::intptr_t value) override;
    WindowId parent(WindowId window) const override;
    WindowId root_owner(WindowId window) const override;
};

// Deletes the "Kj_dxjb" brushes of a window's lists (and of the engine's
// brush windows) before the theme makes new ones.
void release_control_brushes(HWND window, bool all, bool keep_global);

// An embedded picture of the engine, decoded once; null when it does not decode.
std::shared_ptr<gfx::Bitmap> engine_picture(int resource_id);
// The same picture made once at the display scale, for drawing at its own
// (scaled) size.
std::shared_ptr<gfx::Bitmap> engine_display_picture(int resource_id);
std::shared_ptr<gfx::Bitmap> display_check_face(int face);

// The engine's window properties. Under Wine each GetPropA is a trip to the
// server, and one paint reads the same few properties of the same windows
// many times over: while a PaintScope is open, a property read once is read
// again from memory. Writes through write_property and take_property keep
// that memory true; the engine's own keys are written only through them.
// Properties other code rewrites at any time (a picture host's picture DC)
// are read with GetPropA itself.
INT_PTR read_property(HWND window, const char* key);
void write_property(HWND window, const char* key, INT_PTR value);
// Removes the property and gives what it held.
HANDLE take_property(HWND window, const char* key);
class PaintScope {
public:
    explicit PaintScope(bool open = true);
    ~PaintScope();
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    bool open_;
};
// Messages whose handling paints and runs no code of the program's own
// that could write the engine's properties behind its back: a control's
// handler keeps what it reads while it handles them.
bool paints_on(UINT message);

// A face of the check-box strip (1-based), decoded once; null when there
// is no such face.
std::shared_ptr<gfx::Bitmap> check_face(int face);

// Reads a window's text whole, whatever its length.
Text window_text(HWND window);

}  // namespace skin
