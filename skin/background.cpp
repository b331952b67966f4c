#include "skin/background.h"

#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "skin/engine.h"
#include "skin/paint.h"

namespace skin {

namespace {

const char kPropNestedHost[] = "Mb_zpf";
const char kPropCanvasPanel[] = "Wxk_LBID";
const char kPropTintFromParent[] = "Zqk_LbID";
const char kPropWashColour[] = "Kj_bjys";
const char kPropWashAlpha[] = "Kj_bjystmd";
const char kPropOwnWash[] = "Zqk_Szqk";
const char kPropOwnWashColour[] = "Zqk_bjs";
const char kPropOwnWashAlpha[] = "Zqk_bjstmd";

INT_PTR property_value(HWND window, const char* key) {
    return reinterpret_cast<INT_PTR>(::GetPropA(window, key));
}

// The record whose `tabs` list holds the window, and the entry; 0 for none.
std::size_t container_record(HWND window, ContainerSkin** entry = nullptr) {
    EngineState& state = engine();
    for (std::size_t index = 1; index <= state.registry.count(); ++index)
        for (ContainerSkin& tab : record_at(index).tabs)
            if (tab.hwnd == window) {
                if (entry) *entry = &tab;
                return index;
            }
    return 0;
}

// Where `window`'s rectangle lies in `reference`'s client coordinates.
POINT offset_in(HWND window, HWND reference) {
    RECT rect;
    ::GetWindowRect(window, &rect);
    POINT corner = {rect.left, rect.top};
    ::ScreenToClient(reference, &corner);
    return corner;
}

// The record a control names: "Kj_FuID" or "Hw_FuID", else its own "Hw_lbID".
std::size_t named_record(HWND window, bool use_toolbar_ids) {
    const INT_PTR owner = property_value(window, use_toolbar_ids ? kPropToolbarOwner : kPropOwner);
    if (owner == 0) return record_of(window);
    return engine().registry.valid_index(static_cast<std::size_t>(owner)) ? static_cast<std::size_t>(owner) : 0;
}

HWND top_level_of(std::size_t index) { return record_at(index).hwnd; }

bool copy_from(HDC target, HDC source, POINT at, int width, int height) {
    return source && ::BitBlt(target, 0, 0, width, height, source, at.x, at.y, SRCCOPY);
}

}  // namespace

POINT client_origin(HWND window, int scroll_bar_thickness) {
    RECT outer, client;
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    const LONG_PTR style = ::GetWindowLongPtrA(window, GWL_STYLE);
    int vertical = 0, horizontal = 0;
    if (style & WS_VSCROLL) vertical = scroll_bar_thickness >= 0 ? scroll_bar_thickness : ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) horizontal = scroll_bar_thickness >= 0 ? scroll_bar_thickness : ::GetSystemMetrics(SM_CYHSCROLL);
    const int extra_w = (outer.right - outer.left) - client.right - vertical;
    const int extra_h = (outer.bottom - outer.top) - client.bottom - horizontal;
    return POINT{extra_w / 2, extra_h / 2};
}

win::BitmapDC compose_background(HWND window, const RECT& rect) {
    const int width = rect.right - rect.left, height = rect.bottom - rect.top;
    HWND host = nullptr;
    std::size_t record = 0;
    for (HWND walk = window; walk && !host && !record; walk = ::GetParent(walk)) {
        if (property_value(walk, kPropCanvasHost) == 1) {
            host = walk;
        } else if (const std::size_t own = find_window_record(walk)) {
            record = own;
        } else if (const std::size_t owner = container_record(walk)) {
            const INT_PTR nested = property_value(walk, kPropNestedHost);
            if (nested)
                host = reinterpret_cast<HWND>(nested);
            else
                record = owner;
        }
    }
    if (!host && !record) return win::BitmapDC();
    win::BitmapDC image = new_memory_dc(width, height);
    if (!image) return image;

    if (host) {
        HDC picture = reinterpret_cast<HDC>(::GetPropA(host, kPropCanvasPicture));
        if (window != host && picture) {
            const POINT at = offset_in(window, host);
            copy_from(image.get(), picture, POINT{at.x + rect.left, at.y + rect.top}, width, height);
            return image;
        }
        record = find_owner_record(host);
        if (!record) return win::BitmapDC();
    }
    const WindowSkinRecord& owner = record_at(record);
    const POINT at = offset_in(window, top_level_of(record));
    copy_from(image.get(), owner.dc_background.get(), POINT{at.x + rect.left, at.y + rect.top}, width, height);
    return image;
}

