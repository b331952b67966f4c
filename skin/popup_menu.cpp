#include "skin/popup_menu.h"

#include "base/ui_scale.h"
#include "base/window_subclass.h"
#include "gfx/graphics.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/popup_ids.h"
#include "skin/rounded_rect.h"

#include <cstring>
#include <utility>

namespace skin {

namespace {

const int kSeparatorHeight = 12;
const int kIconColumn = 20;
const int kTextLeft = 22;
const int kCheckSize = 14;
const int kCheckMarkFace = 3;  // the check-box strip's plain check mark
const int kImageSize = 16;
const BYTE kMenuWindowAlpha = 220;
const char kMenuWindowClass[] = "#32768";

PopupMenuState& state() { return engine().popup_menus; }

PopupMenu* menu_at(int number) {
    auto& menus = state().menus;
    return number >= 1 && number <= static_cast<int>(menus.size()) ? &menus[number - 1] : nullptr;
}

PopupItem* item_at(int menu_number, int item_number) {
    PopupMenu* menu = menu_at(menu_number);
    if (!menu || item_number < 1 || item_number > static_cast<int>(menu->items.size())) return nullptr;
    return &menu->items[item_number - 1];
}

int number_of(HMENU handle) {
    auto& menus = state().menus;
    for (std::size_t m = 0; m < menus.size(); ++m)
        if (handle && menus[m].hmenu.get() == handle) return static_cast<int>(m + 1);
    return 0;
}

// Puts an owner-drawn item into the system menu at `position` (by position).
bool insert_system_item(HMENU menu, UINT position, const PopupItem& item, UINT state, std::uintptr_t data) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_FTYPE | MIIM_STATE | MIIM_ID | MIIM_DATA | (item.submenu ? MIIM_SUBMENU : 0) |
                 (item.separator ? 0 : MIIM_STRING);
    // A separator stays owner-drawn, so the painter draws it, and is marked
    // a separator, so it can be neither selected nor chosen.
    info.fType = MFT_OWNERDRAW | (item.separator ? MFT_SEPARATOR : 0);
    info.fState = state;
    info.wID = item.id;
    info.hSubMenu = item.submenu;
    info.dwItemData = data;
    // The painter draws the text; the system keeps a copy for whoever reads
    // the menu from outside (accessibility tools, test probes).
    std::wstring text = gbk::to_wide(item.text);
    info.dwTypeData = &text[0];
    info.cch = static_cast<UINT>(text.size());
    return ::InsertMenuItemW(menu, position, TRUE, &info) != FALSE;
}

// Gives every item of every menu the id and item data of its place: places
// change when items are inserted and menus destroyed, and spare ids follow
// the order of all menus.
void renumber_items() {
    auto& menus = state().menus;
    std::vector<std::size_t> counts;
    for (const PopupMenu& menu : menus) counts.push_back(menu.items.size());
    const auto ids = assign_command_ids(counts);
    for (std::size_t m = 0; m < menus.size(); ++m)
        for (std::size_t i = 0; i < menus[m].items.size(); ++i) {
            PopupItem& item = menus[m].items[i];
            item.id = ids[m][i];
            MENUITEMINFOW info{};
            info.cbSize = sizeof info;
            info.fMask = MIIM_DATA | (item.submenu ? 0 : MIIM_ID);
            info.wID = item.id;
            info.dwItemData = popup_item_data(static_cast<int>(m + 1), static_cast<int>(i + 1));
            ::SetMenuItemInfoW(menus[m].hmenu.get(), static_cast<UINT>(i), TRUE, &info);
        }
}

// Takes a submenu out of an item without destroying it: DestroyMenu takes
// submenus down with it, and a submenu here is another engine menu that
// lives on. The item stays, as a plain one.
void detach_submenu(HMENU menu, UINT position, PopupItem& item, std::uintptr_t data) {
    const UINT kept = ::GetMenuState(menu, position, MF_BYPOSITION) & (MFS_GRAYED | MFS_CHECKED);
    ::RemoveMenu(menu, position, MF_BYPOSITION);
    item.submenu = nullptr;
    insert_system_item(menu, position, item, kept, data);
}

// Removes the submenu items of a menu about to be destroyed.
void release_submenus(PopupMenu& menu) {
    for (std::size_t i = menu.items.size(); i-- > 0;)
        if (menu.items[i].submenu) ::RemoveMenu(menu.hmenu.get(), static_cast<UINT>(i), MF_BYPOSITION);
}

COLORREF menu_colour(const PopupMenu& menu) {
    return menu.colour == -1 ? engine().theme.accent_colour : static_cast<COLORREF>(menu.colour);
}

UINT system_item_state(HMENU menu, UINT position) {
    MENUITEMINFOW info{};
    info.cbSize = sizeof info;
    info.fMask = MIIM_STATE;
    return ::GetMenuItemInfoW(menu, position, TRUE, &info) ? info.fState : 0;
}

void fill(gfx::Graphics& graphics, gfx::ARGB colour, float x, float y, float w, float h) {
    gfx::SolidBrush brush;
    if (brush.create(colour)) graphics.fill_rectangle(brush, x, y, w, h);
}

// The check mark face of the program's check-box strip, its top-left
// 14 x 14 (logical) pixels at (x, y).
void draw_check_glyph(gfx::Graphics& graphics, int x, int y) {
    const int size = ui::px(kCheckSize);
    if (const auto face = display_check_face(kCheckMarkFace))
        graphics.draw_image_rect_rect_i(*face, gfx::Rect{x, y, size, size}, gfx::Rect{0, 0, size, size});
}

// An item's picture, decoded and scaled to the icon size once.
std::shared_ptr<gfx::Bitmap> icon_picture(const ByteBuffer& image) {
    const auto picture = load_picture(image);
    if (!picture) return nullptr;
    const int size = ui::px(kImageSize);
    if (picture->width() == size && picture->height() == size) return picture;
    auto icon = std::make_shared<gfx::Bitmap>();
    if (!gfx::resize_picture(*picture, size, size, *icon)) return picture;
    return icon;
}

struct ItemLook {
    bool highlighted = false;
    bool checked = false;
    bool disabled = false;
};

void paint_item(gfx::Graphics& graphics, const PopupMenu& menu, const PopupItem& item, const ItemLook& look, int w,
                int h) {
    const SkinTheme& theme = engine().theme;
    const COLORREF colour = menu_colour(menu);
    if (!theme.picture) fill(graphics, to_argb(theme.base_colour, 255), 0, 0, float(w), float(h));
    else fill(graphics, to_argb(theme.base_colour, 150), 0, 0, float(w), float(h));
    fill(graphics, to_argb(0xFFFFFF, 230), 0, 0, float(w), float(h));

    const float icon_column = float(ui::px(kIconColumn));
    const int text_left = ui::px(kTextLeft), d = ui::px(1);
    fill(graphics, to_argb(colour, 60), 0, 0, icon_column, float(h));
    gfx::LinearGradientBrush column;
    if (column.from_rect(gfx::RectF{0, 0, icon_column, float(h)}, to_argb(0xFFFFFF, 60), to_argb(0xFFFFFF, 50),
                         Gdiplus::LinearGradientModeHorizontal))
        graphics.fill_rectangle(column, 0, 0, icon_column, float(h));

    if (item.separator) {
        // A dark line over a light one: an engraved rule.
        gfx::Pen dark, light;
        const int right = w - ui::px(4), y = h / 2;
        if (dark.create(to_argb(0, 60), float(d))) graphics.draw_line_i(dark, text_left, y, right, y);
        if (light.create(to_argb(0xFFFFFF, 255), float(d))) graphics.draw_line_i(light, text_left, y + d, right, y + d);
        return;
    }

    if (look.highlighted) {
        gfx::GraphicsPath outline;
        gfx::LinearGradientBrush face;
        // One pixel more above and below than the path: the brush tiles, and
        // its first row would otherwise take the far colour.
        if (rounded_rect_path(outline, 0, 0, float(w - 2 * d), float(h - d), ui::px(4)) &&
            face.from_rect(gfx::RectF{0, -1, float(w), float(h + 1)}, to_argb(0xFFFFFF, 100), to_argb(colour, 50),
                           Gdiplus::LinearGradientModeVertical)) {
            graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
            graphics.fill_path(face, outline);
            graphics.set_smoothing_mode(Gdiplus::SmoothingModeDefault);
        }
    }
    const int icon_left = ui::px(3);
    if (look.checked) draw_check_glyph(graphics, icon_left, (h - ui::px(kCheckSize)) / 2);
    if (item.picture) {
        const int size = ui::px(kImageSize);
        graphics.draw_image_rect_i(*item.picture, icon_left, (h - size) / 2, size, size);
    }

    TextStyle style;
    style.font = item.font;
    style.size = float(item.font_size);
    style.bold = (item.font_style & 1) != 0;
    style.line_align = 1;
    style.no_wrap = true;
    draw_plain_text(graphics, item.text, gfx::RectF{float(text_left), float(ui::px(2)), float(w - text_left), float(h)},
                    look.disabled ? 0x808080 : item.text_colour, style);
}

// The menu window's border: the skin's ground with a dark and an accent
// rounded outline, copied around the client area.
void paint_menu_border(HWND window) {
    RECT frame;
    if (!::GetWindowRect(window, &frame)) return;
    const int w = frame.right - frame.left, h = frame.bottom - frame.top;
    win::BitmapDC image = new_memory_dc(w, h);
    if (!image) return;
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return;
        const SkinTheme& theme = engine().theme;
        fill(graphics, to_argb(theme.base_colour, 255), 0, 0, float(w), float(h));
        fill(graphics, to_argb(0xFFFFFF, 230), 0, 0, float(w), float(h));
        gfx::GraphicsPath outline;
        gfx::Pen dark, accent;
        const float d = float(ui::px(1));
        if (rounded_rect_path(outline, 0, 0, float(w - 1), float(h - 1), ui::px(5))) {
            graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
            if (dark.create(to_argb(0, 150), d)) graphics.draw_path(dark, outline);
            if (accent.create(to_argb(theme.accent_colour, 60), d)) graphics.draw_path(accent, outline);
        }
    }
    win::WholeWindowDC target(window);
    if (!target) return;
    RECT client;
    ::GetClientRect(window, &client);
    POINT origin{0, 0};
    ::ClientToScreen(window, &origin);
    const int left = origin.x - frame.left, top = origin.y - frame.top;
    ::ExcludeClipRect(target.get(), left, top, left + client.right, top + client.bottom);
    ::BitBlt(target.get(), 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
}

// The menu window keeps the border painted on it: the system's frame would
// paint over it.
LRESULT CALLBACK menu_window_handler(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCPAINT) return 0;
    return win::call_previous(window, menu_window_handler, message, wparam, lparam);
}

