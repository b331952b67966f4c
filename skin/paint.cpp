/*
 * Composes each skinned window in memory and copies the result to the screen, and supplies the
 * picture, font and text helpers the painters share. compose_window takes a base layer that is
 * kept until its key changes, copies it, draws title, caption buttons and status panes on the
 * copy, and sends that to the window around its visible children. set_theme swaps the engine's
 * theme and raises a generation number that makes the base layers stale before it recomposes the
 * visible windows. Fonts and resolved face names are kept in the engine's maps. GDI and GDI+ write
 * to the same memory DCs, so the order of draws and flushes matters.
 */
#include "skin/paint.h"

#include "base/ui_scale.h"

#include "controls/canvas_registry.h"
#include "gfx/brushes.h"
#include "gfx/core.h"
#include "base/gbk_wide.h"
#include "base/registry_key.h"
#include "base/win_handles.h"
#include "gfx/path.h"
#include "gfx/pen.h"
#include "skin/engine.h"
#include "skin/rounded_rect.h"
#include "skin/skinned_window.h"

#include <algorithm>
#include <random>
#include <vector>

namespace skin {

namespace {



int string_format_flags(const TextStyle& style) {
    // The line-limit flag (0x2000) would drop a line that does not fit
    // whole; text may run past its box instead.
    int flags = Gdiplus::StringFormatFlagsNoClip;
    if (style.no_wrap) flags |= Gdiplus::StringFormatFlagsNoWrap;
    return flags;
}

bool make_format(gfx::StringFormat& format, const TextStyle& style) {
    if (!format.create(string_format_flags(style))) return false;
    // A value outside 0..2 is pulled to the nearer end, so 7 becomes 2 (far) and the cast yields
    // one of the three alignments.
    format.set_align(static_cast<Gdiplus::StringAlignment>(std::clamp(style.align, 0, 2)));
    format.set_line_align(static_cast<Gdiplus::StringAlignment>(std::clamp(style.line_align, 0, 2)));
    if (style.trimming) format.set_trimming(Gdiplus::StringTrimmingEllipsisCharacter);
    return true;
}

// The glow's blur rests on this interpolation: draw_glow_text shrinks the text with it and
// enlarges it again.
void set_smooth_scaling(gfx::Graphics& graphics) {
    graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
    graphics.set_interpolation_mode(Gdiplus::InterpolationModeHighQualityBicubic);
    graphics.set_compositing_quality(Gdiplus::CompositingQualityHighQuality);
    graphics.set_pixel_offset_mode(Gdiplus::PixelOffsetModeHighQuality);
}

// Goes through GDI at once, unlike GDI+ drawing, which may still be pending on the same DC; see
// the flush in paint_background.
void fill_solid(HDC dc, const RECT& rect, COLORREF colour) {
    win::unique_hbrush brush(::CreateSolidBrush(colour));
    if (brush) ::FillRect(dc, &rect, brush.get());
}

// The picture placed as its image mode says.
void draw_placed(gfx::Graphics& graphics, const gfx::Bitmap& picture, int mode, int w, int h) {
    // Placed at its own size in logical pixels (the base layer that holds
    // it is drawn once per size, so the scaling is not repeated per paint).
    const int pw = ui::px(picture.width()), ph = ui::px(picture.height());
    if (pw <= 0 || ph <= 0) return;
    // Mode 1 sets the picture flush right: 300 wide in a window of 800, it starts at 500. Mode 2
    // centres it, and a picture larger than the window gets a negative offset that cuts both sides
    // alike. Mode 3 stretches it without keeping its proportions.
    switch (mode) {
    case 0: graphics.draw_image_rect_i(picture, 0, 0, pw, ph); break;
    case 1: graphics.draw_image_rect_i(picture, w - pw, 0, pw, ph); break;
    case 2: graphics.draw_image_rect_i(picture, (w - pw) / 2, (h - ph) / 2, pw, ph); break;
    case 3: graphics.draw_image_rect_i(picture, 0, 0, w, h); break;
    default: {
        // Tiled across the width, every second copy mirrored.
        gfx::TextureBrush tiles;
        if (tiles.create(picture, Gdiplus::WrapModeTileFlipX)) {
            const float scale = float(ui::scale());
            // The brush repeats at the picture's own pixel size, so it is scaled to agree with ph:
            // at scale 1.5 a tile 200 wide spans 300.
            if (scale != 1.0f) tiles.scale_transform(scale, scale);
            // One row of tiles, ph high; what lies below keeps the colour paint_background filled
            // in first.
            graphics.fill_rectangle_i(tiles, 0, 0, w, ph);
        }
        break;
    }
    }
}

}  // namespace

win::BitmapDC new_memory_dc(int width, int height) {
    // A minimised window has an empty client area and ends up here. The empty BitmapDC tests
    // false, and compose_window then stops early.
    if (width <= 0 || height <= 0) return win::BitmapDC();
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    return win::BitmapDC(bitmap, width, height);
}

win::BitmapDC new_alpha_dc(int width, int height) {
    // A fresh DIB section is all zeros: transparent black with alpha, what a
    // cleared toolkit bitmap converts to.
    return new_memory_dc(width, height);
}

// The region is set in window coordinates but measured from the client area, so the shape fits a
// window whose client area fills it entirely.
void round_window(HWND window) {
    RECT client;
    ::GetClientRect(window, &client);
    ::SetWindowRgn(window, nullptr, FALSE);
    ::SetWindowPos(window, nullptr, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // The window owns the region from here on.
    const int corner = ui::px(5);
    // A region leaves out its right and bottom edges; without the extra pixel the last column and
    // row of the window would be cut off.
    HRGN region = ::CreateRoundRectRgn(0, 0, client.right + 1, client.bottom + 1, corner, corner);
    // SetWindowRgn takes the region over when it succeeds, so it is deleted here after a refusal
    // and must not be touched otherwise.
    if (region && !::SetWindowRgn(window, region, FALSE)) ::DeleteObject(region);
}

std::shared_ptr<gfx::Bitmap> load_picture(const ByteBuffer& bytes) {
    if (bytes.empty()) return nullptr;
    auto picture = std::make_shared<gfx::Bitmap>();
    // A picture without area counts as undecodable. Callers rely on this: a non-null picture has
    // at least one column and one row, so w - 1 and h - 1 are valid positions.
    if (!picture->load_bytes(bytes) || picture->width() <= 0 || picture->height() <= 0) return nullptr;
    return picture;
}

std::shared_ptr<gfx::Bitmap> scaled_picture(const std::shared_ptr<gfx::Bitmap>& picture) {
    // At scale 1 the result is the same shared object as the argument, not a copy, so a change to
    // one shows in the other.
    if (!picture || ui::scale() == 1.0) return picture;
    auto scaled = std::make_shared<gfx::Bitmap>();
    if (!gfx::resize_picture(*picture, ui::px(picture->width()), ui::px(picture->height()), *scaled)) return picture;
    return scaled;
}

std::shared_ptr<gfx::Bitmap> load_display_picture(const ByteBuffer& bytes) {
    return scaled_picture(load_picture(bytes));
}

namespace {

// An empty name counts as lacking, which lets find_drawing_face test the results of its lookups
// without a check of its own.
bool has_family(const std::wstring& face) {
    gfx::FontFamily family;
    return !face.empty() && family.from_name_wide(face);
}

// The family the system puts in place of a face it lacks, as GDI does;
// empty when none is set.
std::wstring substitute_face(const std::wstring& face) {
    HKEY opened = nullptr;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Microsoft\\Windows NT\\CurrentVersion\\FontSubstitutes", 0,
                        KEY_QUERY_VALUE, &opened) != ERROR_SUCCESS)
        return std::wstring();
    win::unique_hkey key(opened);
    wchar_t value[LF_FACESIZE * 2] = {};
    // A registry string need not end in a zero. The buffer starts zeroed and the size offered is
    // one character short of it, so a terminator remains. A value too long for that makes the
    // query fail, and the result is empty.
    DWORD size = sizeof value - sizeof value[0], type = 0;
    if (::RegQueryValueExW(key.get(), face.c_str(), nullptr, &type, reinterpret_cast<BYTE*>(value), &size) !=
            ERROR_SUCCESS ||
        type != REG_SZ)
        return std::wstring();
    // Without a comma find returns npos and substr keeps the whole name; "Arial,0" becomes
    // "Arial".
    std::wstring name(value);
    // A value may name the character set after a comma.
    return name.substr(0, name.find(L','));
}

// The English names of the Chinese faces the skin names: a system whose
// language is not Chinese may know a face by that name only.
std::wstring english_face(const std::wstring& face) {
    static const wchar_t* const kNames[][2] = {
        {L"宋体", L"SimSun"}, {L"新宋体", L"NSimSun"}, {L"黑体", L"SimHei"},
        {L"微软雅黑", L"Microsoft YaHei"}, {L"楷体", L"KaiTi"}, {L"仿宋", L"FangSong"},
    };
    for (const auto& names : kNames)
        if (face == names[0]) return names[1];
    return std::wstring();
}

int CALLBACK collect_face(const LOGFONTW* font, const TEXTMETRICW*, DWORD type, LPARAM faces) {
    // Vertical faces ("@...") and bitmap fonts (which GDI+ cannot draw) are no use.
    if (font->lfFaceName[0] != L'@' && (type & TRUETYPE_FONTTYPE))
        reinterpret_cast<std::vector<std::wstring>*>(faces)->push_back(font->lfFaceName);
    // Zero would end the enumeration at this face.
    return 1;
}

// A face that has the glyphs of Chinese text: the usual ones first, then
// any installed face made for a Chinese character set.
std::wstring chinese_face() {
    static const wchar_t* const kUsual[] = {L"SimSun", L"Microsoft YaHei", L"SimHei", L"NSimSun",
                                            L"Microsoft JhengHei", L"PMingLiU", L"MingLiU"};
    for (const wchar_t* face : kUsual)
        if (has_family(face)) return face;
    win::WindowDC screen(nullptr);
    if (!screen) return std::wstring();
    for (const BYTE charset : {BYTE(GB2312_CHARSET), BYTE(CHINESEBIG5_CHARSET)}) {
        // The face name stays empty, which asks GDI for the faces of every family that has this
        // character set.
        LOGFONTW query{};
        query.lfCharSet = charset;
        std::vector<std::wstring> faces;
        ::EnumFontFamiliesExW(screen.get(), &query, collect_face, reinterpret_cast<LPARAM>(&faces), 0);
        // GDI listed these faces, but they will be drawn by GDI+, so each must also be found
        // there.
        for (const std::wstring& face : faces)
            if (has_family(face)) return face;
    }
    return std::wstring();
}

bool has_double_byte_characters(const Text& text) {
    // The unsigned type matters: with a signed char the lead byte 0xCB would be negative and fail
    // the test. ASCII stays below 0x80, and each double-byte GBK character starts above it.
    for (unsigned char c : text)
        if (c >= 0x80) return true;
    return false;
}

std::wstring find_drawing_face(const Text& face) {
    const std::wstring wide = gbk::to_wide(face);
    if (has_family(wide)) return wide;
    const std::wstring substitute = substitute_face(wide);
    if (has_family(substitute)) return substitute;
    const std::wstring english = english_face(wide);
    if (has_family(english)) return english;
    // A Chinese face the system lacks under any name: any face with the glyphs.
    if (has_double_byte_characters(face)) return chinese_face();
    return std::wstring();
}

}  // namespace

