/*
 * Keeps one GDI+ session open around the whole test run and supplies the pictures that tests feed
 * to the code they check. Registration in the global environment starts GDI+ before the first test
 * and stops it after the last, so the picture makers must be called from inside tests. They signal
 * failure by an empty buffer or an unpainted bitmap.
 */
#include "tests/gfx/support.h"

namespace gfx_test {

namespace {

class GdiplusSession : public ::testing::Environment {
public:
    void SetUp() override { ASSERT_NE(gfx::gdiplus_start(), 0u) << "GDI+ did not start"; }
    void TearDown() override { gfx::gdiplus_stop(); }
};

// Registered while statics are initialised, before the tests run. GoogleTest owns the environment
// and deletes it.
const ::testing::Environment* const kSession = ::testing::AddGlobalTestEnvironment(new GdiplusSession);

}  // namespace

ByteBuffer fixture(int id) {
    HMODULE module = ::GetModuleHandleA(nullptr);
    HRSRC found = ::FindResourceA(module, MAKEINTRESOURCEA(id), MAKEINTRESOURCEA(10));  // RT_RCDATA
    if (!found) return ByteBuffer();
    HGLOBAL loaded = ::LoadResource(module, found);
    const void* data = loaded ? ::LockResource(loaded) : nullptr;
    DWORD size = ::SizeofResource(module, found);
    if (!data || size == 0) return ByteBuffer();
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    return ByteBuffer(bytes, bytes + size);
}

ByteBuffer png_from_pixels(int width, int height, const std::vector<gfx::ARGB>& pixels) {
    gfx::Bitmap bitmap;
    if (!bitmap.create_blank(width, height)) return ByteBuffer();
    // Needs at least width * height entries in pixels.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) bitmap.set_pixel(x, y, pixels[static_cast<std::size_t>(y * width + x)]);
    return bitmap.save_bytes(gfx::kPngFormat);
}

gfx::Bitmap solid_bitmap(int width, int height, gfx::ARGB color) {
    gfx::Bitmap bitmap;
    if (bitmap.create_blank(width, height)) {
        gfx::Graphics graphics;
        if (graphics.from_image(bitmap)) graphics.clear(color);
    }
    return bitmap;
}

}  // namespace gfx_test