void CALLBACK on_menu_event(HWINEVENTHOOK hook, DWORD event, HWND window, LONG, LONG, DWORD, DWORD) {
    // An event queued before the hook went, or for a hook that is not ours
    // any more, finds no menu of ours waiting.
    PopupMenuState& popups = state();
    if (event != EVENT_SYSTEM_MENUPOPUPSTART || !hook || hook != popups.menu_hook.get() || !window) return;
    char name[16] = {};
    if (!::GetClassNameA(window, name, sizeof name) || std::strcmp(name, kMenuWindowClass) != 0) return;
    popups.menu_hook.reset();
    skin_menu_window(window);
}

}  // namespace

int create_popup_menu(std::optional<int> item_width, std::optional<int> item_height) {
    auto& menus = state().menus;
    if (menus.size() >= static_cast<std::size_t>(kMaxPopupNumber)) return 0;
    PopupMenu menu;
    menu.hmenu.reset(::CreatePopupMenu());
    if (!menu.hmenu) return 0;
    menu.item_width = item_width.value_or(150);
    menu.item_height = item_height.value_or(22);
    menu.colour = -1;
    menus.push_back(std::move(menu));
    return static_cast<int>(menus.size());
}

int add_popup_item(int number, const Text& text, const ByteBuffer& image, bool separator, bool grayed, bool checked,
                   std::optional<int> submenu, std::optional<int> position) {
    PopupMenu* menu = menu_at(number);
    if (!menu) return 0;
    const int count = static_cast<int>(menu->items.size());
    if (count >= kMaxPopupNumber) return 0;

    PopupItem item;
    item.image = image;
    item.picture = icon_picture(image);
    item.text = text;
    item.separator = separator;
    // A menu cannot open itself.
    if (submenu && *submenu != number)
        if (const PopupMenu* opened = menu_at(*submenu)) item.submenu = opened->hmenu.get();
    const int place = position && *position >= 1 && *position <= count + 1 ? *position : count + 1;

    // The ids of all items once this one is in; refused when none is left.
    std::vector<std::size_t> counts;
    for (const PopupMenu& each : state().menus) counts.push_back(each.items.size());
    counts[static_cast<std::size_t>(number - 1)] += 1;
    const auto ids = assign_command_ids(counts);
    item.id = ids[static_cast<std::size_t>(number - 1)][static_cast<std::size_t>(place - 1)];
    if (item.id == 0) return 0;

    const UINT flags = (grayed ? MFS_GRAYED : 0) | (checked ? MFS_CHECKED : 0);
    if (!insert_system_item(menu->hmenu.get(), static_cast<UINT>(place - 1), item, flags,
                            popup_item_data(number, place)))
        return 0;
    menu->items.insert(menu->items.begin() + (place - 1), std::move(item));
    renumber_items();
    return 1;
}

