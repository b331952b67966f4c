// Text objects: FontFamily, FontCollection, Font and StringFormat.
#pragma once

#include <utility>

#include "gfx/core.h"

namespace gfx {

class Graphics;
class FontCollection;

namespace detail {
struct FontFamilyTraits {
    using Handle = Gdiplus::GpFontFamily*;
    static GpStatus release(Handle h) { return flat::GdipDeleteFontFamily(h); }
};
// The installed-font collection belongs to GDI+; nothing to release.
struct FontCollectionTraits {
    using Handle = Gdiplus::GpFontCollection*;
    static GpStatus release(Handle) { return Gdiplus::Ok; }
};
struct FontTraits {
    using Handle = Gdiplus::GpFont*;
    static GpStatus release(Handle h) { return flat::GdipDeleteFont(h); }
};
struct StringFormatTraits {
    using Handle = Gdiplus::GpStringFormat*;
    static GpStatus release(Handle h) { return flat::GdipDeleteStringFormat(h); }
};
}  // namespace detail

// Owns its family reference like every other toolkit object: every family
// handed out by GDI+ (by name, generic, from a font or a collection) is a
// reference of its own to delete.
class FontFamily : public NativeObject<detail::FontFamilyTraits> {
public:
    Gdiplus::GpFontFamily* family() const { return native_handle(); }

    bool delete_() { return release_native(); }
    // collection: null or empty for the installed fonts.
    bool from_name(const Text& name, const FontCollection* collection = nullptr);
    bool from_name_wide(const std::wstring& name, const FontCollection* collection = nullptr);
    bool sans_serif();
    bool serif();
    bool monospace();
    bool clone(FontFamily& target) const;
    Text name() const;
    std::wstring name_wide() const;
    bool is_style_available(int style) const;
    int em_height(int style) const;
    int cell_ascent(int style) const;
    int cell_descent(int style) const;
    int line_spacing(int style) const;
};

class FontCollection : public NativeObject<detail::FontCollectionTraits> {
public:
    Gdiplus::GpFontCollection* collection() const { return native_handle(); }

    // The system's installed fonts.
    bool installed();
    int family_count() const;
    // Up to wanted families; returns how many were found (0 and status
    // InvalidParameter for wanted < 1).
    int families(int wanted, std::vector<FontFamily>& out) const;
};

class Font : public NativeObject<detail::FontTraits> {
public:
    Gdiplus::GpFont* font() const { return native_handle(); }

    bool delete_() { return release_native(); }
    bool create(const FontFamily& family, float size, int style = Gdiplus::FontStyleRegular,
                Gdiplus::Unit unit = Gdiplus::UnitPoint);
    // The system's DEFAULT_GUI_FONT.
    bool default_gui_font();
    bool create_by_name(const Text& name, float size, int style = Gdiplus::FontStyleRegular,
                        Gdiplus::Unit unit = Gdiplus::UnitPoint);
    bool create_by_name_wide(const std::wstring& name, float size, int style = Gdiplus::FontStyleRegular,
                             Gdiplus::Unit unit = Gdiplus::UnitPoint);
    bool from_dc(HDC hdc);
    // The HFONT's LOGFONT when it can be read, else the DC's font.
    bool from_dc_hfont(HDC hdc, HFONT hfont = nullptr);
    bool from_logfont_a(HDC hdc, const LOGFONTA* logfont = nullptr);
    bool from_logfont_w(HDC hdc, const LOGFONTW* logfont = nullptr);
    bool clone(Font& target) const;
    bool logfont_a(const Graphics& graphics, LOGFONTA& out) const;
    bool logfont_w(const Graphics& graphics, LOGFONTW& out) const;
    bool family(FontFamily& target) const;
    int style() const;
    float size() const;
    Gdiplus::Unit unit() const;
    float height(const Graphics& graphics) const;
    float height_at_dpi(float dpi) const;
};

class StringFormat : public NativeObject<detail::StringFormatTraits> {
public:
    Gdiplus::GpStringFormat* format() const { return native_handle(); }

    bool delete_() { return release_native(); }
    bool create(int flags = 0, LANGID language = LANG_NEUTRAL);
    // Private copies of GDI+'s shared generic formats, so this object can
    // delete what it holds like any other.
    bool generic_default();
    bool generic_typographic();
    bool clone(StringFormat& target) const;
    bool set_flags(int flags);
    int flags() const;
    bool set_align(Gdiplus::StringAlignment align);
    Gdiplus::StringAlignment align() const;
    bool set_line_align(Gdiplus::StringAlignment align);
    Gdiplus::StringAlignment line_align() const;
    bool set_trimming(Gdiplus::StringTrimming trimming);
    Gdiplus::StringTrimming trimming() const;
    bool set_hotkey_prefix(Gdiplus::HotkeyPrefix prefix);
    Gdiplus::HotkeyPrefix hotkey_prefix() const;
    bool set_tab_stops(float first_offset, const std::vector<float>& stops);
    bool tab_stops(float& first_offset, std::vector<float>& stops) const;
    bool set_digit_substitution(LANGID language, Gdiplus::StringDigitSubstitute substitute);
    bool digit_substitution(LANGID& language, Gdiplus::StringDigitSubstitute& substitute) const;
    // (first, length) pairs.
    bool set_measurable_character_ranges(const std::vector<std::pair<int, int>>& ranges);
    int measurable_character_range_count() const;

private:
    bool adopt_copy_of(GpStatus status, Gdiplus::GpStringFormat* shared);
};

}  // namespace gfx
