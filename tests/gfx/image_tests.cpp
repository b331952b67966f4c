// Pictures: decoding embedded PNG, JPEG and GIF bytes, saving and decoding
// again, frames, metadata, palettes, rotation and the failure paths.
#include <cmath>
#include <cstring>
#include <limits>

#include "tests/gfx/support.h"

namespace {

using gfx::ARGB;
using gfx::Bitmap;
using gfx::Image;
using gfx_test::fixture;

// Opaque magenta in ARGB order, the colour of the strip picture's separator columns.
constexpr ARGB kMagenta = 0xFFFF00FF;

// Frame count and delays (hundredths of a second) read straight from the
// GIF's blocks, to hold GDI+'s answers against.
struct GifFacts {
    int frames = 0;
    // One entry per frame, in file order. A frame with no graphic control extension before it gets
    // 0.
    std::vector<int> delays;
};

// Walks the block structure with one cursor and never decodes a pixel. The walk ends at the
// trailer byte 0x3B, at a byte that starts no known block or at the end of the data, and returns
// what was gathered by then. Data shorter than the fixed header gives no frames.
GifFacts read_gif(const ByteBuffer& gif) {
    GifFacts facts;
    // The signature and version take 6 bytes and the logical screen descriptor 7, so a colour
    // table or the first block starts at 13.
    std::size_t at = 13;
    if (gif.size() < at) return facts;
    // Bit 7 of the packed byte announces a global colour table and its low three bits n give
    // 2^(n+1) entries of three bytes. With n = 1 that is 3 << 2 = 12 bytes for four colours, with
    // n = 7 it is 768.
    if (gif[10] & 0x80) at += 3u << ((gif[10] & 7) + 1);
    // Sub-blocks are a length byte followed by that many bytes, and a zero length ends the chain.
    // For 02 AA BB 00 the loop moves three bytes and the last increment steps over the terminator,
    // which leaves the cursor on the next block.
    auto skip_sub_blocks = [&] {
        while (at < gif.size() && gif[at] != 0) at += gif[at] + 1u;
        ++at;
    };
    // A frame's delay stands in the extension before its image, so it waits here until the image
    // block turns up.
    int pending_delay = 0;
    while (at < gif.size()) {
        std::uint8_t block = gif[at++];
        if (block == 0x3B) break;
        if (block == 0x21) {
            std::uint8_t label = gif[at++];
            // The cursor is on the extension's size byte here: flags follow at +1 and the delay at
            // +2 and +3, low byte first, so 0A 00 means 10 hundredths. The cursor itself stays put
            // because skip_sub_blocks must start from the size byte.
            if (label == 0xF9 && at + 4 < gif.size()) pending_delay = gif[at + 2] | (gif[at + 3] << 8);
            skip_sub_blocks();
        } else if (block == 0x2C) {
            // An image descriptor has nine bytes after its 0x2C: left, top, width and height in
            // two bytes each, then this packed byte at offset 8.
            std::uint8_t packed = gif[at + 8];
            at += 9;
            // A local colour table is sized by the same rule as the global one and must be stepped
            // over to reach the pixel data.
            if (packed & 0x80) at += 3u << ((packed & 7) + 1);
            ++at;  // LZW minimum code size
            skip_sub_blocks();
            ++facts.frames;
            facts.delays.push_back(pending_delay);
            // Cleared so that a delay counts for one frame only and is not handed on to a later
            // frame without an extension.
            pending_delay = 0;
        } else {
            // A block of unknown kind has no known length, so the walk can't go on past it.
            break;
        }
    }
    return facts;
}

// Width and height from a JPEG's start-of-frame segment.
bool read_jpeg_size(const ByteBuffer& jpeg, int& width, int& height) {
    // The first segment follows the two-byte start-of-image marker.
    std::size_t at = 2;
    // The furthest byte read below is at + 8, which this bound keeps inside the data.
    while (at + 9 < jpeg.size()) {
        // Each segment starts with 0xFF. Anything else means the cursor is not on a segment, and
        // no size can be read.
        if (jpeg[at] != 0xFF) return false;
        std::uint8_t marker = jpeg[at + 1];
        std::size_t length = (jpeg[at + 2] << 8) | jpeg[at + 3];
        // Markers C0 to CF are start-of-frame segments except C4 (Huffman tables), C8 (reserved)
        // and CC (arithmetic coding conditions), which carry no picture size.
        if (marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC) {
            // Marker, length and the sample precision byte come first, then height before width,
            // both high byte first: 01 2C is 300.
            height = (jpeg[at + 5] << 8) | jpeg[at + 6];
            width = (jpeg[at + 7] << 8) | jpeg[at + 8];
            return true;
        }
        // The stored length counts its own two bytes but not the two of the marker, so a segment
        // of length 16 moves the cursor by 18.
        at += 2 + length;
    }
    return false;
}

TEST(ImageDecoding, StripPngDecodesWithItsSeparatorColumns) {
    ByteBuffer png = fixture(IDR_FIXTURE_STRIP);
    ASSERT_FALSE(png.empty());
    Bitmap strip;
    ASSERT_TRUE(strip.load_bytes(png));
    EXPECT_EQ(131, strip.width());
    EXPECT_EQ(16, strip.height());
    EXPECT_EQ(gfx::kPngFormat, strip.raw_format());
    // The separators repeat every 22 columns: 21 + 4 * 22 = 109 is the fifth and last. Six cells
    // of 21 columns and five separators make up the width of 131.
    for (int x : {21, 43, 65, 87, 109}) EXPECT_EQ(kMagenta, strip.get_pixel(x, 2)) << "column " << x;
    // Columns 20, 22 and 110 touch a separator, so a picture shifted by a single column fails
    // here.
    for (int x : {0, 10, 20, 22, 110, 130}) EXPECT_NE(kMagenta, strip.get_pixel(x, 2)) << "column " << x;
}

TEST(ImageDecoding, JpegSizeMatchesItsFrameHeader) {
    ByteBuffer jpeg = fixture(IDR_FIXTURE_THEME_JPEG);
    int width = 0, height = 0;
    // The expected size comes from the file's own header, so the test holds for whatever JPEG the
    // fixture contains.
    ASSERT_TRUE(read_jpeg_size(jpeg, width, height));
    Image picture;
    ASSERT_TRUE(picture.load_bytes(jpeg));
    EXPECT_EQ(width, picture.width());
    EXPECT_EQ(height, picture.height());
    EXPECT_EQ(gfx::kJpegFormat, picture.raw_format());
    gfx::SizeF size = picture.dimension();
    EXPECT_FLOAT_EQ(float(width), size.width);
    EXPECT_FLOAT_EQ(float(height), size.height);
}

TEST(ImageDecoding, PictureOutlivesTheCallersBytes) {
    ByteBuffer png = fixture(IDR_FIXTURE_STRIP);
    Bitmap strip;
    ASSERT_TRUE(strip.load_bytes(png));
    // Zeroing comes before freeing: freed memory often keeps its old content, and a picture still
    // reading from it could pass by luck.
    std::fill(png.begin(), png.end(), 0);
    png.clear();
    png.shrink_to_fit();
    // GDI+ may go back to its source data long after loading, so the pixel is read only once the
    // caller's buffer is gone.
    EXPECT_EQ(kMagenta, strip.get_pixel(43, 2));
    // A clone keeps reading after its source is gone.
    Bitmap copy;
    ASSERT_TRUE(strip.clone(copy));
    // Assigning an empty bitmap gives up the source picture, which leaves the clone to stand on
    // its own.
    strip = Bitmap();
    EXPECT_EQ(131, copy.width());
    EXPECT_EQ(kMagenta, copy.get_pixel(65, 2));
}

TEST(ImageSaving, PngBytesDecodeToTheSamePixels) {
    // Two rows of three pixels. The half-transparent white checks that alpha survives the round
    // trip as well as colour.
    const std::vector<ARGB> pixels = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0x80FFFFFF, 0xFF000000, 0xFF123456};
    ByteBuffer png = gfx_test::png_from_pixels(3, 2, pixels);
    ASSERT_GE(png.size(), 8u);
    // All eight bytes of the PNG signature. The hex escape stops at P because P is not a hex
    // digit.
    EXPECT_EQ(0, std::memcmp(png.data(), "\x89PNG\r\n\x1a\n", 8));
    Bitmap decoded;
    ASSERT_TRUE(decoded.load_bytes(png));
    ASSERT_EQ(3, decoded.width());
    ASSERT_EQ(2, decoded.height());
    // Pixels are listed row by row, so (2, 1) is compared with entry 1 * 3 + 2 = 5, the last one.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(pixels[y * 3 + x], decoded.get_pixel(x, y)) << x << "," << y;
    // Without a format a decoded picture is saved in its own format.
    ByteBuffer again = decoded.save_bytes();
    ASSERT_GE(again.size(), 8u);
    EXPECT_EQ(0, std::memcmp(again.data(), "\x89PNG", 4));
}