int set_popup_callback(int number, PopupCallback callback) {
    PopupMenu* menu = menu_at(number);
    if (!menu) return 0;
    menu->on_item = std::move(callback);
    return 1;
}

int set_popup_item(int number, int item_number, const Text* text, const ByteBuffer* image) {
    PopupItem* item = item_at(number, item_number);
    if (!item) return 0;
    if (text) {
        item->text = *text;
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STRING;
        std::wstring wide = gbk::to_wide(item->text);
        info.dwTypeData = &wide[0];
        info.cch = static_cast<UINT>(wide.size());
        ::SetMenuItemInfoW(menu_at(number)->hmenu.get(), static_cast<UINT>(item_number - 1), TRUE, &info);
    }
    if (image) {
        item->image = *image;
        item->picture = icon_picture(*image);
    }
    return 1;
}

int show_popup_menu(int number, HWND owner, int x, int y) {
    const PopupMenu* menu = menu_at(number);
    if (!menu) return 0;
    HMENU handle = menu->hmenu.get();
    if (owner && !::GetMenu(owner)) {
        // The owner gets an empty menu bar, which the engine destroys with it.
        win::unique_hmenu bar(::CreateMenu());
        if (bar && ::SetMenu(owner, bar.get())) ::SetPropA(owner, kPropWindowMenu, bar.release());
    }
    // A menu opened from the notification area closes on a click elsewhere
    // only when its owner is in the foreground, and for good only once the
    // owner has handled one more message.
    ::SetForegroundWindow(owner);
    ::TrackPopupMenu(handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_LEFTBUTTON, x, y, 0, owner, nullptr);
    ::PostMessageW(owner, WM_NULL, 0, 0);
    return 1;
}

