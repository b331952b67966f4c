// Owning wrappers for Win32 handles: one move-only type per handle kind, DC
// types by how the DC was obtained, and a scoped SelectObject.
#pragma once

#include <windows.h>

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
using unique_hglobal = unique_any<detail::GlobalMemory>;
using unique_hmenu = unique_any<detail::NullIsEmpty<HMENU, ::DestroyMenu>>;
using unique_hicon = unique_any<detail::NullIsEmpty<HICON, ::DestroyIcon>>;
using unique_hmodule = unique_any<detail::NullIsEmpty<HMODULE, ::FreeLibrary>>;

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