TEST(ImageSaving, BmpAndJpegRoundTrips) {
    Bitmap source = gfx_test::solid_bitmap(8, 6, 0xFF2040C0);
    ByteBuffer bmp = source.save_bytes(gfx::kBmpFormat);
    ASSERT_GE(bmp.size(), 2u);
    EXPECT_EQ('B', bmp[0]);
    Bitmap from_bmp;
    ASSERT_TRUE(from_bmp.load_bytes(bmp));
    // BMP stores the colour without loss, so the match must be exact, unlike the JPEG below.
    EXPECT_EQ(0xFF2040C0u, from_bmp.get_pixel(4, 3));

    ByteBuffer jpeg = source.save_bytes(gfx::kJpegFormat);
    Bitmap from_jpeg;
    ASSERT_TRUE(from_jpeg.load_bytes(jpeg));
    EXPECT_EQ(8, from_jpeg.width());
    ARGB c = from_jpeg.get_pixel(4, 3);
    // JPEG is lossy, so each channel gets some room: red 0x20 is 32 and may come back as 20 to 44,
    // blue 0xC0 is 192 and may come back as 180 to 204.
    EXPECT_NEAR(0x20, gfx_test::red(c), 12);
    EXPECT_NEAR(0xC0, gfx_test::blue(c), 12);
}

