/*
 * Loads, creates, inspects, edits, rotates and saves GDI+ pictures through the flat API, turning
 * status codes into bool results by way of check. Loaders and factories end in adopt_picture,
 * which swaps the native handle and keeps the memory stream the picture may still be reading from.
 * Saving looks up an encoder by format id, flattens the parameter set into GDI+ layout and calls
 * one save function. Queries for variable-sized data ask for the size first, then fill an 8-byte
 * aligned buffer and copy the results out.
 */
#include "gfx/image.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/matrix.h"

namespace gfx {

using detail::check;

namespace {

// Element size of each EncoderParameterValueType (index = type).
std::size_t encoder_value_size(int type) {
    // An unknown type yields 0, so encoder_parameters multiplies to a length of zero and copies no
    // bytes for it instead of guessing a size.
    switch (type) {
        case Gdiplus::EncoderParameterValueTypeByte:
        case Gdiplus::EncoderParameterValueTypeASCII:
        case Gdiplus::EncoderParameterValueTypeUndefined:
            return 1;
        case Gdiplus::EncoderParameterValueTypeShort: return 2;
        case Gdiplus::EncoderParameterValueTypeLong: return 4;
        case Gdiplus::EncoderParameterValueTypeRational:
        case Gdiplus::EncoderParameterValueTypeLongRange:
            return 8;
        case Gdiplus::EncoderParameterValueTypeRationalRange: return 16;
        default: return 0;
    }
}

// The GDI+ EncoderParameters layout of a set; the values stay in the set.
class FlatEncoderParameters {
public:
    // A null set leaves the storage empty and get() returns null, so GDI+ is called without
    // parameters. An empty set still produces a block, with Count 0.
    explicit FlatEncoderParameters(const EncoderParameterSet* set) {
        if (!set) return;
        // The GDI+ struct already declares one array element, so at least one is reserved even for
        // an empty set. In a 64-bit build three parameters take 8 + 3 * 32 = 104 bytes, which is
        // 13 words.
        std::size_t bytes = offsetof(Gdiplus::EncoderParameters, Parameter) +
                            std::max<std::size_t>(1, set->parameters.size()) * sizeof(Gdiplus::EncoderParameter);
        // Words of 64 bits keep the GUIDs and pointers in the block aligned, which a plain byte
        // vector would not promise. The division rounds up so that the last partial word is not
        // lost.
        storage_.assign((bytes + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t), 0);
        auto* flat_set = reinterpret_cast<Gdiplus::EncoderParameters*>(storage_.data());
        flat_set->Count = static_cast<UINT>(set->parameters.size());
        for (std::size_t i = 0; i < set->parameters.size(); ++i) {
            const EncoderParameter& p = set->parameters[i];
            Gdiplus::EncoderParameter& out = flat_set->Parameter[i];
            out.Guid = guid_from_text(p.guid);
            out.NumberOfValues = static_cast<ULONG>(p.value_count);
            out.Type = static_cast<ULONG>(p.value_type);
            // Only the pointer is stored, so the caller's set must stay alive and unchanged until
            // the GDI+ call has returned. The cast is needed because the GDI+ field is a non-const
            // pointer.
            out.Value = p.values.empty() ? nullptr : const_cast<std::uint8_t*>(p.values.data());
        }
    }
    const Gdiplus::EncoderParameters* get() const {
        return storage_.empty() ? nullptr : reinterpret_cast<const Gdiplus::EncoderParameters*>(storage_.data());
    }

private:
    std::vector<std::uint64_t> storage_;
};

// Null data or a zero size gives an empty buffer, so callers can pass optional GDI+ pointers
// straight through.
ByteBuffer copy_bytes(const void* data, std::size_t size) {
    if (!data || size == 0) return ByteBuffer();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return ByteBuffer(bytes, bytes + size);
}

}  // namespace

std::vector<EncoderInfo> list_encoders() {
    std::vector<EncoderInfo> result;
    UINT count = 0, size = 0;
    // The size call comes first because the block is larger than count structures: the strings and
    // signature bytes that the entries point to lie in the same block. Failure and an empty list
    // both return an empty vector.
    if (!check(flat::GdipGetImageEncodersSize(&count, &size)) || count == 0 || size == 0) return result;
    std::vector<std::uint64_t> storage((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    auto* codecs = reinterpret_cast<Gdiplus::ImageCodecInfo*>(storage.data());
    if (!check(flat::GdipGetImageEncoders(count, size, codecs))) return result;
    result.reserve(count);
    for (UINT i = 0; i < count; ++i) {
        const Gdiplus::ImageCodecInfo& c = codecs[i];
        EncoderInfo info;
        info.clsid = guid_to_text(c.Clsid);
        info.format_id = guid_to_text(c.FormatID);
        info.codec_name = from_wide(c.CodecName, CP_OEMCP);
        info.dll_name = from_wide(c.DllName, CP_OEMCP);
        info.format_description = from_wide(c.FormatDescription, CP_OEMCP);
        info.filename_extension = from_wide(c.FilenameExtension, CP_OEMCP);
        info.mime_type = from_wide(c.MimeType, CP_OEMCP);
        info.flags = static_cast<int>(c.Flags);
        info.version = static_cast<int>(c.Version);
        info.signature_count = static_cast<int>(c.SigCount);
        info.signature_size = static_cast<int>(c.SigSize);
        // GDI+ stores SigCount signatures of SigSize bytes back to back, with a mask of the same
        // length. Two signatures of 4 bytes therefore copy 8 bytes each for pattern and mask. Both
        // must be copied here, since storage is freed on return.
        std::size_t signature_bytes = std::size_t(c.SigCount) * c.SigSize;
        info.signature_pattern = copy_bytes(c.SigPattern, signature_bytes);
        info.signature_mask = copy_bytes(c.SigMask, signature_bytes);
        result.push_back(std::move(info));
    }
    return result;
}

// Matches the format id as text, so the caller's spelling must equal what guid_to_text produces.
// The encoders are enumerated anew on each call, and an empty result means that no encoder matched
// or the listing failed.
Text encoder_clsid(const Text& format) {
    for (const EncoderInfo& info : list_encoders())
        if (info.format_id == format) return info.clsid;
    return Text();
}

// ---- Image ----

void Image::set_native_handle(Gdiplus::GpImage* h) {
    // Setting the handle already held must not release it, hence the comparison. Any other value,
    // null included, first disposes of the old picture together with its stream.
    if (h != native_handle()) dispose();
    NativeObject::set_native_handle(h);
}

bool Image::dispose() {
    // Without a handle there is nothing to release, but a leftover stream is still dropped, and
    // false tells the caller that no picture was held.
    if (!native_handle()) {
        stream_.reset();
        return false;
    }
    // GDI+ may read the stream until the picture is gone.
    bool result = release_native();
    stream_.reset();
    return result;
}

// Common end of the loaders and factories. A failed status stores a null handle, so the previous
// picture is gone even when the new one could not be made. The stream is taken by value, which
// keeps it alive when an object is cloned into itself and dispose resets stream_ on the way.
bool Image::adopt_picture(GpStatus status, Gdiplus::GpImage* h, std::shared_ptr<MemoryStream> stream) {
    set_native_handle(status == Gdiplus::Ok ? h : nullptr);
    // Must follow set_native_handle, because that call may run dispose, which would throw away a
    // stream stored earlier.
    if (status == Gdiplus::Ok) stream_ = std::move(stream);
    return check(status);
}

namespace {
std::atomic<unsigned long> g_decodes{0};  // pictures may be decoded on any thread
}  // namespace

// Counts load attempts from streams and files, including failed ones. Clones, thumbnails and
// bitmaps created from handles or pixels do not change it.
unsigned long picture_decodes() { return g_decodes; }

bool Image::load_from_stream(const void* data, std::size_t size, bool icm, bool as_bitmap) {
    // The old picture goes before the new data is read, so a failed load leaves the object empty
    // and not with its former content.
    dispose();
    ++g_decodes;
    // Shared ownership lets clones hold on to the same stream after the original picture has been
    // disposed of.
    auto stream = std::make_shared<MemoryStream>();
    IStream* istream = stream->from_bytes(data, size);
    if (!istream) return detail::fail(Gdiplus::OutOfMemory);
    // The bitmap entry points always yield a GpBitmap, while the image ones let GDI+ decide and
    // may return a metafile. The icm flag picks the variant that applies embedded colour
    // management.
    if (as_bitmap) {
        Gdiplus::GpBitmap* h = nullptr;
        GpStatus status = icm ? flat::GdipCreateBitmapFromStreamICM(istream, &h)
                              : flat::GdipCreateBitmapFromStream(istream, &h);
        return adopt_picture(status, h, std::move(stream));
    }
    Gdiplus::GpImage* h = nullptr;
    GpStatus status = icm ? flat::GdipLoadImageFromStreamICM(istream, &h)
                          : flat::GdipLoadImageFromStream(istream, &h);
    return adopt_picture(status, h, std::move(stream));
}

// Same path as load_from_stream, but with no stream to keep. GDI+ holds the file itself open while
// the picture lives, so the file usually cannot be overwritten or deleted until dispose.
bool Image::load_from_file(const std::wstring& name, bool icm, bool as_bitmap) {
    dispose();
    ++g_decodes;
    if (as_bitmap) {
        Gdiplus::GpBitmap* h = nullptr;
        GpStatus status = icm ? flat::GdipCreateBitmapFromFileICM(name.c_str(), &h)
                              : flat::GdipCreateBitmapFromFile(name.c_str(), &h);
        return adopt_picture(status, h, nullptr);
    }
    Gdiplus::GpImage* h = nullptr;
    GpStatus status = icm ? flat::GdipLoadImageFromFileICM(name.c_str(), &h)
                          : flat::GdipLoadImageFromFile(name.c_str(), &h);
    return adopt_picture(status, h, nullptr);
}

bool Image::load_file(const Text& name, bool icm) { return load_from_file(to_wide(name), icm, false); }
bool Image::load_file_wide(const std::wstring& name, bool icm) { return load_from_file(name, icm, false); }
bool Image::load_bytes(const ByteBuffer& data, bool icm) { return load_from_stream(data.data(), data.size(), icm, false); }
bool Image::load_bytes(const void* data, std::size_t size, bool icm) { return load_from_stream(data, size, icm, false); }

bool Image::clone(Image& target) const {
    Gdiplus::GpImage* h = nullptr;
    GpStatus status = flat::GdipCloneImage(image(), &h);
    // The clone shares this picture's stream, since GDI+ may go on reading from it for the copy as
    // well. With a file-based source stream_ is null and the clone simply gets none.
    return target.adopt_picture(status, h, stream_);
}

// Exactly one destination is used: a non-null file wins and the stream is then ignored.
bool Image::save_to(const std::wstring* file, IStream* stream, const Text& format,
                    const EncoderParameterSet* params) const {
    Text clsid_text = encoder_clsid(format);
    // No encoder: no save call at all.
    if (clsid_text.empty()) return detail::fail(Gdiplus::UnknownImageFormat);
    CLSID clsid = guid_from_text(clsid_text);
    FlatEncoderParameters flat_params(params);
    if (file) return check(flat::GdipSaveImageToFile(image(), file->c_str(), &clsid, flat_params.get()));
    return check(flat::GdipSaveImageToStream(image(), stream, &clsid, flat_params.get()));
}

bool Image::save_file(const Text& name, const Text& format, const EncoderParameterSet* params) const {
    std::wstring wide = to_wide(name);
    // An empty format means the format the picture was loaded in. A picture built in memory
    // reports a format without an encoder, so it needs an explicit one or save_to ends in
    // UnknownImageFormat.
    return save_to(&wide, nullptr, format.empty() ? raw_format() : format, params);
}

bool Image::save_file_wide(const std::wstring& name, const Text& format, const EncoderParameterSet* params) const {
    // The default differs from save_file: with an empty format a loaded PNG is written as
    // kBmpFormat here, but as PNG there.
    return save_to(&name, nullptr, format.empty() ? Text(kBmpFormat) : format, params);
}

ByteBuffer Image::save_bytes(const Text& format, const EncoderParameterSet* params) const {
    Text chosen = format.empty() ? raw_format() : format;
    MemoryStream target;
    // Null data of size zero opens an empty stream for the encoder to write into. The result of
    // save_bytes is empty on failure, and the reason is left in the reported status.
    IStream* stream = target.from_bytes(nullptr, 0);
    if (!stream) {
        detail::fail(Gdiplus::OutOfMemory);
        return ByteBuffer();
    }
    if (!save_to(nullptr, stream, chosen, params)) return ByteBuffer();
    return target.read_all();
}

// GDI+ expects an earlier save of this picture with the multi-frame encoder value, which leaves
// the target open. Each call then adds the currently selected frame or ends the sequence,
// depending on params.
bool Image::save_add(const EncoderParameterSet& params) {
    FlatEncoderParameters flat_params(&params);
    return check(flat::GdipSaveAdd(image(), flat_params.get()));
}

// The open multi-frame save belongs to this picture, while other only supplies the next frame.
bool Image::save_add_image(const Image& other, const EncoderParameterSet& params) {
    FlatEncoderParameters flat_params(&params);
    return check(flat::GdipSaveAddImage(image(), other.image(), flat_params.get()));
}

bool Image::encoder_parameters(const Text& format, EncoderParameterSet& out) const {
    Text clsid_text = encoder_clsid(format);
    if (clsid_text.empty()) return detail::fail(Gdiplus::UnknownImageFormat);
    CLSID clsid = guid_from_text(clsid_text);
    UINT size = 0;
    if (!check(flat::GdipGetEncoderParameterListSize(image(), &clsid, &size))) return false;
    // A block that cannot even hold the Count field is rejected before it is read.
    if (size < sizeof(UINT)) return detail::fail(Gdiplus::GenericError);
    std::vector<std::uint64_t> storage((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    auto* list = reinterpret_cast<Gdiplus::EncoderParameters*>(storage.data());
    if (!check(flat::GdipGetEncoderParameterList(image(), &clsid, size, list))) return false;
    EncoderParameterSet result;
    for (UINT i = 0; i < list->Count; ++i) {
        const Gdiplus::EncoderParameter& p = list->Parameter[i];
        EncoderParameter parameter;
        parameter.guid = guid_to_text(p.Guid);
        parameter.value_count = static_cast<int>(p.NumberOfValues);
        parameter.value_type = static_cast<int>(p.Type);
        // The byte length is element size times number of values: two values of type Rational give
        // 8 * 2 = 16 bytes.
        parameter.values = copy_bytes(p.Value, encoder_value_size(parameter.value_type) * p.NumberOfValues);
        result.parameters.push_back(std::move(parameter));
    }
    // The set is built aside and moved at the end, so out stays untouched on any failure.
    out = std::move(result);
    return true;
}

Text Image::raw_format() const {
    GUID format = {};
    if (!check(flat::GdipGetImageRawFormat(image(), &format))) return Text();
    return guid_to_text(format);
}

RectF Image::bounds(Gdiplus::Unit* unit) const {
    RectF rect;
    Gdiplus::Unit local_unit = Gdiplus::UnitPixel;
    // GDI+ requires a place for the unit, so a local one stands in when the caller passes null.
    check(flat::GdipGetImageBounds(image(), detail::gp(&rect), unit ? unit : &local_unit));
    return rect;
}

SizeF Image::dimension() const {
    SizeF size;
    check(flat::GdipGetImageDimension(image(), &size.width, &size.height));
    return size;
}

Gdiplus::ImageType Image::type() const { return detail::get<Gdiplus::ImageType>(flat::GdipGetImageType, image()); }
int Image::width() const { return static_cast<int>(detail::get<UINT>(flat::GdipGetImageWidth, image())); }
int Image::height() const { return static_cast<int>(detail::get<UINT>(flat::GdipGetImageHeight, image())); }
float Image::horizontal_resolution() const { return detail::get<float>(flat::GdipGetImageHorizontalResolution, image()); }
float Image::vertical_resolution() const { return detail::get<float>(flat::GdipGetImageVerticalResolution, image()); }
UINT Image::flags() const { return detail::get<UINT>(flat::GdipGetImageFlags, image()); }
Gdiplus::PixelFormat Image::pixel_format() const { return detail::get<Gdiplus::PixelFormat>(flat::GdipGetImagePixelFormat, image()); }

bool Image::thumbnail(int width, int height, Image& target) const {
    Gdiplus::GpImage* h = nullptr;
    GpStatus status = flat::GdipGetImageThumbnail(image(), static_cast<UINT>(width), static_cast<UINT>(height),
                                                  &h, nullptr, nullptr);
    return target.adopt_picture(status, h, nullptr);
}

int Image::frame_count(const Text& dimension) const {
    GUID guid = guid_from_text(dimension);
    UINT count = 0;
    // On failure count keeps its initial zero, so zero can mean an error as well as no frames.
    check(flat::GdipImageGetFrameCount(image(), &guid, &count));
    return static_cast<int>(count);
}

bool Image::frame_dimensions(std::vector<Text>& out) const {
    UINT count = 0;
    if (!check(flat::GdipImageGetFrameDimensionsCount(image(), &count))) return false;
    std::vector<GUID> guids(count);
    // A count of zero skips the list call and is a success with an empty list. Only after both
    // calls have succeeded is out cleared, so errors leave it as it was.
    if (count > 0 && !check(flat::GdipImageGetFrameDimensionsList(image(), guids.data(), count))) return false;
    out.clear();
    for (const GUID& guid : guids) out.push_back(guid_to_text(guid));
    return true;
}

// Changes the state of the picture: later size queries, drawing and saving refer to the selected
// frame. The index counts from zero within the given dimension.
bool Image::select_frame(const Text& dimension, int index) {
    GUID guid = guid_from_text(dimension);
    return check(flat::GdipImageSelectActiveFrame(image(), &guid, static_cast<UINT>(index)));
}

bool Image::frame_delays(std::vector<int>& out) const {
    PropertyItem item;
    if (!property_item(PropertyTagFrameDelay, item)) return false;
    // The property holds one 32-bit delay per frame in hundredths of a second. Twelve bytes give
    // three delays, and a stored 10 means 100 ms. Trailing bytes that do not fill a whole entry
    // are ignored.
    std::size_t count = item.value.size() / 4;
    out.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) {
        std::int32_t delay = 0;
        // The byte buffer need not be aligned for 32-bit reads, so each entry is copied out and
        // not read through a cast pointer.
        std::memcpy(&delay, item.value.data() + i * 4, 4);
        out[i] = delay;
    }
    return true;
}

bool Image::property_item(PROPID id, PropertyItem& out) const {
    UINT size = 0;
    if (!check(flat::GdipGetPropertyItemSize(image(), id, &size))) return false;
    // The reported size covers header and value, so anything below the header size cannot be a
    // valid item.
    if (size < sizeof(Gdiplus::PropertyItem)) return detail::fail(Gdiplus::GenericError);
    std::vector<std::uint64_t> storage((size + sizeof(std::uint64_t) - 1) / sizeof(std::uint64_t));
    auto* item = reinterpret_cast<Gdiplus::PropertyItem*>(storage.data());
    if (!check(flat::GdipGetPropertyItem(image(), id, size, item))) return false;
    // The value normally sits right behind the header; never read past the buffer.
    const auto* begin = reinterpret_cast<const std::uint8_t*>(storage.data());
    const auto* end = begin + size;
    const auto* value = static_cast<const std::uint8_t*>(item->value);
    std::size_t length = item->length;
    // A pointer that is null or lies outside the block is replaced by the position right after the
    // header. A value equal to end is accepted and leads to length zero.
    if (!value || value < begin || value > end) {
        value = begin + sizeof(Gdiplus::PropertyItem);
    }
    // Limits the length to what the block really holds. With a 24-byte header and a size of 36, a
    // claimed length of 20 is cut to 12, and out.length reports the 12.
    length = std::min<std::size_t>(length, static_cast<std::size_t>(end - value));
    out.id = static_cast<int>(item->id);
    out.length = static_cast<int>(length);
    out.type = static_cast<int>(item->type);
    out.value = copy_bytes(value, length);
    return true;
}

bool Image::set_property_item(const PropertyItem& item) {
    Gdiplus::PropertyItem flat_item = {};
    flat_item.id = static_cast<PROPID>(item.id);
    // GDI+ must not read past the caller's bytes, so the smaller of declared and actual length
    // counts. A length of 10 with 4 bytes becomes 4, and a negative length becomes 0.
    flat_item.length = static_cast<ULONG>(std::min<std::size_t>(std::max(item.length, 0), item.value.size()));
    flat_item.type = static_cast<WORD>(item.type);
    flat_item.value = item.value.empty() ? nullptr : const_cast<std::uint8_t*>(item.value.data());
    return check(flat::GdipSetPropertyItem(image(), &flat_item));
}

bool Image::remove_property_item(PROPID id) { return check(flat::GdipRemovePropertyItem(image(), id)); }

// Returns 0 both on failure and when there are no properties. The difference shows in out, which
// is replaced by an empty list in the second case and left alone in the first.
int Image::property_ids(std::vector<PROPID>& out) const {
    UINT count = 0;
    if (!check(flat::GdipGetPropertyCount(image(), &count))) return 0;
    std::vector<PROPID> ids(count);
    if (count > 0 && !check(flat::GdipGetPropertyIdList(image(), count, ids.data()))) return 0;
    out = std::move(ids);
    return static_cast<int>(count);
}

// Works in place, so quarter turns swap the width and height reported afterwards.
bool Image::rotate_flip(Gdiplus::RotateFlipType type) { return check(flat::GdipImageRotateFlip(image(), type)); }

bool Image::palette(PaletteRecord& out) const {
    INT size = 0;
    if (!check(flat::GdipGetImagePaletteSize(image(), &size))) return false;
    // The two UINT fields Flags and Count precede the entries, so 8 bytes is the least a palette
    // can take.
    if (size < static_cast<INT>(2 * sizeof(UINT))) return detail::fail(Gdiplus::GenericError);
    // The extra word leaves room for the one entry the struct always declares, even if size covers
    // only the header.
    std::vector<std::uint64_t> storage((static_cast<std::size_t>(size) + 7) / 8 + 1);
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(storage.data());
    if (!check(flat::GdipGetImagePalette(image(), palette, size))) return false;
    // Count is limited to the entries that fit the reported size. A size of 1032 gives (1032 - 8)
    // / 4 = 256 entries, and a larger Count would be cut to that.
    std::size_t room = (static_cast<std::size_t>(size) - 2 * sizeof(UINT)) / sizeof(ARGB);
    std::size_t count = std::min<std::size_t>(palette->Count, room);
    out.flags = static_cast<int>(palette->Flags);
    out.count = static_cast<int>(count);
    out.entries.assign(palette->Entries, palette->Entries + count);
    return true;
}

bool Image::set_palette(const PaletteRecord& record) {
    // A declared count above the entries present is cut down, and a negative one becomes zero, so
    // the copy below stays inside the vector. With count 300 and 256 entries, 256 are set.
    std::size_t count = std::min<std::size_t>(std::max(record.count, 0), record.entries.size());
    std::vector<std::uint64_t> storage((2 * sizeof(UINT) + std::max<std::size_t>(count, 1) * sizeof(ARGB) + 7) / 8);
    auto* palette = reinterpret_cast<Gdiplus::ColorPalette*>(storage.data());
    palette->Flags = static_cast<UINT>(record.flags);
    palette->Count = static_cast<UINT>(count);
    std::copy(record.entries.begin(), record.entries.begin() + count, palette->Entries);
    return check(flat::GdipSetImagePalette(image(), palette));
}

// ---- Bitmap ----

bool Bitmap::load_file(const Text& name, bool icm) { return load_from_file(to_wide(name), icm, true); }
bool Bitmap::load_file_wide(const std::wstring& name, bool icm) { return load_from_file(name, icm, true); }
bool Bitmap::load_bytes(const ByteBuffer& data, bool icm) { return load_from_stream(data.data(), data.size(), icm, true); }
bool Bitmap::load_bytes(const void* data, std::size_t size, bool icm) { return load_from_stream(data, size, icm, true); }

// With a non-null scan0 GDI+ works directly on the caller's memory, which must outlive the bitmap.
// With null it allocates the pixels itself and the stride has no meaning, which create_blank
// relies on.
bool Bitmap::create(int width, int height, int stride, Gdiplus::PixelFormat pixel_format, BYTE* scan0) {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCreateBitmapFromScan0(width, height, stride, pixel_format, scan0, &h);
    return adopt_picture(status, h, nullptr);
}

bool Bitmap::create_blank(int width, int height, Gdiplus::PixelFormat pixel_format) {
    return create(width, height, 0, pixel_format, nullptr);
}

// The graphics object supplies the resolution for the new bitmap; its drawn content is not copied.
bool Bitmap::create_for_graphics(int width, int height, const Graphics& graphics) {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCreateBitmapFromGraphics(width, height, graphics.native_handle(), &h);
    return adopt_picture(status, h, nullptr);
}

bool Bitmap::from_dib(const BITMAPINFO* bitmap_info, void* bits) {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCreateBitmapFromGdiDib(bitmap_info, bits, &h);
    return adopt_picture(status, h, nullptr);
}

// The caller keeps ownership of both GDI handles and still has to delete them.
bool Bitmap::from_hbitmap(HBITMAP hbitmap, HPALETTE hpalette) {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCreateBitmapFromHBITMAP(hbitmap, hpalette, &h);
    return adopt_picture(status, h, nullptr);
}

bool Bitmap::from_hicon(HICON hicon) {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCreateBitmapFromHICON(hicon, &h);
    return adopt_picture(status, h, nullptr);
}

bool Bitmap::from_resource(HINSTANCE instance, const wchar_t* name) {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCreateBitmapFromResource(instance, name, &h);
    return adopt_picture(status, h, nullptr);
}

// GDI+ hands over a new GDI bitmap that the caller must delete, so it is wrapped at once. The
// background shows through where pixels are transparent.
win::unique_hbitmap Bitmap::to_hbitmap(ARGB background) const {
    HBITMAP result = nullptr;
    if (!check(flat::GdipCreateHBITMAPFromBitmap(bitmap(), &result, background))) return win::unique_hbitmap();
    return win::unique_hbitmap(result);
}

win::unique_hicon Bitmap::to_hicon() const {
    HICON result = nullptr;
    if (!check(flat::GdipCreateHICONFromBitmap(bitmap(), &result))) return win::unique_hicon();
    return win::unique_hicon(result);
}

bool Bitmap::clone_area(const RectF& rect, Gdiplus::PixelFormat pixel_format, Bitmap& target) const {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCloneBitmapArea(rect.x, rect.y, rect.width, rect.height, pixel_format, bitmap(), &h);
    // The part keeps the source's stream alive for the same reason as in clone.
    return target.adopt_picture(status, h, stream_);
}

bool Bitmap::clone_area_int(const Rect& rect, Gdiplus::PixelFormat pixel_format, Bitmap& target) const {
    Gdiplus::GpBitmap* h = nullptr;
    GpStatus status = flat::GdipCloneBitmapAreaI(rect.x, rect.y, rect.width, rect.height, pixel_format, bitmap(), &h);
    return target.adopt_picture(status, h, stream_);
}

// A successful lock must be paired with unlock_bits, given the same BitmapData. Changes written to
// a buffer GDI+ supplied reach the bitmap only at that point.
bool Bitmap::lock_bits(const Rect* rect, UINT flags, Gdiplus::PixelFormat pixel_format,
                       Gdiplus::BitmapData& bitmap_data) {
    return check(flat::GdipBitmapLockBits(bitmap(), detail::gp(rect), flags, pixel_format, &bitmap_data));
}

bool Bitmap::unlock_bits(Gdiplus::BitmapData& bitmap_data) {
    return check(flat::GdipBitmapUnlockBits(bitmap(), &bitmap_data));
}

ARGB Bitmap::get_pixel(int x, int y) const {
    ARGB argb = 0;
    // Zero is also the value of a fully transparent black pixel, so only the reported status tells
    // an error from such a pixel.
    if (!check(flat::GdipBitmapGetPixel(bitmap(), x, y, &argb))) return 0;
    return argb;
}

bool Bitmap::set_pixel(int x, int y, ARGB argb) { return check(flat::GdipBitmapSetPixel(bitmap(), x, y, argb)); }

// Changes only the stored dpi, not the pixels, but it alters the size at which GDI+ draws the
// picture when no target size is given.
bool Bitmap::set_resolution(float dpi_x, float dpi_y) {
    return check(flat::GdipBitmapSetResolution(bitmap(), dpi_x, dpi_y));
}

SizeF Bitmap::rotated_size(float width, float height, float degrees) {
    // The negated comparison also rejects NaN, for which every comparison is false.
    if (!(width >= 1 && height >= 1) || !std::isfinite(width) || !std::isfinite(height) || !std::isfinite(degrees))
        return SizeF();
    // The corners are taken at the centres of the outermost pixels around the origin, so a side of
    // n pixels spans n - 1. For 100 by 50, a is 49.5 and b is 24.5.
    const double a = (width - 1) / 2.0;
    const double b = (height - 1) / 2.0;
    const double theta = degrees * 3.1415926535 / 180.0;
    const double c = std::cos(theta), s = std::sin(theta);
    const double xs[4] = {-a, a, -a, a};
    const double ys[4] = {b, b, -b, -b};
    double rx[4], ry[4];
    for (int i = 0; i < 4; ++i) {
        rx[i] = xs[i] * c + ys[i] * s;
        ry[i] = -xs[i] * s + ys[i] * c;
    }
    SizeF size;
    // Corners 0 and 3 form one diagonal, 1 and 2 the other, and the larger extent of the two is
    // the side of the bounding box. At 90 degrees, 100 by 50 gives about 49 by 99. At 45 degrees,
    // 101 by 101 gives 0 for one diagonal and about 141.4 for the other.
    size.width = static_cast<float>(std::max(std::fabs(rx[3] - rx[0]), std::fabs(rx[2] - rx[1])));
    size.height = static_cast<float>(std::max(std::fabs(ry[3] - ry[0]), std::fabs(ry[2] - ry[1])));
    return size;
}

bool Bitmap::rotated(float angle, Bitmap& target, std::optional<ARGB> background,
                     std::optional<Gdiplus::InterpolationMode> interpolation, std::optional<SizeF> size) const {
    UINT width = 0, height = 0;
    if (!check(flat::GdipGetImageWidth(image(), &width))) return false;
    if (!check(flat::GdipGetImageHeight(image(), &height))) return false;
    if (!std::isfinite(angle)) return detail::fail();
    // An explicit size wins. Otherwise the size follows the angle rounded to whole degrees, while
    // the drawing below uses the exact angle: 30.4 is measured as 30 but turned by 30.4.
    SizeF new_size = size ? *size : rotated_size(float(width), float(height), std::round(angle));
    // Sizes that are not finite or below one pixel never reach GDI+.
    if (!std::isfinite(new_size.width) || !std::isfinite(new_size.height) ||
        new_size.width < 0.5f || new_size.height < 0.5f || new_size.width > 65535.0f || new_size.height > 65535.0f)
        return detail::fail();
    // The range check above keeps both conversions within int, and a value of 0.5 rounds up to one
    // pixel.
    const int new_w = static_cast<int>(std::lround(new_size.width));
    const int new_h = static_cast<int>(std::lround(new_size.height));

    // The picture is drawn into a local bitmap, so target stays unchanged unless everything needed
    // has succeeded.
    Bitmap result;
    if (!result.create_blank(new_w, new_h, PixelFormat32bppARGB)) return false;
    // GDI+ scales an image drawn without a target size by the ratio of the resolutions. Equal dpi
    // on both sides keeps one source pixel at one target pixel.
    result.set_resolution(horizontal_resolution(), vertical_resolution());
    Graphics graphics;
    if (!graphics.from_image(result)) return false;
    // The fill has to come before the transform is set, or the rectangle would be turned as well.
    // Without a background, uncovered areas stay transparent.
    if (background) {
        SolidBrush brush;
        if (!brush.create(*background)) return false;
        if (!graphics.fill_rectangle_i(brush, 0, 0, new_w, new_h)) return false;
    }
    if (interpolation) graphics.set_interpolation_mode(*interpolation);
    Matrix matrix;
    if (!matrix.create()) return false;
    const float half_w = new_w / 2.0f, half_h = new_h / 2.0f;
    // With prepending, the step added last acts first on a point: centre the source in the target,
    // move the centre to the origin, turn, move back. For 100 by 50 into 49 by 99 the centring
    // shift is (-25.5, 24.5), which takes the source centre (50, 25) to (24.5, 49.5), the point
    // turned about.
    matrix.translate(half_w, half_h, Gdiplus::MatrixOrderPrepend);
    matrix.rotate(angle, Gdiplus::MatrixOrderPrepend);
    matrix.translate(-half_w, -half_h, Gdiplus::MatrixOrderPrepend);
    matrix.translate((new_w - float(width)) / 2.0f, (new_h - float(height)) / 2.0f, Gdiplus::MatrixOrderPrepend);
    if (!graphics.set_transform(matrix)) return false;
    const bool drawn = graphics.draw_image(*this, 0, 0);
    // Read before the clean-up calls below, so that the outcome of the drawing is what gets
    // reported.
    const int draw_status = last_status;
    graphics.reset_transform();
    // The Graphics draws on result's bitmap, so it must be gone before that bitmap is handed to
    // target.
    graphics.delete_();
    if (!drawn) return check(static_cast<GpStatus>(draw_status));
    target = std::move(result);
    return check(Gdiplus::Ok);
}

bool ImageAttributes::create() {
    Gdiplus::GpImageAttributes* h = nullptr;
    GpStatus status = flat::GdipCreateImageAttributes(&h);
    return adopt(status, h);
}

// The colour matters for WrapModeClamp, where it fills the area outside the image. GDI+ documents
// the clamp flag as having no effect.
bool ImageAttributes::set_wrap_mode(Gdiplus::WrapMode wrap, ARGB colour, bool clamp) {
    return check(flat::GdipSetImageAttributesWrapMode(attributes(), wrap, colour, clamp ? TRUE : FALSE));
}

}  // namespace gfx