int destroy_popup_menu(std::optional<int> number) {
    PopupMenuState& popups = state();
    if (!number) {
        for (PopupMenu& menu : popups.menus) release_submenus(menu);
        popups.menus.clear();
        popups.menu_hook.reset();
        return 1;
    }
    PopupMenu* victim = menu_at(*number);
    if (!victim) return 0;
    HMENU handle = victim->hmenu.get();
    for (std::size_t m = 0; m < popups.menus.size(); ++m)
        for (std::size_t i = 0; i < popups.menus[m].items.size(); ++i)
            if (popups.menus[m].items[i].submenu == handle)
                detach_submenu(popups.menus[m].hmenu.get(), static_cast<UINT>(i), popups.menus[m].items[i],
                               popup_item_data(static_cast<int>(m + 1), static_cast<int>(i + 1)));
    release_submenus(*victim);
    popups.menus.erase(popups.menus.begin() + (*number - 1));
    renumber_items();
    return 1;
}

int popup_menu_count() { return static_cast<int>(state().menus.size()); }

HMENU popup_menu_handle(int number) {
    const PopupMenu* menu = menu_at(number);
    return menu ? menu->hmenu.get() : nullptr;
}

Text popup_item_text(int number, int item_number) {
    const PopupItem* item = item_at(number, item_number);
    return item ? item->text : Text();
}

UINT popup_command_id(int number, int item_number) {
    if (const PopupItem* item = item_at(number, item_number)) return item->submenu ? 0 : item->id;
    // Not an item here (another process's menu, say): its id as numbered
    // when it is decimal, which depends on nothing but the two numbers.
    return decimal_command_id(number, item_number);
}

bool dispatch_popup_command(WPARAM command) {
    // Menu commands carry a 16-bit id and nothing above it.
    if (command == 0 || command > 0xFFFF) return false;
    auto& menus = state().menus;
    for (PopupMenu& menu : menus)
        for (std::size_t i = 0; i < menu.items.size(); ++i) {
            const PopupItem& item = menu.items[i];
            if (item.submenu || item.id != command) continue;
            // A copy: the callback may destroy the menu it belongs to.
            const PopupCallback callback = menu.on_item;
            if (callback) callback(static_cast<int>(i + 1));
            return true;
        }
    return false;
}