TEST(ImageSaving, EncoderListHasPngUnderItsFormat) {
    std::vector<gfx::EncoderInfo> encoders = gfx::list_encoders();
    ASSERT_FALSE(encoders.empty());
    // Without this flag a list that lacks PNG would pass, because the PNG checks in the loop would
    // never run.
    bool png_found = false;
    for (const gfx::EncoderInfo& info : encoders) {
        // A GUID as text is 32 hex digits, four hyphens and two braces, 38 characters.
        EXPECT_EQ(38u, info.clsid.size());
        EXPECT_EQ(38u, info.format_id.size());
        // The patterns lie end to end in one buffer, so two signatures of three bytes need six
        // bytes.
        EXPECT_EQ(std::size_t(info.signature_count) * info.signature_size, info.signature_pattern.size());
        if (info.format_id == gfx::kPngFormat) {
            png_found = true;
            EXPECT_EQ("image/png", info.mime_type);
            // The list and the lookup by format must name the same encoder.
            EXPECT_EQ(info.clsid, gfx::encoder_clsid(gfx::kPngFormat));
        }
    }
    EXPECT_TRUE(png_found);
}

TEST(ImageSaving, JpegEncoderParametersListQuality) {
    Bitmap source = gfx_test::solid_bitmap(4, 4, 0xFF808080);
    gfx::EncoderParameterSet set;
    // The result is stored first so that the skip check can come between the call and its
    // assertion. Where GDI+ doesn't implement the call, the test is skipped instead of failing.
    bool listed = source.encoder_parameters(gfx::kJpegFormat, set);
    SKIP_IF_NOT_IMPLEMENTED("GdipGetEncoderParameterListSize");
    ASSERT_TRUE(listed);
    bool quality = false;
    // This is GDI+'s GUID for the quality parameter. The list may hold others in any order, so a
    // single match is enough.
    for (const gfx::EncoderParameter& p : set.parameters)
        quality |= p.guid == "{1D5BE4B5-FA4A-452D-9CDD-5DB35105E7EB}";
    EXPECT_TRUE(quality);
}