const std::wstring& drawing_face(const Text& face) {
    auto& faces = engine().drawing_faces;
    auto found = faces.find(face);
    // An empty answer is stored too, so the registry and font searches run once per name. A face
    // installed later goes unnoticed for a name already looked up.
    if (found == faces.end()) found = faces.emplace(face, find_drawing_face(face)).first;
    return found->second;
}

const gfx::Font* cached_font(const Text& face, float points, int style) {
    // The lookup creates an empty entry for a new key, and make_font fills it in place. While the
    // entry holds no font, each call tries again. The key has the size in points; the pixel size
    // is settled when the font is made.
    gfx::Font& font = engine().fonts[std::make_tuple(face, points, style)];
    if (font || make_font(font, face, points, style)) return &font;
    return nullptr;
}

bool make_font(gfx::Font& font, const Text& face, float points, int style) {
    const std::wstring& found = drawing_face(face);
    // Sized in pixels at the display scale: the text grows with the skin
    // around it, on the screen as on a memory bitmap (whose resolution GDI+
    // would otherwise measure points at).
    const float pixels = ui::font_pixels(points);
    if (!found.empty() && font.create_by_name_wide(found, pixels, style, Gdiplus::UnitPixel)) return true;
    gfx::FontFamily fallback;
    if (!fallback.sans_serif()) {
        gfx::FontCollection installed;
        std::vector<gfx::FontFamily> families;
        if (!installed.installed() || installed.families(1, families) != 1) return false;
        fallback = std::move(families[0]);
    }
    return font.create(fallback, pixels, style, Gdiplus::UnitPixel);
}

