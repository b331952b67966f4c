/*
 * Keeps the one engine state of the program and the services the skinners share: window records,
 * window properties and cached pictures. engine_start brings up GDI+ before any picture is loaded,
 * and engine_stop takes the skins off and empties the caches before GDI+ goes. add_window_record
 * and remove_window_record are the two ends of a record's life, tying it to the hooked window
 * procedure and to the index property. Property reads made while a PaintScope is open are answered
 * from a memo, so writes go through write_property and take_property to keep it true.
 */
#include "skin/engine.h"

#include "gfx/core.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/paint.h"
#include "skin/shadow.h"
#include "skin/skinned_window.h"

#include <cstring>

namespace skin {

// Defaulted here, where the headers of the member types are included, because destroying and
// moving the members can need the complete types.
WindowSkinRecord::WindowSkinRecord() = default;
WindowSkinRecord::~WindowSkinRecord() = default;
WindowSkinRecord::WindowSkinRecord(WindowSkinRecord&&) noexcept = default;
WindowSkinRecord& WindowSkinRecord::operator=(WindowSkinRecord&&) noexcept = default;

HWND WindowSkinRecord::shadow_hwnd() const { return shadow ? shadow->handle() : nullptr; }

namespace {

const int kProgramIconId = 0x81;

LRESULT CALLBACK helper_window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    return ::DefWindowProcW(window, message, wparam, lparam);
}

bool register_helper_class(HINSTANCE instance, HICON icon) {
    WNDCLASSEXW window_class = {};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS;
    window_class.lpfnWndProc = helper_window_proc;
    window_class.hInstance = instance;
    window_class.hIcon = icon;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    // A system colour passed in place of a brush has to be its index plus one.
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
    window_class.lpszClassName = kHelperWindowClass;
    // An existing class counts as success: engine_stop does not unregister it, so a second start
    // finds it still there.
    return ::RegisterClassExW(&window_class) != 0 || ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

// The property comes off before the object is deleted, so the window never names a dead handle and
// a second call finds nothing to delete.
void delete_property_object(HWND window, const char* key) {
    if (HANDLE object = take_property(window, key)) ::DeleteObject(static_cast<HGDIOBJ>(object));
}

// Equal addresses settle most searches at once; the text comparison catches the same key stored at
// another address. The pointer returned holds only until entries grows or is cleared.
PropertyMemo::Entry* remembered(HWND window, const char* key) {
    for (PropertyMemo::Entry& entry : engine().property_memo.entries)
        if (entry.window == window && (entry.key == key || std::strcmp(entry.key, key) == 0)) return &entry;
    return nullptr;
}

// GDI objects the skinners hung on their controls.
void release_control_objects(const WindowSkinRecord& record) {
    record.for_each_control_list([](const auto& list) {
        for (const ControlEntry& entry : list) {
            delete_property_object(entry.hwnd, kPropBitmap);
            delete_property_object(entry.hwnd, kPropBrush);
        }
    });
}

// A window menu handed to the engine goes with the window, once.
void destroy_window_menu(HWND window) {
    // Taking the property first makes a second call harmless. The menu is then detached, since
    // Windows destroys an attached menu together with its window and the handle would be freed
    // twice.
    HMENU menu = static_cast<HMENU>(take_property(window, kPropWindowMenu));
    if (!menu) return;
    if (::GetMenu(window) == menu) ::SetMenu(window, nullptr);
    ::DestroyMenu(menu);
}

std::vector<WindowId> floating_ids() {
    std::vector<WindowId> ids;
    for (HWND window : engine().floating_windows) ids.push_back(reinterpret_cast<WindowId>(window));
    return ids;
}

}  // namespace

EngineState& engine() {
    // Built at the first call, so the state exists even for code that runs before engine_start.
    static EngineState state;
    return state;
}

bool engine_start(HINSTANCE instance) {
    EngineState& state = engine();
    if (state.started) return true;
    state.gdiplus_token = gfx::gdiplus_start();
    // Leaves started false, so a later call can try again.
    if (!state.gdiplus_token) return false;
    state.app_icon = ::LoadIconW(instance, MAKEINTRESOURCEW(kProgramIconId));
    if (!state.app_icon) state.app_icon = ::LoadIconW(instance, L"DEFAULT_ICON");
    state.theme = SkinTheme();
    // These defaults replace whatever skin_push_buttons, control_alpha and control_option held, so
    // set_control_options has to be called after the start to have effect.
    state.skin_push_buttons = true;
    state.control_alpha = 160;
    state.control_option = 1;
    state.list_option = 0;
    state.first_size = true;
    state.cursor_hand = ::LoadCursorW(nullptr, IDC_HAND);
    state.cursor_ibeam = ::LoadCursorW(nullptr, IDC_IBEAM);
    state.cursor_size_we = ::LoadCursorW(nullptr, IDC_SIZEWE);
    register_shadow_class(instance, state.app_icon);
    register_helper_class(instance, state.app_icon);
    state.floating_windows.clear();
    state.brush_windows.clear();
    state.started = true;
    return true;
}

void engine_stop() {
    EngineState& state = engine();
    if (!state.started) return;
    // Windows still alive at the end lose their skin before GDI+ goes.
    while (state.registry.count() > 0) {
        // Records count from 1, so the one at count() is the last.
        HWND window = state.registry.at(state.registry.count()).hwnd;
        unskin_window(window);
        // Needed for the loop to end: a record that unskin_window left in place would keep count()
        // above zero.
        if (state.registry.find_window_record(reinterpret_cast<WindowId>(window))) remove_window_record(window);
    }
    // The theme and the caches can hold GDI+ objects, which must be released while GDI+ is still
    // running.
    state.theme = SkinTheme();
    state.fonts.clear();
    state.pictures.clear();
    state.display_pictures.clear();
    state.check_faces.clear();
    state.display_check_faces.clear();
    gfx::gdiplus_stop(state.gdiplus_token);
    state.gdiplus_token = 0;
    state.started = false;
}

void set_control_options(bool skin_controls, std::optional<int> alpha, std::optional<int> option) {
    EngineState& state = engine();
    state.skin_push_buttons = skin_controls;
    state.control_alpha = alpha.value_or(160);
    // Tells a given alpha from the default: set_control_options(true, 160, 1) and a call without
    // an alpha both store 160, but only the first makes transparent children erase with the skin.
    state.control_alpha_set = alpha.has_value();
    state.control_option = option.value_or(1);
}

std::intptr_t Win32WindowSystem::property(WindowId window, const char* key) const {
    return read_property(reinterpret_cast<HWND>(window), key);
}

void Win32WindowSystem::set_property(WindowId window, const char* key, std::intptr_t value) {
    write_property(reinterpret_cast<HWND>(window), key, value);
}

// Outside a PaintScope each read asks the window. Inside one the first answer is kept, a missing
// property's zero included, so repeated lookups during a paint cost no further system call.
INT_PTR read_property(HWND window, const char* key) {
    PropertyMemo& memo = engine().property_memo;
    if (memo.depth == 0) return reinterpret_cast<INT_PTR>(::GetPropA(window, key));
    if (const PropertyMemo::Entry* entry = remembered(window, key)) return entry->value;
    const INT_PTR value = reinterpret_cast<INT_PTR>(::GetPropA(window, key));
    memo.entries.push_back({window, key, value});
    return value;
}

void write_property(HWND window, const char* key, INT_PTR value) {
    ::SetPropA(window, key, reinterpret_cast<HANDLE>(value));
    // Only a value already read in this scope has an entry; without one, the next read fetches the
    // new value from the window.
    if (PropertyMemo::Entry* entry = remembered(window, key)) entry->value = value;
}

HANDLE take_property(HWND window, const char* key) {
    // Zero is what GetPropA gives for a missing property, so the entry can stay instead of being
    // erased.
    if (PropertyMemo::Entry* entry = remembered(window, key)) entry->value = 0;
    return ::RemovePropA(window, key);
}

// Scopes nest by counting. WM_MOUSEMOVE on a trackbar opens one, depth 1, and paint_trackbar
// another, depth 2; closing the inner one keeps the entries, and they are cleared when the handler
// returns.
PaintScope::PaintScope(bool open) : open_(open) {
    if (open_) ++engine().property_memo.depth;
}

PaintScope::~PaintScope() {
    // A scope made with false never raised the depth, so it must not lower it.
    if (!open_) return;
    PropertyMemo& memo = engine().property_memo;
    if (--memo.depth == 0) memo.entries.clear();
}

// Lists the messages whose handling may use remembered properties. Others, such as WM_LBUTTONDOWN,
// open no scope of their own and read the window afresh unless a caller's scope is open.
bool paints_on(UINT message) {
    switch (message) {
    case WM_PAINT:
    case WM_NCPAINT:
    case WM_ERASEBKGND:
    case WM_PRINTCLIENT:
    case WM_DRAWITEM:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSTATIC:
    case WM_MOUSEMOVE:
    case WM_MOUSELEAVE:
    case WM_MOUSEHOVER:
    case WM_NCMOUSEMOVE:
    case WM_NCMOUSELEAVE:
    case WM_MOVE:
    case WM_WINDOWPOSCHANGING:
    case WM_WINDOWPOSCHANGED:
    case WM_TIMER:
        return true;
    default:
        return false;
    }
}

WindowId Win32WindowSystem::parent(WindowId window) const {
    return reinterpret_cast<WindowId>(::GetParent(reinterpret_cast<HWND>(window)));
}

WindowId Win32WindowSystem::root_owner(WindowId window) const {
    return reinterpret_cast<WindowId>(::GetAncestor(reinterpret_cast<HWND>(window), GA_ROOTOWNER));
}

std::size_t record_of(HWND window) {
    return engine().registry.record_of(Win32WindowSystem(), reinterpret_cast<WindowId>(window));
}

WindowSkinRecord& record_at(std::size_t index) { return engine().registry.at(index); }

std::size_t find_window_record(HWND window) {
    return engine().registry.find_window_record(reinterpret_cast<WindowId>(window));
}

std::size_t find_owner_record(HWND window) {
    return engine().registry.find_owner_record(Win32WindowSystem(), reinterpret_cast<WindowId>(window));
}

// Returns the new record's index, or 0 when the window is invalid, has a record already, or cannot
// be registered or hooked.
std::size_t add_window_record(WindowSkinRecord&& record, WindowProcInstaller install) {
    // Copied now, because the record is moved into the registry before the handle is last needed.
    HWND window = record.hwnd;
    if (!::IsWindow(window) || find_window_record(window)) return 0;
    RECT client;
    ::GetClientRect(window, &client);
    record.client_w = client.right;
    record.client_h = client.bottom;
    record.in_registry = true;
    record.needs_full_paint = true;
    const std::size_t index = engine().registry.add(std::move(record));
    if (!index) return 0;
    // The record is in the registry before the hook goes in. If hooking fails, it is removed again
    // so that no record stays for an unhooked window.
    if (!(install ? install : install_skinned_window_proc)(window)) {
        Win32WindowSystem system;
        engine().registry.remove(system, reinterpret_cast<WindowId>(window), floating_ids());
        return 0;
    }
    // The installer has left the replaced procedure in this property, so it can be read only after
    // the hook is in.
    record_at(index).old_proc = reinterpret_cast<WNDPROC>(::GetPropA(window, kPropPreviousProc));
    // Written last: a window without it never has a half-built record.
    write_property(window, kPropIndex, static_cast<INT_PTR>(index));
    return index;
}

void drop_tooltips(WindowSkinRecord& record) {
    if (!record.tooltips) return;
    // Tools are numbered from 1: a count of 3 removes 3, 2 and 1 before the tooltip control itself
    // is dropped.
    for (int tool = record.tooltip_count; tool >= 1; --tool) record.tooltips->del_tool(UINT_PTR(tool));
    record.tooltips.reset();
    record.tooltip_count = 0;
}

void remove_window_record(HWND window) {
    Win32WindowSystem system;
    // The clean-up comes before the removal because it needs the record: its control lists are the
    // way to the bitmaps and brushes hung on the controls. The reference must not be used once the
    // registry has removed the record.
    if (const std::size_t index = find_window_record(window)) {
        WindowSkinRecord& record = record_at(index);
        drop_tooltips(record);
        destroy_window_menu(window);
        release_control_objects(record);
        ::RemovePropA(window, kPropComposite);
        take_property(window, kPropIndex);
    }
    // The record's DCs, shadow and tooltip go with it here.
    engine().registry.remove(system, reinterpret_cast<WindowId>(window), floating_ids());
}

void release_control_brushes(HWND window, bool all, bool keep_global) {
    EngineState& state = engine();
    if (const std::size_t index = record_of(window)) {
        const WindowSkinRecord& record = record_at(index);
        for (const ListSkin& entry : record.scrolled_lists) delete_property_object(entry.hwnd, kPropBrush);
        for (const EditSkin& entry : record.edits) delete_property_object(entry.hwnd, kPropBrush);
    }
    // `all` outweighs `keep_global`: the shared list is spared only when keep_global is true and
    // all is false.
    if (!keep_global || all) {
        for (HWND brush_window : state.brush_windows) delete_property_object(brush_window, kPropBrush);
        state.brush_windows.clear();
    }
}

std::shared_ptr<gfx::Bitmap> engine_picture(int resource_id) {
    auto& slot = engine().pictures[resource_id];
    // Loaded at the first request and shared afterwards. A failed load leaves the slot empty, so
    // the next request tries again.
    if (!slot) slot = load_picture(resources::blob(resource_id).copy());
    return slot;
}

std::shared_ptr<gfx::Bitmap> engine_display_picture(int resource_id) {
    // engine_picture fills a different cache, so this slot stays valid while it runs.
    auto& slot = engine().display_pictures[resource_id];
    if (!slot) slot = scaled_picture(engine_picture(resource_id));
    return slot;
}

std::shared_ptr<gfx::Bitmap> display_check_face(int face) {
    auto& slot = engine().display_check_faces[face];
    if (!slot) slot = scaled_picture(check_face(face));
    return slot;
}

std::shared_ptr<gfx::Bitmap> check_face(int face) {
    EngineState& state = engine();
    if (!state.check_strip_cut) {
        state.check_strip.load_strip(resources::blob(IDR_CHECKBOX_STRIP_PNG).copy());
        // Set whatever the load gave, so the strip is cut only once.
        state.check_strip_cut = true;
    }
    // Faces count from 1. The test comes before the cache lookup, which would otherwise add an
    // empty slot for a number out of range.
    if (face < 1 || face > state.check_strip.frame_count()) return nullptr;
    auto& slot = state.check_faces[face];
    if (!slot) slot = load_picture(state.check_strip.frame_image(face));
    return slot;
}

Text window_text(HWND window) {
    // Read as the system holds it: by the ANSI call, a text would pass
    // through the system's code page, which need not be 936.
    const int length = ::GetWindowTextLengthW(window);
    if (length <= 0) return Text();
    std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
    const int copied = ::GetWindowTextW(window, &text[0], length + 1);
    // Takes the count actually copied, not the buffer's size. For "abc" the length is 3, the
    // buffer has 4 places for the closing zero, and 3 characters are converted; a failed read
    // gives an empty text.
    return gbk::from_wide(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

}  // namespace skin