// The name only labels the test case; the format is the text handed to the encoder lookup and to
// the save.
struct BadSave {
    const char* name;
    const char* format;
};

class ImageSavingRefuses : public ::testing::TestWithParam<BadSave> {};

TEST_P(ImageSavingRefuses, FormatsWithoutAnEncoder) {
    // The picture itself can be saved, so a refusal below is down to the format alone.
    Bitmap source = gfx_test::solid_bitmap(4, 4, 0xFF00FF00);
    EXPECT_TRUE(gfx::encoder_clsid(GetParam().format).empty());
    EXPECT_TRUE(source.save_bytes(GetParam().format).empty());
    EXPECT_NE(0, gfx::last_status);
}

// The first case is the PNG GUID in lower case, which shows that format text must match in letter
// case too. The second is a well-formed GUID with no encoder, the third no GUID at all.
INSTANTIATE_TEST_SUITE_P(
    Formats, ImageSavingRefuses,
    ::testing::Values(BadSave{"LowerCasePng", "{b96b3caf-0728-11d3-9d7b-0000f81ef32e}"},
                      BadSave{"UnknownFormat", "{01234567-89AB-CDEF-0123-456789ABCDEF}"},
                      BadSave{"NotAGuid", "png"}),
    [](const ::testing::TestParamInfo<BadSave>& info) { return std::string(info.param.name); });

TEST(ImageSaving, MemoryBitmapHasNoOwnFormatEncoder) {
    // A bitmap made in memory has the raw format MemoryBMP, which no encoder
    // writes: without a format nothing is saved.
    Bitmap source = gfx_test::solid_bitmap(4, 4, 0xFF00FF00);
    EXPECT_TRUE(source.save_bytes().empty());
}

struct BadBytes {
    const char* name;
    ByteBuffer bytes;
};

class ImageDecodingRefuses : public ::testing::TestWithParam<BadBytes> {};

// After a failed load the wrapper must act as one that never held a picture: sizes and pixels read
// as zero and saving gives no bytes.
TEST_P(ImageDecodingRefuses, AndStaysEmpty) {
    Bitmap bitmap;
    EXPECT_FALSE(bitmap.load_bytes(GetParam().bytes));
    // Checked straight after the load, before another call can put its own status in place.
    EXPECT_NE(0, gfx::last_status);
    EXPECT_TRUE(bitmap.empty());
    EXPECT_EQ(0, bitmap.width());
    EXPECT_EQ(0u, bitmap.get_pixel(0, 0));
    EXPECT_TRUE(bitmap.save_bytes(gfx::kPngFormat).empty());
    Image image;
    EXPECT_FALSE(image.load_bytes(GetParam().bytes));
    EXPECT_TRUE(image.empty());
    // With no picture held there is nothing to release, and dispose says so by returning false.
    EXPECT_FALSE(image.dispose());
}

ByteBuffer truncated_strip() {
    ByteBuffer png = fixture(IDR_FIXTURE_STRIP);
    // The signature takes 8 bytes and the header chunk 25, so 40 bytes hold a whole header but
    // only 7 bytes of the next chunk. The min keeps resize from padding a shorter file with zeros.
    png.resize(std::min<std::size_t>(png.size(), 40));
    return png;
}

// The truncated bytes are built when googletest generates the cases, before any test body runs.
INSTANTIATE_TEST_SUITE_P(
    Bytes, ImageDecodingRefuses,
    ::testing::Values(BadBytes{"Empty", {}}, BadBytes{"Garbage", ByteBuffer(64, 0x5A)},
                      BadBytes{"TruncatedPng", truncated_strip()}),
    [](const ::testing::TestParamInfo<BadBytes>& info) { return std::string(info.param.name); });

