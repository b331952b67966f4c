/*
 * Starts and stops GDI+, holds the toolkit's shared status and session token, and converts text
 * and GUIDs for GDI+ calls. gdiplus_start has to succeed before other toolkit objects are used,
 * and those objects must release their handles before gdiplus_stop.
 */
#include "gfx/core.h"

#include "base/gbk_wide.h"

namespace gfx {

int last_status = 0;
ULONG_PTR gdiplus_token = 0;

const char kPngFormat[] = "{B96B3CAF-0728-11D3-9D7B-0000F81EF32E}";
const char kBmpFormat[] = "{B96B3CAB-0728-11D3-9D7B-0000F81EF32E}";
const char kGifFormat[] = "{B96B3CB0-0728-11D3-9D7B-0000F81EF32E}";
const char kJpegFormat[] = "{B96B3CAE-0728-11D3-9D7B-0000F81EF32E}";
const char kTimeDimension[] = "{6AEDBD6D-3FB5-418A-83A6-7F45229DC872}";
const char kPageDimension[] = "{7462DC86-6180-4C7E-8E3F-EE7333A7A483}";

ULONG_PTR gdiplus_start(UINT32 version) {
    Gdiplus::GdiplusStartupInput input;
    input.GdiplusVersion = version;
    input.DebugEventCallback = nullptr;
    input.SuppressBackgroundThread = FALSE;
    input.SuppressExternalCodecs = FALSE;
    ULONG_PTR token = 0;
    // A failed start stores 0, so a later gdiplus_stop makes no shutdown call.
    if (!detail::check(Gdiplus::GdiplusStartup(&token, &input, nullptr))) token = 0;
    gdiplus_token = token;
    return token;
}

void gdiplus_stop() {
    // Clears the global before shutting down, so calling this twice ends the session once.
    gdiplus_stop(std::exchange(gdiplus_token, 0));
}

void gdiplus_stop(ULONG_PTR token) {
    if (token != 0) Gdiplus::GdiplusShutdown(token);
    // Stopping some other session leaves the stored token alone.
    if (token == gdiplus_token) gdiplus_token = 0;
}

std::wstring to_wide(const Text& text) {
    std::wstring wide = gbk::to_wide(text);
    // Text may hold a terminator of its own; GDI+ reads up to the first one.
    wide.resize(wcslen(wide.c_str()));
    return wide;
}

Text from_wide(const wchar_t* text, UINT code_page) {
    if (!text || !*text) return Text();
    if (code_page == gbk::kCodePage) return gbk::from_wide(text, wcslen(text));
    int size = ::WideCharToMultiByte(code_page, 0, text, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 1) return Text();
    // size includes the terminator because the input length is -1: "AB" needs 3 bytes, and the
    // last is dropped below.
    Text result(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(code_page, 0, text, -1, &result[0], size, nullptr, nullptr);
    result.resize(static_cast<std::size_t>(size - 1));
    return result;
}

Text guid_to_text(const GUID& guid) {
    // Room for 38 characters and the terminator.
    wchar_t buffer[39] = {};
    if (::StringFromGUID2(guid, buffer, 39) == 0) return Text();
    return from_wide(buffer);
}

GUID guid_from_text(const Text& text) {
    GUID guid = {};
    std::wstring wide = to_wide(text);
    ::CLSIDFromString(const_cast<LPOLESTR>(wide.c_str()), &guid);
    return guid;
}

}  // namespace gfx