void mirror_to_composite(HWND window, HDC image, bool use_toolbar_ids, bool use_window_rect) {
    const std::size_t index = named_record(window, use_toolbar_ids);
    if (!index || !image) return;
    WindowSkinRecord& record = record_at(index);
    HDC frame = record.dc_frame.get();
    if (!frame) return;
    POINT target = offset_in(window, record.hwnd);
    RECT extent;
    if (use_window_rect) {
        ::GetWindowRect(window, &extent);
        ::OffsetRect(&extent, -extent.left, -extent.top);
    } else {
        const POINT origin = client_origin(window);
        target.x += origin.x;
        target.y += origin.y;
        ::GetClientRect(window, &extent);
    }
    // Children that draw themselves are left out of the composite.
    for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child) || (::GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, record.hwnd, reinterpret_cast<POINT*>(&rect), 2);
        ::ExcludeClipRect(frame, rect.left, rect.top, rect.right, rect.bottom);
    }
    ::BitBlt(frame, target.x, target.y, extent.right, extent.bottom, image, 0, 0, SRCCOPY);
    ::SelectClipRgn(frame, nullptr);
}

void restore_from_composite(HWND window, bool use_toolbar_ids, bool exclude_skinned_only, HDC paint_dc) {
    const std::size_t index = named_record(window, use_toolbar_ids);
    if (!index) return;
    const WindowSkinRecord& record = record_at(index);
    HDC frame = record.dc_frame.get();
    if (!frame) return;
    POINT source = offset_in(window, record.hwnd);
    const POINT origin = client_origin(window);
    source.x += origin.x;
    source.y += origin.y;
    RECT client;
    ::GetClientRect(window, &client);
    if (exclude_skinned_only) {
        // Only children the engine paints are kept out; the others are
        // covered and repaint themselves.
        win::WindowDC screen(window);
        if (!screen) return;
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            if (!::IsWindowVisible(child) || !::GetPropA(child, kPropOwner)) continue;
            if (::GetWindowLongPtrA(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) continue;
            char class_name[16] = {};
            ::GetClassNameA(child, class_name, sizeof class_name);
            if (::lstrcmpiA(class_name, "Edit") == 0 && property_value(child, kPropTintFromParent) <= 0) continue;
            RECT rect;
            ::GetWindowRect(child, &rect);
            ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
            ::ExcludeClipRect(screen.get(), rect.left, rect.top, rect.right, rect.bottom);
        }
        ::BitBlt(screen.get(), 0, 0, client.right, client.bottom, frame, source.x, source.y, SRCCOPY);
        return;
    }
    ChildClippedDC target(window, paint_dc);
    if (target) ::BitBlt(target.get(), 0, 0, client.right, client.bottom, frame, source.x, source.y, SRCCOPY);
}

win::unique_hbitmap background_bitmap(HWND child) {
    RECT client;
    ::GetClientRect(child, &client);
    if (find_owner_record(child)) {
        const POINT origin = client_origin(child, 17);
        const RECT area = {origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
        win::BitmapDC image = compose_background(child, area);
        if (!image) return win::unique_hbitmap();
        COLORREF wash;
        int alpha;
        if (property_value(child, kPropOwnWash) == 1) {
            wash = COLORREF(property_value(child, kPropOwnWashColour));
            alpha = int(property_value(child, kPropOwnWashAlpha));
        } else {
            wash = COLORREF(property_value(child, kPropWashColour));
            alpha = int(property_value(child, kPropWashAlpha));
            if (wash == 0 && alpha == 0) {
                wash = 0xFFFFFF;
                alpha = engine().control_alpha;
            }
        }
        {
            gfx::Graphics graphics;
            gfx::SolidBrush brush;
            if (graphics.from_dc(image.get()) && brush.create(to_argb(wash, alpha)))
                graphics.fill_rectangle_i(brush, 0, 0, client.right, client.bottom);
        }
        return image.take_bitmap();
    }
    RECT outer;
    ::GetWindowRect(child, &outer);
    gfx::Bitmap plain;
    gfx::Graphics graphics;
    if (!plain.create_blank(std::max(1L, outer.right - outer.left), std::max(1L, outer.bottom - outer.top)) ||
        !graphics.from_image(plain))
        return win::unique_hbitmap();
    gfx::SolidBrush tint;
    graphics.clear(0xFFFFFFFF);
    if (tint.create(to_argb(engine().theme.base_colour, 30)))
        graphics.fill_rectangle_i(tint, 0, 0, plain.width(), plain.height());
    graphics.delete_();
    return plain.to_hbitmap(0);
}

void mark_parent_moved(HWND window) {
    HWND parent = ::GetParent(window);
    if (!parent || ::GetPropA(parent, kPropCanvasPanel)) return;
    const INT_PTR owner = property_value(parent, kPropOwner);
    ContainerSkin* entry = nullptr;
    if (owner > 0 && container_record(parent, &entry) == static_cast<std::size_t>(owner) && entry)
        entry->dirty = entry->child_moved = true;
}

}  // namespace skin