// A picture 200 wide is sampled in columns 180 to 199. For one 4 wide the tenth rounds to 0, and
// the limit w - 1 gives column 3. The same spot may be drawn more than once.
COLORREF average_edge_colour(const ByteBuffer& image, int samples) {
    const auto picture = load_picture(image);
    if (!picture || samples <= 0) return 0;
    const int w = picture->width(), h = picture->height();
    // Columns from the start of the right tenth, rows from the second one;
    // a picture too small for either still gives its last column or row.
    const int first_column = std::min(w - 1, w - static_cast<int>(w / 10.0 + 0.5));
    const int first_row = std::min(1, h - 1);
    // The seed is fixed so that the same picture gives the same colour each time a theme is set.
    std::minstd_rand random(20260313u);
    std::uniform_int_distribution<int> column(first_column, w - 1), row(first_row, h - 1);
    unsigned long long red = 0, green = 0, blue = 0;
    for (int i = 0; i < samples; ++i) {
        const Gdiplus::ARGB pixel = picture->get_pixel(column(random), row(random));
        // Alpha is not weighed: a transparent pixel counts with whatever colour it carries.
        red += (pixel >> 16) & 0xFF;
        green += (pixel >> 8) & 0xFF;
        blue += pixel & 0xFF;
    }
    return RGB(red / unsigned(samples), green / unsigned(samples), blue / unsigned(samples));
}

