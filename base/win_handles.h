// Owning wrappers for Win32 handles: one move-only type per handle kind, DC
// types by how the DC was obtained, and a scoped SelectObject.
#pragma once

#include <windows.h>
#include <commctrl.h>

#include <utility>

namespace win {

// Owns one handle of a kind and releases it exactly once. Traits names the
// handle type, its empty value and how it is released.
template <typename Traits>
class unique_any {
public:
    using Handle = typename Traits::Handle;

    unique_any() = default;
    explicit unique_any(Handle handle) : handle_(handle) {}
    ~unique_any() { reset(); }

    unique_any(const unique_any&) = delete;
    unique_any& operator=(const unique_any&) = delete;
    unique_any(unique_any&& other) noexcept : handle_(other.release()) {}
    unique_any& operator=(unique_any&& other) noexcept {
        if (this != &other) reset(other.release());
        return *this;
    }

    Handle get() const { return handle_; }
    explicit operator bool() const { return handle_ != Traits::invalid(); }

    Handle release() { return std::exchange(handle_, Traits::invalid()); }
    void reset(Handle handle = Traits::invalid()) {
        Handle old = std::exchange(handle_, handle);
        if (old != Traits::invalid()) Traits::close(old);
    }

private:
    Handle handle_ = Traits::invalid();
};

namespace detail {
template <typename H, BOOL(WINAPI* Close)(H)>
struct NullIsEmpty {
    using Handle = H;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { Close(h); }
};
template <typename H>
struct GdiObject {
    using Handle = H;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { ::DeleteObject(h); }
};
struct FileHandle {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { ::CloseHandle(h); }
};
struct FindHandle {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { ::FindClose(h); }
};
struct ChangeNotification {
    using Handle = HANDLE;
    static Handle invalid() { return INVALID_HANDLE_VALUE; }
    static void close(Handle h) { ::FindCloseChangeNotification(h); }
};
struct GlobalMemory {
    using Handle = HGLOBAL;
    static Handle invalid() { return nullptr; }
    static void close(Handle h) { ::GlobalFree(h); }
};
}  // namespace detail

using unique_hbitmap = unique_any<detail::GdiObject<HBITMAP>>;
using unique_hbrush = unique_any<detail::GdiObject<HBRUSH>>;
using unique_hfont = unique_any<detail::GdiObject<HFONT>>;
using unique_hpen = unique_any<detail::GdiObject<HPEN>>;
using unique_hrgn = unique_any<detail::GdiObject<HRGN>>;
using unique_handle = unique_any<detail::NullIsEmpty<HANDLE, ::CloseHandle>>;
using unique_file = unique_any<detail::FileHandle>;
using unique_find = unique_any<detail::FindHandle>;
using unique_change_notification = unique_any<detail::ChangeNotification>;
using unique_hglobal = unique_any<detail::GlobalMemory>;
using unique_hmenu = unique_any<detail::NullIsEmpty<HMENU, ::DestroyMenu>>;
using unique_hicon = unique_any<detail::NullIsEmpty<HICON, ::DestroyIcon>>;
using unique_hmodule = unique_any<detail::NullIsEmpty<HMODULE, ::FreeLibrary>>;
using unique_hwineventhook = unique_any<detail::NullIsEmpty<HWINEVENTHOOK, ::UnhookWinEvent>>;
// An image list the program made itself (ImageList_Create); one a control
// only borrows (TB_SETIMAGELIST, LVM_SETIMAGELIST) must outlive the control.
using unique_himagelist = unique_any<detail::NullIsEmpty<HIMAGELIST, ::ImageList_Destroy>>;

// A window's DC from GetDC, released with ReleaseDC.
class WindowDC {
public:
    explicit WindowDC(HWND window) : window_(window), dc_(::GetDC(window)) {}
    ~WindowDC() { if (dc_) ::ReleaseDC(window_, dc_); }
    WindowDC(const WindowDC&) = delete;
    WindowDC& operator=(const WindowDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// A memory DC from CreateCompatibleDC, deleted with DeleteDC.
class MemoryDC {
public:
    explicit MemoryDC(HDC compatible_with) : dc_(::CreateCompatibleDC(compatible_with)) {}
    ~MemoryDC() { if (dc_) ::DeleteDC(dc_); }
    MemoryDC(const MemoryDC&) = delete;
    MemoryDC& operator=(const MemoryDC&) = delete;
    MemoryDC(MemoryDC&& other) noexcept : dc_(std::exchange(other.dc_, nullptr)) {}

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HDC dc_;
};

// A memory DC with its own bitmap selected into it: the kind of DC images
// are composed in and kept between paints. Movable, so records can hold it;
// on release the first bitmap is selected back, then the bitmap and the DC
// are deleted.
class BitmapDC {
public:
    BitmapDC() = default;
    // Takes over `bitmap` and selects it into a new DC compatible with the
    // screen; empty when either fails.
    explicit BitmapDC(HBITMAP bitmap, int width, int height) {
        unique_hbitmap owned(bitmap);
        if (!owned) return;
        HDC dc = ::CreateCompatibleDC(nullptr);
        if (!dc) return;
        previous_ = ::SelectObject(dc, owned.get());
        dc_ = dc;
        bitmap_ = std::move(owned);
        width_ = width;
        height_ = height;
    }
    ~BitmapDC() { reset(); }
    BitmapDC(const BitmapDC&) = delete;
    BitmapDC& operator=(const BitmapDC&) = delete;
    BitmapDC(BitmapDC&& other) noexcept { take(other); }
    BitmapDC& operator=(BitmapDC&& other) noexcept {
        if (this != &other) {
            reset();
            take(other);
        }
        return *this;
    }

    HDC get() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_.get(); }
    int width() const { return width_; }
    int height() const { return height_; }
    explicit operator bool() const { return dc_ != nullptr; }

    // Ends the DC and hands its bitmap over.
    unique_hbitmap take_bitmap() {
        unique_hbitmap bitmap = std::move(bitmap_);
        reset();
        return bitmap;
    }

    void reset() {
        if (dc_) {
            ::SelectObject(dc_, previous_);
            ::DeleteDC(dc_);
        }
        dc_ = nullptr;
        previous_ = nullptr;
        bitmap_.reset();
        width_ = height_ = 0;
    }

private:
    void take(BitmapDC& other) {
        dc_ = std::exchange(other.dc_, nullptr);
        previous_ = std::exchange(other.previous_, nullptr);
        bitmap_ = std::move(other.bitmap_);
        width_ = std::exchange(other.width_, 0);
        height_ = std::exchange(other.height_, 0);
    }

    HDC dc_ = nullptr;
    HGDIOBJ previous_ = nullptr;
    unique_hbitmap bitmap_;
    int width_ = 0, height_ = 0;
};

// A window's DC from GetWindowDC (the whole window), released with ReleaseDC.
class WholeWindowDC {
public:
    explicit WholeWindowDC(HWND window) : window_(window), dc_(::GetWindowDC(window)) {}
    ~WholeWindowDC() { if (dc_) ::ReleaseDC(window_, dc_); }
    WholeWindowDC(const WholeWindowDC&) = delete;
    WholeWindowDC& operator=(const WholeWindowDC&) = delete;

    HDC get() const { return dc_; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    HDC dc_;
};

// The DC of a WM_PAINT, from BeginPaint, ended with EndPaint.
class PaintDC {
public:
    explicit PaintDC(HWND window) : window_(window) { dc_ = ::BeginPaint(window, &paint_); }
    ~PaintDC() { ::EndPaint(window_, &paint_); }
    PaintDC(const PaintDC&) = delete;
    PaintDC& operator=(const PaintDC&) = delete;

    HDC get() const { return dc_; }
    const RECT& dirty() const { return paint_.rcPaint; }
    explicit operator bool() const { return dc_ != nullptr; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_ = nullptr;
};

// Selects an object into a DC and puts the previous one back on scope exit.
class SelectObjectScope {
public:
    SelectObjectScope(HDC dc, HGDIOBJ object)
        : dc_(dc), previous_(object ? ::SelectObject(dc, object) : nullptr) {}
    ~SelectObjectScope() { if (previous_ && previous_ != HGDI_ERROR) ::SelectObject(dc_, previous_); }
    SelectObjectScope(const SelectObjectScope&) = delete;
    SelectObjectScope& operator=(const SelectObjectScope&) = delete;

private:
    HDC dc_;
    HGDIOBJ previous_;
};

}  // namespace win
