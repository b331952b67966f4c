/*
 * Copies a window's full rectangle, frame included, from its window DC into a bitmap of its own,
 * reads that back as 24-bit rows and writes them behind the two BMP headers. The copy comes first
 * because the rows are read from a bitmap, not from the window.
 */
#include "tools/gallery/window_shot.h"

#include "base/win_handles.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace gallery {

bool write_window_bitmap(HWND window, const char* path) {
    RECT area;
    if (!::GetWindowRect(window, &area)) return false;
    const int width = area.right - area.left, height = area.bottom - area.top;
    win::WholeWindowDC source(window);
    win::MemoryDC memory(source.get());
    win::unique_hbitmap bitmap(::CreateCompatibleBitmap(source.get(), width, height));
    if (!source || !memory || !bitmap) return false;
    {
        // GetDIBits needs a bitmap that is not selected into a DC, so this scope has to end before
        // the rows are read.
        win::SelectObjectScope use(memory.get(), bitmap.get());
        if (!::BitBlt(memory.get(), 0, 0, width, height, source.get(), 0, 0, SRCCOPY)) return false;
    }
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;  // bottom-up rows, as a BMP file keeps them
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    // BMP rows are padded to a multiple of four bytes: a width of 5 takes 15 bytes, rounded up to
    // 16.
    const std::size_t row = std::size_t((width * 3 + 3) & ~3);
    std::vector<unsigned char> bits(row * std::size_t(height));
    if (::GetDIBits(memory.get(), bitmap.get(), 0, UINT(height), bits.data(), reinterpret_cast<BITMAPINFO*>(&info),
                    DIB_RGB_COLORS) != height)
        return false;
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;  // "BM"
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = DWORD(file.bfOffBits + bits.size());
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> out(std::fopen(path, "wb"), std::fclose);
    return out && std::fwrite(&file, sizeof file, 1, out.get()) == 1 &&
           std::fwrite(&info, sizeof info, 1, out.get()) == 1 &&
           std::fwrite(bits.data(), 1, bits.size(), out.get()) == bits.size();
}

}  // namespace gallery