ByteBuffer make_faded_image(const ByteBuffer& image, COLORREF base_colour, bool left_variant) {
    const auto picture = load_picture(image);
    if (!picture) return ByteBuffer();
    const int w = picture->width(), h = picture->height();
    // Taken from the width for the side and the bottom alike: a picture 500 wide fades over 150
    // pixels on both.
    const float band = static_cast<float>(static_cast<int>(0.3 * w));
    gfx::Bitmap faded;
    gfx::Graphics graphics;
    if (!faded.create_blank(w, h, PixelFormat32bppARGB) || !graphics.from_image(faded)) return ByteBuffer();
    graphics.draw_image_rect_i(*picture, 0, 0, w, h);
    gfx::LinearGradientBrush side;
    if (left_variant) {
        if (side.create({0, 0}, {band, 0}, to_argb(base_colour, 255), to_argb(0xFFFFFF, 0)))
            graphics.fill_rectangle(side, 0, 0, band, float(h));
    } else if (side.create({w - band, 0}, {float(w), 0}, to_argb(0xFFFFFF, 0), to_argb(base_colour, 255))) {
        // GDI+ repeats a gradient past its ends, so a pixel on the starting line could take the
        // far end's solid colour. Beginning one pixel further in avoids that stripe: for a width
        // of 500 the gradient starts at 350 and the fill at 351.
        graphics.fill_rectangle(side, w - band + 1, 0, band, float(h));
    }
    // Drawn over the side fade, so the corner gets both. When the picture is lower than the band
    // the fade starts above it: at 500 by 100 it runs from -50 to 100, and the top row is already
    // a third covered.
    gfx::LinearGradientBrush bottom;
    if (bottom.create({0, h - band}, {0, float(h)}, to_argb(base_colour, 0), to_argb(base_colour, 255)))
        graphics.fill_rectangle(bottom, 0, h - band + 1, float(w), band);
    // The graphics must be closed before the bitmap is encoded, so that no drawing is still
    // pending.
    graphics.delete_();
    return faded.save_bytes(gfx::kPngFormat);
}

