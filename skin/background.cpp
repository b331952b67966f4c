#include "skin/background.h"

#include "controls/canvas_registry.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "skin/controls/container_layout.h"
#include "skin/controls/containers.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/rounded_rect.h"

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

INT_PTR property_value(HWND window, const char* key) { return read_property(window, key); }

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

// The record a control names ("Kj_FuID" or "Hw_FuID", else its own
// "Hw_lbID"): the skinned window it lies in, or its own, which its parents
// tell without a property read (a trip to the server under Wine).
std::size_t named_record(HWND window) { return find_owner_record(window); }

HWND top_level_of(std::size_t index) { return record_at(index).hwnd; }

}  // namespace

bool is_picture_host(HWND window) {
    controls::CanvasRegistry& panels = controls::canvas_registry();
    bool any_panel = false;
    for (std::size_t i = 1; i <= panels.count() && !any_panel; ++i) any_panel = panels.at(i).window != nullptr;
    return any_panel && property_value(window, kPropCanvasHost) == 1;
}

POINT client_origin(HWND window, int scroll_bar_thickness) {
    RECT outer, client;
    ::GetWindowRect(window, &outer);
    ::GetClientRect(window, &client);
    const LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
    int vertical = 0, horizontal = 0;
    if (style & WS_VSCROLL) vertical = scroll_bar_thickness >= 0 ? scroll_bar_thickness : ::GetSystemMetrics(SM_CXVSCROLL);
    if (style & WS_HSCROLL) horizontal = scroll_bar_thickness >= 0 ? scroll_bar_thickness : ::GetSystemMetrics(SM_CYHSCROLL);
    const int extra_w = (outer.right - outer.left) - client.right - vertical;
    const int extra_h = (outer.bottom - outer.top) - client.bottom - horizontal;
    return POINT{extra_w / 2, extra_h / 2};
}

namespace {

// Where a window's background comes from.
enum class Source { direct, nested, canvas };
struct Origin {
    Source source = Source::nested;
    HWND host = nullptr;  // canvas case: the picture host
};

// Walks up from the window: a picture host met first, a skinned window met
// before any container (direct), or a container on the way (nested, or its
// picture host when it lies on one).
Origin classify(HWND window) {
    for (HWND walk = window; walk; walk = ::GetParent(walk)) {
        if (is_picture_host(walk)) return Origin{Source::canvas, walk};
        if (find_window_record(walk)) return Origin{Source::direct, nullptr};
        if (walk != window && container_record(walk)) {
            if (const INT_PTR nested = property_value(walk, kPropNestedHost))
                return Origin{Source::canvas, reinterpret_cast<HWND>(nested)};
            return Origin{Source::nested, nullptr};
        }
    }
    return Origin{Source::nested, nullptr};
}

// One composition: the part `rect` of the window (its own coordinates)
// goes to `target` at `at`. `in_place` follows the rules of a part redrawn
// into a finished image: tints only of containers with a colour, and a
// group box's tint clipped to a plain rectangle.
struct Composition {
    HWND window;
    RECT rect;
    HDC target;
    POINT at;
    int inset, corner;
    bool in_place;
    int width() const { return rect.right - rect.left; }
    int height() const { return rect.bottom - rect.top; }
};

bool copy_part(const Composition& c, HDC source, POINT from) {
    return source && ::BitBlt(c.target, c.at.x, c.at.y, c.width(), c.height(), source, from.x + c.rect.left,
                              from.y + c.rect.top, SRCCOPY);
}

bool copy_from_record(const Composition& c, std::size_t record) {
    return copy_part(c, record_at(record).dc_background.get(), offset_in(c.window, top_level_of(record)));
}

// The container entry of `window` in the record's list, or nullptr.
const ContainerSkin* container_in(std::size_t record, HWND window) {
    if (!record || !window) return nullptr;
    for (const ContainerSkin& tab : record_at(record).tabs)
        if (tab.hwnd == window) return &tab;
    return nullptr;
}

// A graphics on the target, clipped to the composed part, whose world
// coordinates are those of the window.
bool open_graphics(gfx::Graphics& graphics, const Composition& c) {
    // Pixel edges on whole coordinates: a tint ends where its shape ends.
    return graphics.from_dc(c.target) && graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias) &&
           graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHalf) &&
           graphics.set_clip_rect_i(c.at.x, c.at.y, c.width(), c.height()) &&
           graphics.translate_transform(float(c.at.x - c.rect.left), float(c.at.y - c.rect.top));
}

