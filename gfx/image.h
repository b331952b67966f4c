// Pictures: Image and Bitmap, decoded from files or from bytes in memory,
// encoder lookup and saving, frames, frame delays, property items, palettes
// and rotated copies.
#pragma once

#include <memory>
#include <optional>

#include "base/win_handles.h"
#include "gfx/core.h"
#include "gfx/memory_stream.h"

namespace gfx {

class Graphics;

// One GDI+ ImageCodecInfo, GUIDs as registry-form texts.
struct EncoderInfo {
    Text clsid;
    Text format_id;
    Text codec_name;
    Text dll_name;
    Text format_description;
    Text filename_extension;
    Text mime_type;
    int flags = 0;
    int version = 0;
    int signature_count = 0;
    int signature_size = 0;
    ByteBuffer signature_pattern;  // signature_count * signature_size bytes
    ByteBuffer signature_mask;
};

struct EncoderParameter {
    Text guid;            // registry form
    int value_count = 0;
    int value_type = 0;   // EncoderParameterValueType
    ByteBuffer values;
};

struct EncoderParameterSet {
    std::vector<EncoderParameter> parameters;
    int count() const { return static_cast<int>(parameters.size()); }
};

struct PropertyItem {
    int id = 0;
    int length = 0;  // bytes of value
    int type = 0;    // GDI+ property type
    ByteBuffer value;
};

struct PaletteRecord {
    int flags = 0;
    int count = 0;
    std::vector<ARGB> entries;
};

// Every installed encoder; empty when GDI+ cannot list them.
std::vector<EncoderInfo> list_encoders();
// Clsid text of the first encoder whose format text equals format exactly
// (case-sensitive); empty when there is none.
Text encoder_clsid(const Text& format);

// How many pictures the process has decoded from files and bytes, for the
// measuring tools.
unsigned long picture_decodes();

namespace detail {
struct ImageTraits {
    using Handle = Gdiplus::GpImage*;
    static GpStatus release(Handle h) { return flat::GdipDisposeImage(h); }
};
}  // namespace detail

class Image : public NativeObject<detail::ImageTraits> {
public:
    Image() = default;
    ~Image() { dispose(); }
    Image(Image&&) = default;
    // The base part (the picture) is released before the stream it reads.
    Image& operator=(Image&&) = default;

    Gdiplus::GpImage* image() const { return native_handle(); }
    // Adopts h; the picture held before is disposed together with its stream.
    void set_native_handle(Gdiplus::GpImage* h);

    // Disposes the picture, then releases the bytes it was decoded from.
    bool dispose();

    bool load_file(const Text& name, bool icm = false);
    bool load_file_wide(const std::wstring& name, bool icm = false);
    // Decodes from a copy of the bytes, kept alive as long as the picture.
    bool load_bytes(const ByteBuffer& data, bool icm = false);
    bool load_bytes(const void* data, std::size_t size, bool icm = false);

    bool clone(Image& target) const;
    // format: a format GUID text; empty = the picture's own raw format.
    bool save_file(const Text& name, const Text& format = Text(),
                   const EncoderParameterSet* params = nullptr) const;
    // format: empty = BMP.
    bool save_file_wide(const std::wstring& name, const Text& format = Text(),
                        const EncoderParameterSet* params = nullptr) const;
    // Encoded bytes; empty on failure or when no encoder has the format.
    ByteBuffer save_bytes(const Text& format = Text(), const EncoderParameterSet* params = nullptr) const;
    bool save_add(const EncoderParameterSet& params);
    bool save_add_image(const Image& other, const EncoderParameterSet& params);
    bool encoder_parameters(const Text& format, EncoderParameterSet& out) const;

    Text raw_format() const;
    RectF bounds(Gdiplus::Unit* unit = nullptr) const;
    SizeF dimension() const;
    Gdiplus::ImageType type() const;
    int width() const;
    int height() const;
    float horizontal_resolution() const;
    float vertical_resolution() const;
    UINT flags() const;
    Gdiplus::PixelFormat pixel_format() const;
    bool thumbnail(int width, int height, Image& target) const;

    int frame_count(const Text& dimension) const;
    bool frame_dimensions(std::vector<Text>& out) const;
    // index is 0-based.
    bool select_frame(const Text& dimension, int index);
    // Frame delays in hundredths of a second; false (list untouched) when
    // the picture has none.
    bool frame_delays(std::vector<int>& out) const;