void set_theme(const Text& path, const ByteBuffer& image, std::optional<COLORREF> base_colour,
               std::optional<int> accent_colour, std::optional<int> image_mode) {
    SkinTheme& theme = engine().theme;
    // The base colour may only be known after the picture has been sampled, so an accent of -1 is
    // remembered here and filled in further down.
    const bool accent_follows_base = accent_colour && *accent_colour == -1;
    // A call without an accent puts this default back; it does not keep the accent set before.
    if (!accent_follows_base) theme.accent_colour = accent_colour ? COLORREF(*accent_colour) : 14535202;
    // With nothing but an accent given, the call ends here and repaints nothing; with an accent of
    // -1 it changes nothing at all.
    if (path.empty() && image.empty() && !base_colour) return;

    if (!path.empty() || !image.empty()) {
        ByteBuffer bytes = image;
        // A path wins over the bytes passed in. A file that does not load leaves the bytes empty:
        // the theme then has no picture, and its base colour is black unless the caller gave one.
        if (!path.empty()) {
            gfx::Image from_file;
            bytes = from_file.load_file(path) ? from_file.save_bytes(gfx::kPngFormat) : ByteBuffer();
        }
        theme.base_colour = base_colour ? *base_colour : average_edge_colour(bytes, 2000);
        if (accent_follows_base) theme.accent_colour = theme.base_colour;
        theme.image_mode = image_mode.value_or(4);
        // Mode 0 places the picture at the left and fades its right side, mode 1 the reverse, so
        // it melts into the base colour on the side where the window goes on.
        if (theme.image_mode == 0 || theme.image_mode == 1)
            theme.image = make_faded_image(bytes, theme.base_colour, theme.image_mode == 1);
        else
            theme.image = std::move(bytes);
        // Decoded from theme.image, not from bytes, which may have been moved away and lack the
        // fade.
        theme.picture = load_picture(theme.image);
    } else {
        theme.image.clear();
        theme.picture.reset();
        // The early return above guarantees a value: without path and image, this point is reached
        // only with a base colour.
        theme.base_colour = *base_colour;
        if (accent_follows_base) theme.accent_colour = theme.base_colour;
    }

    EngineState& state = engine();
    // Must rise before any window is composed, since the base layers compare it with the number
    // they were drawn under.
    ++state.theme_generation;
    // Record numbers start at 1; record_of gives 0 for a window without a record.
    for (std::size_t index = 1; index <= state.registry.count(); ++index) {
        HWND window = record_at(index).hwnd;
        release_control_brushes(window, false, false);
        // A hidden window keeps its old images. The new generation makes its base layer stale, so
        // its next composition draws it afresh.
        if (!::IsWindowVisible(window)) continue;
        compose_window(index, nullptr, false);
        ::InvalidateRect(window, nullptr, FALSE);
        mark_controls_dirty(window, false);
        for (HWND child = ::GetWindow(window, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::IsWindowVisible(child)) ::InvalidateRect(child, nullptr, TRUE);
    }
}

void paint_background(const WindowSkinRecord& record, gfx::Graphics& graphics, HDC dc, int w, int h) {
    const SkinTheme& theme = engine().theme;
    const bool own_image = !record.back_image.empty();
    // The window's own image brings its own colour and mode, and nothing of the theme is mixed in.
    // The fill comes first because a picture may leave parts uncovered or be missing.
    fill_solid(dc, RECT{0, 0, w, h}, own_image ? record.base_colour : theme.base_colour);

    const gfx::Bitmap* picture = own_image ? record.back_picture.get() : theme.picture.get();
    if (picture) draw_placed(graphics, *picture, own_image ? record.image_mode : theme.image_mode, w, h);

    if (record.tint_colour >= 0) {
        // The tint starts below the caption band, which gets its own gradient at the end.
        const int top = record.caption_band ? record.caption_height : 0;
        if (record.tint_alpha >= 255) {
            // GDI+ may hold the picture back; unflushed, it could land on top of the GDI fill that
            // follows.
            graphics.flush();
            fill_solid(dc, RECT{0, top, w, h}, COLORREF(record.tint_colour));
        } else {
            gfx::SolidBrush tint;
            if (tint.create(to_argb(COLORREF(record.tint_colour), record.tint_alpha)))
                graphics.fill_rectangle_i(tint, 0, top, w, h - top);
        }
    }
    if (record.caption_band) {
        const float band = float(record.caption_height);
        gfx::LinearGradientBrush gradient;
        // Without a tint, or with a black one (0), the band is a white sheen that fades out
        // downwards. Otherwise the tint grows from a fifth of its alpha to the whole: 200 gives 40
        // at the top and 200 at the bottom, where the tinted body begins.
        const bool created =
            record.tint_colour < 1
                ? gradient.create({0, 0}, {0, band}, to_argb(0xFFFFFF, 150), to_argb(0xFFFFFF, 0))
                : gradient.create({0, 0}, {0, band}, to_argb(COLORREF(record.tint_colour), record.tint_alpha / 5),
                                  to_argb(COLORREF(record.tint_colour), record.tint_alpha));
        if (created) graphics.fill_rectangle(gradient, 0, 0, float(w), band);
    }
}

void paint_frame_border(const WindowSkinRecord& record, gfx::Graphics& graphics, int w, int h) {
    graphics.set_smoothing_mode(Gdiplus::SmoothingModeAntiAlias);
    // Lines a scaled pixel wide, each wholly inside the one before.
    const float line = float(ui::px(1)), outer_at = (line - 1) / 2, inner_at = outer_at + line;
    // A pen straddles its path, so the path runs through the middle of the line. With a line of 2
    // the outer path lies at 0.5 and covers pixels 0 and 1, the inner at 2.5 and covers 2 and 3.
    gfx::GraphicsPath outer;
    gfx::Pen dark;
    if (outer.create() &&
        rounded_rect_path(outer, outer_at, outer_at, w - 1 - 2 * outer_at, h - 1 - 2 * outer_at, ui::px(7)) &&
        dark.create(to_argb(0, 155), line))
        graphics.draw_path(dark, outer);
    // A window with a shadow gets the dark line alone, which is why the base layer's key records
    // whether there is a shadow.
    if (record.shadow_hwnd()) return;
    gfx::GraphicsPath inner;
    gfx::Pen light;
    if (inner.create() &&
        rounded_rect_path(inner, inner_at, inner_at, w - 1 - 2 * inner_at, h - 1 - 2 * inner_at, ui::px(6)) &&
        light.create(to_argb(0xFFFFFF, 140), line))
        graphics.draw_path(light, inner);
}

namespace {

// Keeps an image of the size asked for, making a new one only when the size
// changes; false when none can be made.
bool fit_image(win::BitmapDC& image, int width, int height) {
    // An image of the right size keeps its old pixels, so each caller must cover it completely, as
    // the copies in compose_window do.
    if (!image || image.width() != width || image.height() != height) image = new_memory_dc(width, height);
    return bool(image);
}

// The layers that change only with the size, the theme and the shadow:
// background, tint, band and frame.
bool update_base_layer(WindowSkinRecord& record, int w, int h) {
    // The record's own picture, tint and caption settings are not part of the key. Code that
    // changes them has to drop dc_base or the key itself, or the old layer stays in use.
    const WindowSkinRecord::BaseKey key{w, h, engine().theme_generation, record.shadow_hwnd() != nullptr};
    if (record.dc_base && record.base_key == key) return true;
    record.dc_base = new_memory_dc(w, h);
    if (!record.dc_base) return false;
    gfx::Graphics graphics;
    if (!graphics.from_dc(record.dc_base.get())) return false;
    paint_background(record, graphics, record.dc_base.get(), w, h);
    if (record.caption_bar) paint_frame_border(record, graphics, w, h);
    // The layer is next read by BitBlt, which knows nothing of GDI+ drawing still under way, so
    // the flush waits for it to finish.
    graphics.flush(Gdiplus::FlushIntentionSync);
    record.base_key = key;
    return true;
}

}  // namespace

// Without to_screen just the memory images change and target is ignored; set_theme works that way
// and leaves the copying to the paint it asks for.
void compose_window(std::size_t index, HDC target, bool to_screen) {
    ++engine().counts.window_compositions;
    WindowSkinRecord& record = record_at(index);
    HWND window = record.hwnd;
    RECT client;
    ::GetClientRect(window, &client);
    const int w = client.right, h = client.bottom;
    // The region only changes with the size.
    if (record.caption_bar && to_screen && (record.region_size.cx != w || record.region_size.cy != h)) {
        // A composition in memory skips this and leaves region_size alone, so a change of size is
        // still noticed by the next one that goes to the screen.
        round_window(window);
        record.region_size = {w, h};
    }

    ::RemovePropA(window, kPropComposite);
    // The property removed above carries the raw handle of dc_frame, which a change of size
    // replaces further down. It comes back once the new frame is filled; after a failure here the
    // window has none rather than a dead handle.
    if (!update_base_layer(record, w, h) || !fit_image(record.dc_background, w, h)) return;
    HDC background = record.dc_background.get();
    ::BitBlt(background, 0, 0, w, h, record.dc_base.get(), 0, 0, SRCCOPY);
    // The copies the part painters restore from before they redraw a part.
    if (record.caption_bar && fit_image(record.dc_caption, w, record.caption_height))
        ::BitBlt(record.dc_caption.get(), 0, 0, w, record.caption_height, background, 0, 0, SRCCOPY);
    if (record.has_status_bar()) {
        const RectI& bar = record.status.bar;
        if (fit_image(record.dc_status, bar.width, bar.height))
            ::BitBlt(record.dc_status.get(), 0, 0, bar.width, bar.height, background, bar.x, bar.y, SRCCOPY);
    }
    {
        // Title, buttons and panes come after the copies above, which therefore hold bare
        // background. The block ends the graphics before the image is read again below.
        gfx::Graphics graphics;
        if (!graphics.from_dc(background)) return;
        if (record.caption_bar) {
            if (record.caption_text) paint_title(record, graphics, nullptr);
            for (std::size_t button = 1; button <= record.caption_buttons.size(); ++button)
                paint_caption_button(record, int(button), graphics, ButtonState::normal, 0);
        }
        if (record.has_status_bar())
            for (std::size_t pane = 1; pane <= record.status_items.size(); ++pane)
                paint_status_pane(record, graphics, int(pane));
    }
    if (fit_image(record.dc_frame, w, h)) {
        ::BitBlt(record.dc_frame.get(), 0, 0, w, h, background, 0, 0, SRCCOPY);
        ::SetPropA(window, kPropComposite, record.dc_frame.get());
    }
    if (to_screen) {
        // The visible controls are left out of the copy so that they do not flicker, and are then
        // asked to repaint over the new background.
        ChildClippedDC screen(window, target);
        if (screen) ::BitBlt(screen.get(), 0, 0, w, h, background, 0, 0, SRCCOPY);
        invalidate_skinned_controls(index);
    }
    // An early return above leaves these three as they were. The size is stored after the copy, so
    // ChildClippedDC above still saw that of the composition before.
    record.needs_full_paint = false;
    record.client_w = w;
    record.client_h = h;
}

ChildClippedDC::ChildClippedDC(HWND window, HDC given)
    : window_(window), dc_(given ? given : ::GetDC(window)), owned_(given == nullptr) {
    if (!dc_) return;
    // Saved before the first exclusion, so that one RestoreDC in the destructor gives the caller
    // its old clip back.
    if (!owned_) saved_ = ::SaveDC(dc_);
    HWND first = ::GetWindow(window, GW_CHILD);
    if (!first) return;  // nothing to keep out: no need to look the window up
    // A negative bound means no limit: the window is neither skinned nor a canvas panel that
    // reports a size.
    int bound_w = -1, bound_h = -1;
    if (const std::size_t index = record_of(window)) {
        bound_w = record_at(index).client_w;
        bound_h = record_at(index).client_h;
    } else if (const LRESULT size = controls::canvas_command(window, controls::kCommandSize)) {
        // A canvas panel: the size of its last full redraw.
        bound_w = int(size & 0xFFFF);
        // The reply packs both numbers, the width in the low 16 bits: 0x00C80190 is 400 wide and
        // 200 high.
        bound_h = int(size >> 16);
    }
    for (HWND child = first; child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        // A child that is a skinned window itself is not excluded, nor is a hidden one.
        if (!::IsWindowVisible(child) || find_window_record(child)) continue;
        RECT rect;
        ::GetWindowRect(child, &rect);
        ::MapWindowPoints(nullptr, window, reinterpret_cast<POINT*>(&rect), 2);
        rect.left = std::max(0L, rect.left);
        rect.top = std::max(0L, rect.top);
        if (bound_w >= 0) {
            rect.right = std::min(rect.right, LONG(bound_w));
            rect.bottom = std::min(rect.bottom, LONG(bound_h));
        }
        // A child wholly outside would leave an inverted rectangle. One from -50 to -10 has its
        // left edge moved to 0 and its right edge still at -10; raising that to 0 makes it empty,
        // and nothing is excluded.
        rect.right = std::max(rect.right, rect.left);
        rect.bottom = std::max(rect.bottom, rect.top);
        ::ExcludeClipRect(dc_, rect.left, rect.top, rect.right, rect.bottom);
    }
}

ChildClippedDC::~ChildClippedDC() {
    if (!dc_) return;
    if (owned_)
        ::ReleaseDC(window_, dc_);
    else if (saved_)
        ::RestoreDC(dc_, saved_);
}

void invalidate_skinned_controls(std::size_t index) {
    const WindowSkinRecord& record = record_at(index);
    // Takes in direct children only. GetParent gives null for a control already destroyed, so an
    // outdated entry is passed over as well.
    auto on_window = [&](HWND control) { return ::GetParent(control) == record.hwnd; };
    for (const ControlEntry& entry : record.scrolled_lists) {
        if (!on_window(entry.hwnd)) continue;
        ::InvalidateRect(entry.hwnd, nullptr, TRUE);
        // Invalidating the list need not reach its children, for instance when it clips them, so
        // each visible one is marked too.
        for (HWND child = ::GetWindow(entry.hwnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
            if (::IsWindowVisible(child)) ::InvalidateRect(child, nullptr, TRUE);
    }
    auto invalidate_list = [&](const auto& list, BOOL erase) {
        for (const ControlEntry& entry : list)
            if (on_window(entry.hwnd)) ::InvalidateRect(entry.hwnd, nullptr, erase);
    };
    // With TRUE the control is asked to erase its background before it next paints; with FALSE its
    // old pixels stay until it draws over them.
    invalidate_list(record.combo_boxes, TRUE);
    invalidate_list(record.edits, TRUE);
    invalidate_list(record.buttons, FALSE);
    invalidate_list(record.trackbars, FALSE);
    invalidate_list(record.progress_bars, FALSE);
    invalidate_list(record.updowns, FALSE);
}

namespace {

// The lines of a text, split at CRLF, LF or CR.
std::vector<Text> split_lines(const Text& text) {
    // Starts with one empty line, so an empty text counts as one line and "a" followed by CRLF as
    // two, the second empty.
    std::vector<Text> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Going byte by byte is sound for GBK text: the second byte of a character is 0x40 or more
        // and cannot be mistaken for CR or LF.
        if (text[i] == '\r' || text[i] == '\n') {
            if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
            lines.emplace_back();
        } else {
            lines.back() += text[i];
        }
    }
    return lines;
}

// The style's font (made once for the process) and a string format.
const gfx::Font* text_tools(gfx::StringFormat& format, const TextStyle& style) {
    // The font belongs to the engine's map and must not be freed by the caller.
    const gfx::Font* font =
        cached_font(style.font, style.size, style.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
    return font && make_format(format, style) ? font : nullptr;
}

}  // namespace

bool draw_plain_text(gfx::Graphics& graphics, const Text& text, const gfx::RectF& rect, COLORREF colour,
                     const TextStyle& style, int alpha) {
    gfx::StringFormat format;
    gfx::SolidBrush ink;
    const gfx::Font* cached = text_tools(format, style);
    if (!cached || !ink.create(to_argb(colour, alpha))) return false;
    const gfx::Font& font = *cached;
    graphics.set_text_rendering_hint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    if (!style.no_wrap) return graphics.draw_string(text, font, ink, rect, &format);

    // Lines that do not wrap run past the box, away from their alignment,
    // and each is set on its own: some GDI+ versions stop at the first line
    // that does not fit when wrapping is off, and lose all after it.
    gfx::RectF layout = rect;
    // Shifting the box by the share of the slack that its alignment calls for keeps the anchor in
    // place. A box at 100, 200 wide and centred, becomes one at -16284, 32968 wide, whose middle
    // is still 200.
    const float slack = 32768;
    if (style.align == 1) layout.x -= slack / 2;
    if (style.align == 2) layout.x -= slack;
    layout.width += slack;
    const std::vector<Text> lines = split_lines(text);
    const float line_height = font.height(graphics);
    // A single line can be left to GDI+, which places it vertically by the format's own setting.
    if (lines.size() == 1 || line_height <= 0) return graphics.draw_string(text, font, ink, layout, &format);
    // The lines are placed as one block: three lines of 20 in a box at 10, 100 high and centred,
    // start at 30. A block taller than the box runs over at both ends alike.
    const float block = line_height * float(lines.size());
    float top = rect.y;
    if (style.line_align == 1) top += (rect.height - block) / 2;
    if (style.line_align == 2) top += rect.height - block;
    // The vertical alignment is already worked into top, and each line now gets a box of its own
    // height.
    format.set_line_align(Gdiplus::StringAlignmentNear);
    bool drawn = true;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float y = top + line_height * float(i);
        // Empty lines are not drawn but keep their place, since y follows from the index. A line
        // partly inside the box is drawn in full; one beyond it by more than a pixel is skipped.
        if (lines[i].empty() || y + line_height < rect.y - 1 || y > rect.y + rect.height + 1) continue;
        // The call stands before the && so that one failed line does not keep the later ones from
        // being drawn.
        drawn = graphics.draw_string(lines[i], font, ink, {layout.x, y, layout.width, line_height}, &format) && drawn;
    }
    return drawn;
}

float text_height(gfx::Graphics& graphics, const Text& text, float width, const TextStyle& style) {
    gfx::StringFormat format;
    const gfx::Font* font = text_tools(format, style);
    if (!font) return 0;
    // Counts lines as draw_plain_text sets them, empty ones included, so a box of this height
    // holds the whole block.
    if (style.no_wrap) return font->height(graphics) * float(split_lines(text).size());
    gfx::RectF bounds;
    return graphics.measure_string(text, *font, {0, 0, width, 1e6f}, &format, bounds) ? bounds.height : 0;
}

float text_width(gfx::Graphics& graphics, const Text& text, const TextStyle& style) {
    // With wrapping off and a box a million wide, the result is the width of the text and not of a
    // box. The rendering hint set below stays on the caller's graphics.
    TextStyle single = style;
    single.no_wrap = true;
    single.align = 0;
    gfx::StringFormat format;
    const gfx::Font* font = text_tools(format, single);
    if (!font) return 0;
    // Measured as it is drawn.
    graphics.set_text_rendering_hint(Gdiplus::TextRenderingHintAntiAliasGridFit);
    gfx::RectF bounds;
    return graphics.measure_string(text, *font, {0, 0, 1e6f, 1e6f}, &format, bounds) ? bounds.width : 0;
}

float line_height(gfx::Graphics& graphics, const TextStyle& style) {
    const gfx::Font* font =
        cached_font(style.font, style.size, style.bold ? Gdiplus::FontStyleBold : Gdiplus::FontStyleRegular);
    return font ? font->height(graphics) : 0;
}

bool draw_glow_text(gfx::Graphics& graphics, const Text& text, const gfx::RectF& rect, COLORREF text_colour,
                    COLORREF glow_colour, const TextStyle& style, int shrink) {
    // Nothing is drawn on the target until the blurred bitmap is ready, so a false return from one
    // of the bitmap steps leaves it untouched.
    const int w = std::max(1, int(rect.width)), h = std::max(1, int(rect.height));
    const int factor = std::max(1, shrink);
    gfx::Bitmap sharp, small, blurred;
    gfx::Graphics on_sharp, on_small, on_blurred;
    if (!sharp.create_blank(w, h, PixelFormat32bppARGB) || !on_sharp.from_image(sharp)) return false;
    draw_plain_text(on_sharp, text, {0, 0, float(w), float(h)}, glow_colour, style);
    on_sharp.delete_();
    // The loss of detail here makes the blur: with a factor of 4, a text of 200 by 40 becomes 50
    // by 10, about sixteen pixels merged into one. A larger factor gives a wider glow.
    const int sw = std::max(1, w / factor), sh = std::max(1, h / factor);
    if (!small.create_blank(sw, sh, PixelFormat32bppARGB) || !on_small.from_image(small)) return false;
    set_smooth_scaling(on_small);
    on_small.draw_image_rect_i(sharp, 0, 0, sw, sh);
    on_small.delete_();
    if (!blurred.create_blank(w, h, PixelFormat32bppARGB) || !on_blurred.from_image(blurred)) return false;
    set_smooth_scaling(on_blurred);
    const int d = ui::px(1);
    // Shifted by the same distance as the text below, so that the glow lies right behind it.
    on_blurred.draw_image_rect_i(small, d, d, w, h);
    on_blurred.delete_();

    // Pixel for pixel, whatever resolution the bitmap and the target carry.
    graphics.draw_image_rect_i(blurred, int(rect.x), int(rect.y), w, h);
    // The text itself goes to (s, s); the four faint copies lie one step to its left, right, top
    // and bottom and firm up the glow at the edges of the letters.
    const float x = rect.x, y = rect.y, s = float(d);
    for (const gfx::PointF offset : {gfx::PointF{0, s}, gfx::PointF{2 * s, s}, gfx::PointF{s, 0}, gfx::PointF{s, 2 * s}})
        draw_plain_text(graphics, text, {x + offset.x, y + offset.y, rect.width, rect.height}, glow_colour, style,
                        60);
    return draw_plain_text(graphics, text, {x + s, y + s, rect.width, rect.height}, text_colour, style, 254);
}

bool draw_outline_text(gfx::Graphics& graphics, const Text& text, const gfx::RectF& rect, COLORREF text_colour,
                       COLORREF outline_colour, int offset, const TextStyle& style) {
    const float d = float(offset);
    // Where two copies overlap the outline is denser: one at alpha 150 covers about 59 percent,
    // two about 83. The text goes on last and hides their middle, leaving the rim.
    for (const gfx::PointF shift : {gfx::PointF{d, 0}, gfx::PointF{-d, 0}, gfx::PointF{0, d}, gfx::PointF{0, -d}})
        draw_plain_text(graphics, text, {rect.x + shift.x, rect.y + shift.y, rect.width, rect.height},
                        outline_colour, style, 150);
    return draw_plain_text(graphics, text, rect, text_colour, style);
}

}  // namespace skin
