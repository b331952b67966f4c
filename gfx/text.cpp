/*
 * Wraps the text objects of the GDI+ flat API: font families, the installed collection, fonts and
 * string formats. Methods that make an object start with a null local handle, let the flat call
 * fill it and pass status and handle together to adopt, on this object or on a target. Property
 * reads mostly go through get, while setters and calls with several outputs go through check. A
 * Font is built from a family, a name, a device context or a LOGFONT, and most of those routes end
 * in GdipCreateFont or GdipCreateFontFromLogfontW. Names given as Text are converted to wide
 * strings first, since GDI+ takes UTF-16.
 */
#include "gfx/text.h"

#include "base/win_handles.h"
#include "gfx/graphics.h"

namespace gfx {

using detail::check;
using detail::get;

// ---- FontFamily ----

bool FontFamily::from_name(const Text& name, const FontCollection* collection) {
    return from_name_wide(to_wide(name), collection);
}
bool FontFamily::from_name_wide(const std::wstring& name, const FontCollection* collection) {
    Gdiplus::GpFontFamily* h = nullptr;
    GpStatus status = flat::GdipCreateFontFamilyFromName(name.c_str(), collection ? collection->collection() : nullptr, &h);
    return adopt(status, h);
}
bool FontFamily::sans_serif() {
    Gdiplus::GpFontFamily* h = nullptr;
    GpStatus status = flat::GdipGetGenericFontFamilySansSerif(&h);
    return adopt(status, h);
}
bool FontFamily::serif() {
    Gdiplus::GpFontFamily* h = nullptr;
    GpStatus status = flat::GdipGetGenericFontFamilySerif(&h);
    return adopt(status, h);
}
bool FontFamily::monospace() {
    Gdiplus::GpFontFamily* h = nullptr;
    GpStatus status = flat::GdipGetGenericFontFamilyMonospace(&h);
    return adopt(status, h);
}
bool FontFamily::clone(FontFamily& target) const {
    Gdiplus::GpFontFamily* h = nullptr;
    // The new reference goes to target; this object keeps its own, so the two are deleted
    // independently.
    GpStatus status = flat::GdipCloneFontFamily(family(), &h);
    return target.adopt(status, h);
}
std::wstring FontFamily::name_wide() const {
    // GdipGetFamilyName takes no buffer length and expects room for LF_FACESIZE (32) characters,
    // so the array must not be smaller. Language 0 asks for the neutral name. The last slot is
    // forced to zero afterwards, which bounds the result at 31 characters.
    WCHAR buffer[LF_FACESIZE] = {};
    if (!check(flat::GdipGetFamilyName(family(), buffer, 0))) return std::wstring();
    buffer[LF_FACESIZE - 1] = 0;
    return std::wstring(buffer);
}
Text FontFamily::name() const { return from_wide(name_wide().c_str()); }
bool FontFamily::is_style_available(int style) const {
    return get<BOOL>(flat::GdipIsStyleAvailable, family(), style) != FALSE;
}
// This and the three metrics below are in font design units, not pixels, and depend on the style.
// Scale them by size over em height: with an em height of 2048 and an ascent of 1536, a 16-pixel
// font has an ascent of 16 * 1536 / 2048 = 12 pixels.
int FontFamily::em_height(int style) const { return get<UINT16>(flat::GdipGetEmHeight, family(), style); }
int FontFamily::cell_ascent(int style) const { return get<UINT16>(flat::GdipGetCellAscent, family(), style); }
int FontFamily::cell_descent(int style) const { return get<UINT16>(flat::GdipGetCellDescent, family(), style); }
int FontFamily::line_spacing(int style) const { return get<UINT16>(flat::GdipGetLineSpacing, family(), style); }

// ---- FontCollection ----

bool FontCollection::installed() {
    Gdiplus::GpFontCollection* h = nullptr;
    GpStatus status = flat::GdipNewInstalledFontCollection(&h);
    return adopt(status, h);
}
int FontCollection::family_count() const { return get<INT>(flat::GdipGetFontCollectionFamilyCount, collection()); }
// Fetches the handles in one call, clones each into its own FontFamily and only then replaces out.
// An early return gives 0 and leaves the caller's vector as it was.
int FontCollection::families(int wanted, std::vector<FontFamily>& out) const {
    if (wanted < 1) {
        detail::fail();
        return 0;
    }
    // GDI+ writes up to wanted pointers into this array, so it must be sized before the call.
    std::vector<Gdiplus::GpFontFamily*> handles(static_cast<std::size_t>(wanted), nullptr);
    INT found = 0;
    if (!check(flat::GdipGetFontCollectionFamilyList(collection(), wanted, handles.data(), &found))) return 0;
    // The count indexes handles and sizes result, so one outside 0 to wanted is treated as nothing
    // found: 7 reported for 5 wanted becomes 0.
    if (found < 0 || found > wanted) found = 0;
    std::vector<FontFamily> result(static_cast<std::size_t>(found));
    // The list's handles stay the collection's; each object gets its own clone.
    for (INT i = 0; i < found; ++i) {
        Gdiplus::GpFontFamily* h = nullptr;
        GpStatus status = flat::GdipCloneFontFamily(handles[i], &h);
        // A family that cannot be cloned leaves its slot without a handle instead of shifting
        // later ones. With three found and the second clone failing, the result still has three
        // entries and the method returns 3.
        if (status == Gdiplus::Ok) result[i].set_native_handle(h);
    }
    // Failed clones are not passed to check; the call as a whole ends with Ok once the list has
    // been read.
    check(Gdiplus::Ok);
    out = std::move(result);
    return found;
}

// ---- Font ----

bool Font::create(const FontFamily& family, float size, int style, Gdiplus::Unit unit) {
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCreateFont(family.family(), size, style, unit, &h);
    return adopt(status, h);
}

bool Font::default_gui_font() {
    LOGFONTW logfont = {};
    HGDIOBJ stock = ::GetStockObject(DEFAULT_GUI_FONT);
    // GetObjectW returns 0 when it cannot describe the object. The stock font belongs to the
    // system, so it is only read here and not deleted.
    if (!stock || ::GetObjectW(stock, sizeof(logfont), &logfont) == 0) return detail::fail(Gdiplus::GenericError);
    // A LOGFONT height is in a device's logical units, so GDI+ needs a device context to interpret
    // it; the screen serves here.
    win::WindowDC screen(nullptr);
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCreateFontFromLogfontW(screen.get(), &logfont, &h);
    return adopt(status, h);
}

bool Font::create_by_name(const Text& name, float size, int style, Gdiplus::Unit unit) {
    return create_by_name_wide(to_wide(name), size, style, unit);
}
bool Font::create_by_name_wide(const std::wstring& name, float size, int style, Gdiplus::Unit unit) {
    FontFamily family;
    // Without a family there is nothing to create, so the lookup's status is handed on with a null
    // handle and becomes this font's result. It must be read before another GDI+ call takes place.
    if (!family.from_name_wide(name)) return adopt(static_cast<GpStatus>(last_status), nullptr);
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCreateFont(family.family(), size, style, unit, &h);
    // The family is needed only while the font is being created. The font's status is already held
    // in a local and is adopted after this release, so the caller gets the outcome of
    // GdipCreateFont.
    family.delete_();
    return adopt(status, h);
}
// Uses the font currently selected into hdc. GDI+ handles TrueType fonts here and fails for a
// raster font such as the one a new DC starts with.
bool Font::from_dc(HDC hdc) {
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCreateFontFromDC(hdc, &h);
    return adopt(status, h);
}
bool Font::from_dc_hfont(HDC hdc, HFONT hfont) {
    // The face name read as the system holds it, whatever its code page.
    LOGFONTW logfont = {};
    // GetObjectW returns the bytes it stored, and a font fills the whole structure. A null handle,
    // or one of another kind such as a brush, gives a different count and falls back to the DC's
    // font.
    if (hfont && ::GetObjectW(hfont, sizeof(logfont), &logfont) == sizeof(logfont)) return from_logfont_w(hdc, &logfont);
    return from_dc(hdc);
}
bool Font::from_logfont_a(HDC hdc, const LOGFONTA* logfont) {
    if (!logfont) return from_dc(hdc);
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCreateFontFromLogfontA(hdc, logfont, &h);
    return adopt(status, h);
}
bool Font::from_logfont_w(HDC hdc, const LOGFONTW* logfont) {
    if (!logfont) return from_dc(hdc);
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCreateFontFromLogfontW(hdc, logfont, &h);
    return adopt(status, h);
}
bool Font::clone(Font& target) const {
    Gdiplus::GpFont* h = nullptr;
    GpStatus status = flat::GdipCloneFont(font(), &h);
    return target.adopt(status, h);
}
bool Font::logfont_a(const Graphics& graphics, LOGFONTA& out) const {
    // The Graphics supplies the resolution: LOGFONT heights are in device units, while the font
    // may be sized in points.
    return check(flat::GdipGetLogFontA(font(), graphics.native_handle(), &out));
}
bool Font::logfont_w(const Graphics& graphics, LOGFONTW& out) const {
    return check(flat::GdipGetLogFontW(font(), graphics.native_handle(), &out));
}
bool Font::family(FontFamily& target) const {
    Gdiplus::GpFontFamily* h = nullptr;
    GpStatus status = flat::GdipGetFamily(font(), &h);
    // On failure target is given a null handle, so it does not go on showing an earlier family as
    // this font's. The status is checked last and decides the return value.
    target.set_native_handle(status == Gdiplus::Ok ? h : nullptr);
    return check(status);
}
int Font::style() const { return get<INT>(flat::GdipGetFontStyle, font()); }
float Font::size() const { return get<float>(flat::GdipGetFontSize, font()); }
Gdiplus::Unit Font::unit() const { return get<Gdiplus::Unit>(flat::GdipGetFontUnit, font()); }
float Font::height(const Graphics& graphics) const {
    return get<float>(flat::GdipGetFontHeight, font(), graphics.native_handle());
}
// Needs no Graphics, as the resolution is given. A 12-point font is 12 * 96 / 72 = 16 pixels at 96
// dpi; with line spacing of 1.25 em its height is 20.
float Font::height_at_dpi(float dpi) const { return get<float>(flat::GdipGetFontHeightGivenDPI, font(), dpi); }

// ---- StringFormat ----

bool StringFormat::create(int flags, LANGID language) {
    Gdiplus::GpStringFormat* h = nullptr;
    GpStatus status = flat::GdipCreateStringFormat(flags, language, &h);
    return adopt(status, h);
}
// Second half of both generic formats. A failed lookup is adopted with a null handle; otherwise
// the shared format is cloned and only the clone is adopted, so setters used later change this
// copy and not the format GDI+ shares.
bool StringFormat::adopt_copy_of(GpStatus status, Gdiplus::GpStringFormat* shared) {
    if (status != Gdiplus::Ok) return adopt(status, nullptr);
    Gdiplus::GpStringFormat* h = nullptr;
    GpStatus clone_status = flat::GdipCloneStringFormat(shared, &h);
    return adopt(clone_status, h);
}
bool StringFormat::generic_default() {
    Gdiplus::GpStringFormat* shared = nullptr;
    GpStatus status = flat::GdipStringFormatGetGenericDefault(&shared);
    return adopt_copy_of(status, shared);
}
bool StringFormat::generic_typographic() {
    Gdiplus::GpStringFormat* shared = nullptr;
    GpStatus status = flat::GdipStringFormatGetGenericTypographic(&shared);
    return adopt_copy_of(status, shared);
}
bool StringFormat::clone(StringFormat& target) const {
    Gdiplus::GpStringFormat* h = nullptr;
    GpStatus status = flat::GdipCloneStringFormat(format(), &h);
    return target.adopt(status, h);
}
// Replaces the whole flag set. To add one flag, combine it with the current value, as in
// set_flags(flags() | Gdiplus::StringFormatFlagsNoWrap).
bool StringFormat::set_flags(int flags) { return check(flat::GdipSetStringFormatFlags(format(), flags)); }
int StringFormat::flags() const { return get<INT>(flat::GdipGetStringFormatFlags, format()); }
bool StringFormat::set_align(Gdiplus::StringAlignment align) { return check(flat::GdipSetStringFormatAlign(format(), align)); }
Gdiplus::StringAlignment StringFormat::align() const {
    return get<Gdiplus::StringAlignment>(flat::GdipGetStringFormatAlign, format());
}
bool StringFormat::set_line_align(Gdiplus::StringAlignment align) {
    return check(flat::GdipSetStringFormatLineAlign(format(), align));
}
Gdiplus::StringAlignment StringFormat::line_align() const {
    return get<Gdiplus::StringAlignment>(flat::GdipGetStringFormatLineAlign, format());
}
bool StringFormat::set_trimming(Gdiplus::StringTrimming trimming) {
    return check(flat::GdipSetStringFormatTrimming(format(), trimming));
}
Gdiplus::StringTrimming StringFormat::trimming() const {
    return get<Gdiplus::StringTrimming>(flat::GdipGetStringFormatTrimming, format());
}
bool StringFormat::set_hotkey_prefix(Gdiplus::HotkeyPrefix prefix) {
    return check(flat::GdipSetStringFormatHotkeyPrefix(format(), prefix));
}
Gdiplus::HotkeyPrefix StringFormat::hotkey_prefix() const {
    // The flat call writes a plain INT, so the value is read as that type and then cast to the
    // enum.
    return static_cast<Gdiplus::HotkeyPrefix>(get<INT>(flat::GdipGetStringFormatHotkeyPrefix, format()));
}
// Each stop is a distance from the one before it: a first offset of 0 with stops 50, 30, 30 puts
// the tabs at 50, 80 and 110. An empty vector is passed as a count of 0 with a null pointer.
bool StringFormat::set_tab_stops(float first_offset, const std::vector<float>& stops) {
    return check(flat::GdipSetStringFormatTabStops(format(), first_offset, static_cast<INT>(stops.size()),
                                                   stops.empty() ? nullptr : stops.data()));
}
bool StringFormat::tab_stops(float& first_offset, std::vector<float>& stops) const {
    INT count = 0;
    // The count sizes the vector below, where a negative number would turn into a huge size.
    if (!check(flat::GdipGetStringFormatTabStopCount(format(), &count)) || count < 0) return false;
    std::vector<float> result(count);
    float first = 0;
    // With no stops the second call is skipped and the first offset is reported as 0. Both outputs
    // are assigned only after this point, so a failure leaves the caller's values alone.
    if (count > 0 && !check(flat::GdipGetStringFormatTabStops(format(), count, &first, result.data()))) return false;
    first_offset = first;
    stops = std::move(result);
    return true;
}
bool StringFormat::set_digit_substitution(LANGID language, Gdiplus::StringDigitSubstitute substitute) {
    return check(flat::GdipSetStringFormatDigitSubstitution(format(), language, substitute));
}
bool StringFormat::digit_substitution(LANGID& language, Gdiplus::StringDigitSubstitute& substitute) const {
    return check(flat::GdipGetStringFormatDigitSubstitution(format(), &language, &substitute));
}
bool StringFormat::set_measurable_character_ranges(const std::vector<std::pair<int, int>>& ranges) {
    std::vector<Gdiplus::CharacterRange> flat_ranges;
    flat_ranges.reserve(ranges.size());
    // The second number is a length, not an end: (6, 5) covers characters 6 to 10. GDI+ accepts at
    // most 32 ranges in one format.
    for (const auto& range : ranges) flat_ranges.emplace_back(range.first, range.second);
    return check(flat::GdipSetStringFormatMeasurableCharacterRanges(
        format(), static_cast<INT>(flat_ranges.size()), flat_ranges.empty() ? nullptr : flat_ranges.data()));
}
int StringFormat::measurable_character_range_count() const {
    return get<INT>(flat::GdipGetStringFormatMeasurableCharacterRangeCount, format());
}

}  // namespace gfx