TEST(ImageFrames, WaitingGifFramesAndDelaysMatchItsBlocks) {
    ByteBuffer gif = fixture(IDR_FIXTURE_WAITING_GIF);
    GifFacts facts = read_gif(gif);
    // More than one frame is needed to test selection, and it makes the read of the first delay
    // below valid.
    ASSERT_GT(facts.frames, 1);
    Image animation;
    ASSERT_TRUE(animation.load_bytes(gif));
    EXPECT_EQ(71, animation.width());
    EXPECT_EQ(59, animation.height());
    EXPECT_EQ(gfx::kGifFormat, animation.raw_format());

    std::vector<Text> dimensions;
    ASSERT_TRUE(animation.frame_dimensions(dimensions));
    ASSERT_EQ(1u, dimensions.size());
    EXPECT_EQ(gfx::kTimeDimension, dimensions[0]);
    EXPECT_EQ(facts.frames, animation.frame_count(gfx::kTimeDimension));

    std::vector<int> delays;
    ASSERT_TRUE(animation.frame_delays(delays));
    // One delay per frame. Wine's GDI+ reports only the first frame's delay
    // correctly, so only that one is held against the file.
    ASSERT_EQ(std::size_t(facts.frames), delays.size());
    EXPECT_EQ(facts.delays[0], delays[0]);

    // Frame indexes start at 0, so frames - 1 is the last valid one and frames the first that must
    // be refused.
    EXPECT_TRUE(animation.select_frame(gfx::kTimeDimension, facts.frames - 1));
    EXPECT_FALSE(animation.select_frame(gfx::kTimeDimension, facts.frames));
}

TEST(ImageFrames, PngHasNoDelaysAndTheListIsKept) {
    Image png;
    ASSERT_TRUE(png.load_bytes(fixture(IDR_FIXTURE_STRIP)));
    // Filled beforehand so that a write by the failing call would show.
    std::vector<int> delays = {7, 8};
    EXPECT_FALSE(png.frame_delays(delays));
    EXPECT_EQ((std::vector<int>{7, 8}), delays);
    std::vector<Text> dimensions;
    ASSERT_TRUE(png.frame_dimensions(dimensions));
    ASSERT_EQ(1u, dimensions.size());
    // A still picture has one dimension too, with a single frame in it.
    EXPECT_EQ(1, png.frame_count(dimensions[0]));
}

TEST(ImageMetadata, GifDelayPropertyItem) {
    ByteBuffer gif = fixture(IDR_FIXTURE_WAITING_GIF);
    GifFacts facts = read_gif(gif);
    Image animation;
    ASSERT_TRUE(animation.load_bytes(gif));
    std::vector<PROPID> ids;
    int count = animation.property_ids(ids);
    ASSERT_GT(count, 0);
    EXPECT_EQ(std::size_t(count), ids.size());
    EXPECT_NE(ids.end(), std::find(ids.begin(), ids.end(), PROPID(PropertyTagFrameDelay)));
    gfx::PropertyItem item;
    ASSERT_TRUE(animation.property_item(PropertyTagFrameDelay, item));
    EXPECT_EQ(int(PropertyTagFrameDelay), item.id);
    EXPECT_EQ(PropertyTagTypeLong, item.type);
    // Delays are stored as 32-bit values, one per frame, so an animation of 8 frames has 32 bytes.
    EXPECT_EQ(4 * facts.frames, item.length);
    EXPECT_EQ(std::size_t(item.length), item.value.size());
    gfx::PropertyItem missing;
    // The picture has no property under this id. The lookup must fail and leave the item without a
    // value.
    EXPECT_FALSE(animation.property_item(0x9999, missing));
    EXPECT_EQ(0u, missing.value.size());
}