    bool property_item(PROPID id, PropertyItem& out) const;
    bool set_property_item(const PropertyItem& item);
    bool remove_property_item(PROPID id);
    // Number of property items; the list gets their ids.
    int property_ids(std::vector<PROPID>& out) const;

    bool rotate_flip(Gdiplus::RotateFlipType type);
    bool palette(PaletteRecord& out) const;
    bool set_palette(const PaletteRecord& palette);

protected:
    bool load_from_stream(const void* data, std::size_t size, bool icm, bool as_bitmap);
    bool load_from_file(const std::wstring& name, bool icm, bool as_bitmap);
    // Adopts a picture that reads the given stream (or none).
    bool adopt_picture(GpStatus status, Gdiplus::GpImage* h, std::shared_ptr<MemoryStream> stream);
    bool save_to(const std::wstring* file, IStream* stream, const Text& format,
                 const EncoderParameterSet* params) const;

    // Shared with clones, which GDI+ may let read the same stream.
    std::shared_ptr<MemoryStream> stream_;
};

class Bitmap : public Image {
public:
    Bitmap() = default;
    Bitmap(Bitmap&&) = default;
    Bitmap& operator=(Bitmap&&) = default;

    Gdiplus::GpBitmap* bitmap() const { return static_cast<Gdiplus::GpBitmap*>(native_handle()); }

    bool load_file(const Text& name, bool icm = false);
    bool load_file_wide(const std::wstring& name, bool icm = false);
    bool load_bytes(const ByteBuffer& data, bool icm = false);
    bool load_bytes(const void* data, std::size_t size, bool icm = false);

    // Over the caller's pixel memory, which must outlive the bitmap.
    bool create(int width, int height, int stride, Gdiplus::PixelFormat pixel_format, BYTE* scan0);
    bool create_blank(int width, int height, Gdiplus::PixelFormat pixel_format = PixelFormat32bppARGB);
    bool create_for_graphics(int width, int height, const Graphics& graphics);
    bool from_dib(const BITMAPINFO* bitmap_info, void* bits);
    bool from_hbitmap(HBITMAP hbitmap, HPALETTE hpalette = nullptr);
    bool from_hicon(HICON hicon);
    bool from_resource(HINSTANCE instance, const wchar_t* name);
    win::unique_hbitmap to_hbitmap(ARGB background) const;
    win::unique_hicon to_hicon() const;

    bool clone_area(const RectF& rect, Gdiplus::PixelFormat pixel_format, Bitmap& target) const;
    bool clone_area_int(const Rect& rect, Gdiplus::PixelFormat pixel_format, Bitmap& target) const;
    bool lock_bits(const Rect* rect, UINT flags, Gdiplus::PixelFormat pixel_format,
                   Gdiplus::BitmapData& bitmap_data);
    bool unlock_bits(Gdiplus::BitmapData& bitmap_data);
    // 0 on failure.
    ARGB get_pixel(int x, int y) const;
    bool set_pixel(int x, int y, ARGB argb);
    bool set_resolution(float dpi_x, float dpi_y);

    // A 32 bpp ARGB copy turned by angle degrees about its centre, of
    // rotated_size unless a size is given.
    bool rotated(float angle, Bitmap& target, std::optional<ARGB> background = std::nullopt,
                 std::optional<Gdiplus::InterpolationMode> interpolation = std::nullopt,
                 std::optional<SizeF> size = std::nullopt) const;
    // Extent of the picture's corner-pixel centres turned by degrees; 0 x 0
    // for an empty size or an angle that is not finite.
    static SizeF rotated_size(float width, float height, float degrees);
};

namespace detail {
struct ImageAttributesTraits {
    using Handle = Gdiplus::GpImageAttributes*;
    static GpStatus release(Handle h) { return flat::GdipDisposeImageAttributes(h); }
};
}  // namespace detail

// How a picture is drawn: here, what lies beyond its edges when it is
// scaled (a clamped wrap keeps edge pixels from fading into transparency).
class ImageAttributes : public NativeObject<detail::ImageAttributesTraits> {
public:
    Gdiplus::GpImageAttributes* attributes() const { return native_handle(); }
    bool create();
    bool set_wrap_mode(Gdiplus::WrapMode wrap, ARGB colour = 0, bool clamp = false);
};

}  // namespace gfx