bool measure_popup_item(MEASUREITEMSTRUCT& measure) {
    if (measure.CtlType != ODT_MENU) return false;
    const PopupItemRef ref = decode_item_data(measure.itemData);
    const PopupItem* item = item_at(ref.menu, ref.item);
    if (!item || (!item->submenu && measure.itemID != item->id)) return false;
    const PopupMenu& menu = *menu_at(ref.menu);
    // Sizes are given in logical pixels.
    measure.itemWidth = static_cast<UINT>(ui::px(menu.item_width));
    measure.itemHeight = static_cast<UINT>(ui::px(item->separator ? kSeparatorHeight : menu.item_height));
    return true;
}

bool draw_popup_item(const DRAWITEMSTRUCT& draw, std::size_t record_index) {
    if (draw.CtlType != ODT_MENU) return false;
    const PopupItemRef ref = decode_item_data(draw.itemData);
    const PopupMenu* menu = menu_at(ref.menu);
    const PopupItem* item = item_at(ref.menu, ref.item);
    if (!item || menu->hmenu.get() != reinterpret_cast<HMENU>(draw.hwndItem)) return false;

    const int w = draw.rcItem.right - draw.rcItem.left, h = draw.rcItem.bottom - draw.rcItem.top;
    win::BitmapDC image = new_memory_dc(w, h);
    if (!image) return true;
    const WindowSkinRecord* owner =
        engine().registry.valid_index(record_index) ? &record_at(record_index) : nullptr;
    if (engine().theme.picture && owner && owner->dc_background)
        ::BitBlt(image.get(), 0, 0, w, h, owner->dc_background.get(), draw.rcItem.left,
                 draw.rcItem.top + owner->caption_height, SRCCOPY);
    const UINT system_state = system_item_state(menu->hmenu.get(), static_cast<UINT>(ref.item - 1));
    ItemLook look;
    look.highlighted = (system_state & MFS_HILITE) != 0 || (draw.itemState & ODS_SELECTED) != 0;
    look.checked = (system_state & MFS_CHECKED) != 0;
    look.disabled = (draw.itemState & ODS_DISABLED) != 0;
    {
        gfx::Graphics graphics;
        if (!graphics.from_dc(image.get())) return true;
        paint_item(graphics, *menu, *item, look, w, h);
    }
    ::BitBlt(draw.hDC, draw.rcItem.left, draw.rcItem.top, w, h, image.get(), 0, 0, SRCCOPY);
    return true;
}

void on_init_menu_popup(HMENU menu) {
    if (!number_of(menu)) return;
    PopupMenuState& popups = state();
    // One hook at a time: a menu opened again before the last one popped up
    // must not leave that one's hook behind.
    popups.menu_hook.reset();
    popups.menu_hook.reset(::SetWinEventHook(EVENT_SYSTEM_MENUPOPUPSTART, EVENT_SYSTEM_MENUPOPUPSTART, nullptr,
                                             on_menu_event, ::GetCurrentProcessId(), 0, WINEVENT_OUTOFCONTEXT));
}

void on_menu_loop_end() { state().menu_hook.reset(); }

void skin_menu_window(HWND window) {
    if (!::IsWindow(window)) return;
    const LONG_PTR extended = ::GetWindowLongPtrW(window, GWL_EXSTYLE);
    if (!(extended & WS_EX_LAYERED)) {
        ::SetWindowLongPtrW(window, GWL_EXSTYLE, extended | WS_EX_LAYERED);
        ::SetLayeredWindowAttributes(window, 0, kMenuWindowAlpha, LWA_ALPHA);
    }
    win::install_subclass<menu_window_handler>(window, kPropPreviousProc);
    RECT frame;
    ::GetWindowRect(window, &frame);
    win::unique_hrgn region(::CreateRoundRectRgn(0, 0, frame.right - frame.left + 1, frame.bottom - frame.top + 1, ui::px(4), ui::px(4)));
    // The window owns the region once it takes it.
    if (region && ::SetWindowRgn(window, region.get(), TRUE)) region.release();
    paint_menu_border(window);
}

bool popup_hook_installed() { return static_cast<bool>(state().menu_hook); }

}  // namespace skin