TEST(ImagePalette, ReadsAndIndexedRoundTrip) {
    Image animation;
    ASSERT_TRUE(animation.load_bytes(fixture(IDR_FIXTURE_WAITING_GIF)));
    gfx::PaletteRecord palette;
    ASSERT_TRUE(animation.palette(palette));
    // A GIF colour table has at most 256 entries.
    EXPECT_LE(palette.count, 256);
    EXPECT_EQ(std::size_t(palette.count), palette.entries.size());

    Bitmap indexed;
    // Only indexed formats carry a palette. This one has room for 256 colours, yet the three that
    // are set must come back as three and not padded out.
    ASSERT_TRUE(indexed.create_blank(4, 4, PixelFormat8bppIndexed));
    gfx::PaletteRecord colours;
    colours.count = 3;
    colours.entries = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF};
    ASSERT_TRUE(indexed.set_palette(colours));
    gfx::PaletteRecord read;
    ASSERT_TRUE(indexed.palette(read));
    EXPECT_EQ(3, read.count);
    EXPECT_EQ(colours.entries, read.entries);
}

struct RotatedSizeCase {
    float width, height, degrees, expected_width, expected_height;
};

class RotatedSize : public ::testing::TestWithParam<RotatedSizeCase> {};

// The expected extents run between the centres of the outermost pixels, so 10 x 6 spans 9 x 5
// unturned. Turned, the width is |9 cos| + |5 sin| and the height |9 sin| + |5 cos|; for 11 x 11
// at 45 degrees both are 20 * 0.7071 = 14.1421.
TEST_P(RotatedSize, Extent) {
    const RotatedSizeCase& c = GetParam();
    gfx::SizeF size = Bitmap::rotated_size(c.width, c.height, c.degrees);
    EXPECT_NEAR(c.expected_width, size.width, 1e-3);
    EXPECT_NEAR(c.expected_height, size.height, 1e-3);
    // The tolerance above would let a tiny negative size pass as 0, so the sign is checked
    // separately.
    EXPECT_GE(size.width, 0.0f);
    EXPECT_GE(size.height, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RotatedSize,
    ::testing::Values(RotatedSizeCase{10, 6, 0, 9, 5}, RotatedSizeCase{10, 6, 90, 5, 9},
                      RotatedSizeCase{10, 6, 180, 9, 5}, RotatedSizeCase{11, 11, 45, 14.1421f, 14.1421f},
                      // No pixels, or no angle: an empty size, never a negative or undefined one.
                      RotatedSizeCase{0, 6, 30, 0, 0}, RotatedSizeCase{10, -4, 30, 0, 0},
                      RotatedSizeCase{10, 6, std::numeric_limits<float>::quiet_NaN(), 0, 0},
                      RotatedSizeCase{10, 6, std::numeric_limits<float>::infinity(), 0, 0}));

TEST(ImageRotation, QuarterTurnMovesTheLeftHalfToTheTop) {
    Bitmap source;
    ASSERT_TRUE(source.create_blank(20, 10));
    {
        // The inner scope ends this Graphics before the bitmap is read, so the drawing is finished
        // and the bitmap no longer in use.
        gfx::Graphics g;
        ASSERT_TRUE(g.from_image(source));
        gfx::SolidBrush red, blue;
        ASSERT_TRUE(red.create(0xFFFF0000));
        ASSERT_TRUE(blue.create(0xFF0000FF));
        g.fill_rectangle_i(red, 0, 0, 10, 10);
        g.fill_rectangle_i(blue, 10, 0, 10, 10);
    }
    Bitmap turned;
    // The turn is clockwise, so the red left half fills rows 0 to 9 and the blue half rows 10 to
    // 19. The size is given because the default from rotated_size would be 9 x 19.
    ASSERT_TRUE(source.rotated(90, turned, std::nullopt, std::nullopt, gfx::SizeF{10, 20}));
    ASSERT_EQ(10, turned.width());
    ASSERT_EQ(20, turned.height());
    EXPECT_EQ(0xFFFF0000u, turned.get_pixel(5, 4));
    EXPECT_EQ(0xFF0000FFu, turned.get_pixel(5, 15));
}

TEST(ImageRotation, DefaultSizeAndBackground) {
    Bitmap source = gfx_test::solid_bitmap(21, 21, 0xFFFFFFFF);
    Bitmap turned;
    ASSERT_TRUE(source.rotated(45, turned, 0xFF00FF00));
    // (20 + 20) * 0.7071 is 28.28, rounded to 28 pixels each way. The turned square is a diamond
    // in that area, so the corner shows the background and the middle the source.
    gfx::SizeF expected = Bitmap::rotated_size(21, 21, 45);
    EXPECT_EQ(std::lround(expected.width), turned.width());
    EXPECT_EQ(std::lround(expected.height), turned.height());
    EXPECT_EQ(0xFF00FF00u, turned.get_pixel(0, 0));
    EXPECT_EQ(0xFFFFFFFFu, turned.get_pixel(turned.width() / 2, turned.height() / 2));
}

TEST(ImageRotation, NothingToTurnFailsWithoutTouchingTheTarget) {
    Bitmap target = gfx_test::solid_bitmap(3, 3, 0xFF000000);
    Bitmap empty;
    EXPECT_FALSE(empty.rotated(30, target));
    Bitmap one_pixel = gfx_test::solid_bitmap(1, 1, 0xFFFFFFFF);
    EXPECT_FALSE(one_pixel.rotated(0, target));  // 0 x 0 at no turn
    Bitmap source = gfx_test::solid_bitmap(5, 5, 0xFFFFFFFF);
    EXPECT_FALSE(source.rotated(30, target, std::nullopt, std::nullopt, gfx::SizeF{-4, 10}));
    EXPECT_FALSE(source.rotated(std::numeric_limits<float>::quiet_NaN(), target));
    // The target is never rebuilt between the four failures, so its old width here answers for all
    // of them.
    EXPECT_EQ(3, target.width());
}

TEST(ImageConversions, ThumbnailHBitmapAndBack) {
    Bitmap strip;
    ASSERT_TRUE(strip.load_bytes(fixture(IDR_FIXTURE_STRIP)));
    Image thumb;
    ASSERT_TRUE(strip.thumbnail(20, 10, thumb));
    EXPECT_EQ(20, thumb.width());
    EXPECT_EQ(10, thumb.height());

    win::unique_hbitmap hbitmap = strip.to_hbitmap(0xFF000000);
    ASSERT_TRUE(hbitmap);
    BITMAP info = {};
    ASSERT_NE(0, ::GetObjectA(hbitmap.get(), sizeof(info), &info));
    EXPECT_EQ(131, info.bmWidth);
    EXPECT_EQ(16, info.bmHeight);
    Bitmap back;
    ASSERT_TRUE(back.from_hbitmap(hbitmap.get()));
    EXPECT_EQ(0xFFFF00FFu, back.get_pixel(21, 2));

    Bitmap area;
    // The area starts on the first separator, so source column 21 becomes column 0 of the copy.
    ASSERT_TRUE(strip.clone_area(gfx::RectF{21, 0, 2, 16}, PixelFormat32bppARGB, area));
    EXPECT_EQ(2, area.width());
    EXPECT_EQ(kMagenta, area.get_pixel(0, 2));
}

TEST(ImageConversions, RotateFlipTurnsInPlace) {
    Bitmap bitmap;
    ASSERT_TRUE(bitmap.create_blank(3, 1));
    bitmap.set_pixel(0, 0, 0xFFFF0000);
    // A clockwise quarter turn makes the row a column with its left end on top, so the red pixel
    // stays at (0, 0) while width and height swap.
    ASSERT_TRUE(bitmap.rotate_flip(Gdiplus::Rotate90FlipNone));
    EXPECT_EQ(1, bitmap.width());
    EXPECT_EQ(3, bitmap.height());
    EXPECT_EQ(0xFFFF0000u, bitmap.get_pixel(0, 0));
}

}  // namespace
