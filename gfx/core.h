// Shared ground of the drawing toolkit: GDI+ start-up, the status of the last
// flat call, value records, text and GUID conversion, and the owning base
// class every toolkit object derives from.
#pragma once

#include <windows.h>
#include <objidl.h>
#include <gdiplus.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "base/types.h"

namespace gfx {

namespace flat = Gdiplus::DllExports;

using Gdiplus::ARGB;
using Gdiplus::GpStatus;

// Status of the most recent GDI+ flat call made by any toolkit operation
// (0 = Ok). Kept for diagnosis only; GUI thread, no lock.
extern int last_status;
// Token of the running GDI+ session; 0 while GDI+ is not started.
extern ULONG_PTR gdiplus_token;

// Starts GDI+ (version 1 unless told otherwise); returns the token, 0 on
// failure, and keeps it in gdiplus_token.
ULONG_PTR gdiplus_start(UINT32 version = 1);
// Shuts down the session in gdiplus_token and clears it.
void gdiplus_stop();
// Shuts down the given session; a zero token makes no call.
void gdiplus_stop(ULONG_PTR token);

// Registry-form GUID texts the program uses.
extern const char kPngFormat[];          // {B96B3CAF-0728-11D3-9D7B-0000F81EF32E}
extern const char kBmpFormat[];          // {B96B3CAB-0728-11D3-9D7B-0000F81EF32E}
extern const char kGifFormat[];
extern const char kJpegFormat[];
extern const char kTimeDimension[];      // {6AEDBD6D-3FB5-418A-83A6-7F45229DC872}
extern const char kPageDimension[];

// Value records, laid out like their GDI+ counterparts so lists of them can be
// handed to GDI+ as they are.
struct PointF { float x = 0, y = 0; };
struct Point { int x = 0, y = 0; };
struct SizeF { float width = 0, height = 0; };
struct Size { int width = 0, height = 0; };
struct RectF { float x = 0, y = 0, width = 0, height = 0; };
struct Rect { int x = 0, y = 0, width = 0, height = 0; };

// Colour conversion: 0x00BBGGRR to ARGB with the given alpha, and back.
constexpr ARGB argb_from_colorref(COLORREF colour, BYTE alpha = 255) {
    return (ARGB(alpha) << 24) | ((colour & 0xFF) << 16) | (colour & 0xFF00) | ((colour >> 16) & 0xFF);
}
constexpr COLORREF colorref_from_argb(ARGB argb) {
    return ((argb & 0xFF) << 16) | (argb & 0xFF00) | ((argb >> 16) & 0xFF);
}

// Text (code page 936) to a zero-terminated UTF-16 string.
std::wstring to_wide(const Text& text);
// UTF-16 to Text in the given code page (936 unless told).
Text from_wide(const wchar_t* text, UINT code_page = 936);
// GUID in registry form: 38 characters, braces, upper-case hexadecimal.
Text guid_to_text(const GUID& guid);
// Parses a GUID text with CLSIDFromString; a text that does not parse gives
// what CLSIDFromString left (the GDI+ call using it then fails on its own).
GUID guid_from_text(const Text& text);

namespace detail {

// Stores a flat call's status in last_status; true when it is Ok.
inline bool check(GpStatus status) {
    last_status = static_cast<int>(status);
    return status == Gdiplus::Ok;
}
// Sets last_status for a failure the toolkit detects before calling GDI+.
inline bool fail(GpStatus status = Gdiplus::InvalidParameter) { return check(status); }

// Calls a GDI+ getter whose last argument is an out-pointer and returns what
// it wrote (the zero value on failure).
template <typename T, typename Function, typename... Args>
T get(Function function, Args... args) {
    T value{};
    check(function(args..., &value));
    return value;
}

inline Gdiplus::GpPointF* gp(PointF* p) { return reinterpret_cast<Gdiplus::GpPointF*>(p); }
inline const Gdiplus::GpPointF* gp(const PointF* p) { return reinterpret_cast<const Gdiplus::GpPointF*>(p); }
inline Gdiplus::GpPoint* gp(Point* p) { return reinterpret_cast<Gdiplus::GpPoint*>(p); }
inline const Gdiplus::GpPoint* gp(const Point* p) { return reinterpret_cast<const Gdiplus::GpPoint*>(p); }
inline Gdiplus::GpRectF* gp(RectF* r) { return reinterpret_cast<Gdiplus::GpRectF*>(r); }
inline const Gdiplus::GpRectF* gp(const RectF* r) { return reinterpret_cast<const Gdiplus::GpRectF*>(r); }
inline Gdiplus::GpRect* gp(Rect* r) { return reinterpret_cast<Gdiplus::GpRect*>(r); }
inline const Gdiplus::GpRect* gp(const Rect* r) { return reinterpret_cast<const Gdiplus::GpRect*>(r); }

// Element pointer of a list, null for an empty one (GDI+ then answers
// InvalidParameter), and its count.
template <typename T>
auto list_data(std::vector<T>& list) { return list.empty() ? nullptr : gp(list.data()); }
template <typename T>
auto list_data(const std::vector<T>& list) { return list.empty() ? nullptr : gp(list.data()); }
template <typename T>
INT list_count(const std::vector<T>& list) { return static_cast<INT>(list.size()); }

}  // namespace detail

// Base of every toolkit class: owns one GDI+ handle and releases it exactly
// once, through Traits::release. Move-only.
template <typename Traits>
class NativeObject {
public:
    using Handle = typename Traits::Handle;

    NativeObject() = default;
    NativeObject(const NativeObject&) = delete;
    NativeObject& operator=(const NativeObject&) = delete;
    NativeObject(NativeObject&& other) noexcept : native_(std::exchange(other.native_, nullptr)) {}
    NativeObject& operator=(NativeObject&& other) noexcept {
        if (this != &other) {
            release_native();
            native_ = std::exchange(other.native_, nullptr);
        }
        return *this;
    }
    ~NativeObject() { release_native(); }

    Handle native_handle() const { return native_; }
    // Adopts h; a different handle held before is released first.
    void set_native_handle(Handle h) {
        if (h != native_) release_native();
        native_ = h;
    }
    bool empty() const { return native_ == nullptr; }
    explicit operator bool() const { return native_ != nullptr; }

    static void* alloc(std::size_t size) { return flat::GdipAlloc(size); }
    static void free(void* block) { flat::GdipFree(block); }

protected:
    // Releases the handle; false without a call when there is none.
    bool release_native() {
        if (!native_) return false;
        Handle h = std::exchange(native_, nullptr);
        return detail::check(Traits::release(h));
    }
    // Stores the result of a create call: the new handle on success, empty
    // otherwise. Whatever was held before is released.
    bool adopt(GpStatus status, Handle h) {
        set_native_handle(status == Gdiplus::Ok ? h : nullptr);
        return detail::check(status);
    }

private:
    Handle native_ = nullptr;
};

}  // namespace gfx