void fill_part(const Composition& c, COLORREF colour, int alpha) {
    gfx::Graphics graphics;
    gfx::SolidBrush brush;
    if (graphics.from_dc(c.target) && brush.create(to_argb(colour, alpha)))
        graphics.fill_rectangle_i(brush, c.at.x, c.at.y, c.width(), c.height());
}

RECT client_of(HWND window) {
    RECT client = {};
    ::GetClientRect(window, &client);
    return client;
}

// A group box's own area: the rounded frame below its caption line, or in a
// part redrawn in place the part less its top 4 pixels.
bool group_box_shape(gfx::GraphicsPath& path, const Composition& c) {
    if (!path.create()) return false;
    if (c.in_place)
        return path.add_rectangle_i(c.rect.left, c.rect.top + 4, c.width(), c.height() - 4);
    const RECT client = client_of(c.window);
    return rounded_rect_path(path, 0, 5, float(client.right), float(client.bottom - 6), 5);
}

// The container's own tint over its part, in its shape.
void apply_own_tint(const Composition& c, std::size_t record, const ContainerSkin& entry) {
    COLORREF colour = entry.tint_colour;
    int alpha = entry.tint_alpha;
    const bool from_parent = !c.in_place && property_value(c.window, kPropTintFromParent) > 0;
    HWND parent = ::GetParent(c.window);
    const ContainerSkin* parent_entry = container_in(record, parent);

    // A group box on a tinted container shows that tint around its frame.
    if (entry.kind == ContainerKind::group_box && parent_entry && has_tint(parent_entry->tint_colour) &&
        !is_picture_host(parent)) {
        gfx::Graphics graphics;
        gfx::GraphicsPath shape;
        gfx::SolidBrush brush;
        if (open_graphics(graphics, c) && group_box_shape(shape, c) &&
            graphics.set_clip_path(shape, Gdiplus::CombineModeExclude) &&
            brush.create(to_argb(parent_entry->tint_colour, parent_entry->tint_alpha)))
            graphics.fill_rectangle_i(brush, c.rect.left, c.rect.top, c.width(), c.height());
    }

    if (from_parent) {
        if (!parent_entry) return;
        colour = parent_entry->tint_colour;
        alpha = parent_entry->tint_alpha;
    } else if (!has_tint(colour)) {
        return;
    }
    gfx::Graphics graphics;
    gfx::GraphicsPath path;
    gfx::SolidBrush brush;
    if (!open_graphics(graphics, c) || !brush.create(to_argb(colour, alpha))) return;
    bool shaped = false;
    if (entry.kind == ContainerKind::group_box) {
        shaped = group_box_shape(path, c);
    } else if (entry.kind == ContainerKind::tab_control) {
        const RECT page = tab_page_rect(c.window);
        shaped = path.create() && rounded_rect_path(path, float(page.left), float(page.top),
                                                    float(page.right - page.left), float(page.bottom - page.top), 5);
    } else if (c.inset >= 0 && c.corner >= 0) {
        // Measured from the part itself.
        const float x = float(c.rect.left + c.inset), y = float(c.rect.top + c.inset);
        shaped = path.create() && rounded_rect_path(path, x, y, float(c.width() - 2 * c.inset),
                                                    float(c.height() - 2 * c.inset), c.corner);
    } else {
        graphics.fill_rectangle_i(brush, c.rect.left, c.rect.top, c.width(), c.height());
        return;
    }
    if (shaped && graphics.set_clip_path(path, Gdiplus::CombineModeIntersect)) graphics.fill_path(brush, path);
}

// A control on a container takes the tint of the nearest container that
// paints itself, up to (not including) `stop`.
void apply_enclosing_tint(const Composition& c, std::size_t record, HWND stop) {
    for (HWND walk = ::GetParent(c.window); walk && walk != stop; walk = ::GetParent(walk)) {
        const ContainerSkin* entry = container_in(record, walk);
        if (!entry || !entry->paint_enabled) continue;
        if (has_tint(entry->tint_colour)) fill_part(c, entry->tint_colour, entry->tint_alpha);
        return;
    }
}

// The window's own tint when it is a container, else its enclosing one's.
void apply_tints(const Composition& c, std::size_t record, HWND stop) {
    if (const ContainerSkin* own = container_in(record, c.window))
        apply_own_tint(c, record, *own);
    else
        apply_enclosing_tint(c, record, stop);
}

bool compose(const Composition& c, const Origin& origin) {
    switch (origin.source) {
    case Source::direct: {
        const std::size_t record = find_owner_record(c.window);
        if (!record || !copy_from_record(c, record)) return false;
        if (const ContainerSkin* own = container_in(record, c.window)) apply_own_tint(c, record, *own);
        return true;
    }
    case Source::nested: {
        const std::size_t record = find_owner_record(c.window);
        if (!record || !copy_from_record(c, record)) return false;
        apply_tints(c, record, top_level_of(record));
        return true;
    }
    case Source::canvas: {
        HWND host = origin.host;
        if (c.window == host) {
            // A host on another host shows that one's picture behind it.
            const auto above = reinterpret_cast<HWND>(property_value(host, kPropNestedHost));
            if (above && copy_part(c, reinterpret_cast<HDC>(::GetPropA(above, kPropCanvasPicture)),
                                   offset_in(c.window, above)))
                return true;
            const std::size_t record = find_owner_record(host);
            return record && copy_from_record(c, record);
        }
        const std::size_t record = find_owner_record(c.window);
        // Until the host has composed its picture, the skin stands in.
        if (!copy_part(c, reinterpret_cast<HDC>(::GetPropA(host, kPropCanvasPicture)), offset_in(c.window, host)) &&
            !(record && copy_from_record(c, record)))
            return false;
        if (record) apply_tints(c, record, host);
        return true;
    }
    }
    return false;
}

}  // namespace

win::BitmapDC compose_background(HWND window, const RECT& rect, int inset, int corner) {
    const PaintScope scope;
    ++engine().counts.background_compositions;
    const Origin origin = classify(window);
    if (origin.source == Source::nested && !find_owner_record(window)) return win::BitmapDC();
    win::BitmapDC image = new_memory_dc(rect.right - rect.left, rect.bottom - rect.top);
    if (!image) return image;
    const Composition c{window, rect, image.get(), POINT{0, 0}, inset, corner, false};
    if (!compose(c, origin)) return win::BitmapDC();
    return image;
}

bool compose_background_into(HWND window, HDC dc, const RECT& rect) {
    const PaintScope scope;
    if (!dc || rect.right <= rect.left || rect.bottom <= rect.top) return false;
    ++engine().counts.background_compositions;
    const Composition c{window, rect, dc, POINT{rect.left, rect.top}, -1, -1, true};
    return compose(c, classify(window));
}

void mirror_to_composite(HWND window, HDC image, bool, bool use_window_rect) {
    const PaintScope scope;
    const std::size_t index = named_record(window);
    if (!index || !image) return;
    WindowSkinRecord& record = record_at(index);
    HDC frame = record.dc_frame.get();
    if (!frame) return;
    ++engine().counts.control_paints;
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
        if (!::IsWindowVisible(child) || (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT)) continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, record.hwnd, reinterpret_cast<POINT*>(&rect), 2);
        ::ExcludeClipRect(frame, rect.left, rect.top, rect.right, rect.bottom);
    }
    ::BitBlt(frame, target.x, target.y, extent.right, extent.bottom, image, 0, 0, SRCCOPY);
    ::SelectClipRgn(frame, nullptr);
}

void restore_from_composite(HWND window, bool, bool exclude_skinned_only, HDC paint_dc) {
    const PaintScope scope;
    const std::size_t index = named_record(window);
    if (!index) return;
    const WindowSkinRecord& record = record_at(index);
    HDC frame = record.dc_frame.get();
    if (!frame) return;
    ++engine().counts.composite_restores;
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
            if (!::IsWindowVisible(child) || !property_value(child, kPropOwner)) continue;
            if (::GetWindowLongPtrW(child, GWL_EXSTYLE) & WS_EX_TRANSPARENT) continue;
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
    const PaintScope scope;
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
    if (!parent || property_value(parent, kPropCanvasPanel)) return;
    const INT_PTR owner = property_value(parent, kPropOwner);
    ContainerSkin* entry = nullptr;
    if (owner > 0 && container_record(parent, &entry) == static_cast<std::size_t>(owner) && entry)
        entry->dirty = entry->child_moved = true;
}

}  // namespace skin
