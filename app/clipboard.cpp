#include "app/clipboard.h"

#include "base/win_handles.h"

#include <cstring>

namespace app {

namespace {

const UINT kGbkCodePage = 936;

// Movable global memory holding the bytes, as the clipboard takes it.
win::unique_hglobal global_copy(const void* bytes, std::size_t size) {
    win::unique_hglobal memory(::GlobalAlloc(GMEM_MOVEABLE, size));
    if (!memory) return memory;
    void* target = ::GlobalLock(memory.get());
    if (!target) return {};
    std::memcpy(target, bytes, size);
    ::GlobalUnlock(memory.get());
    return memory;
}

// The clipboard owns the memory once it took it.
bool hand_over(UINT format, win::unique_hglobal memory) {
    if (!memory || !::SetClipboardData(format, memory.get())) return false;
    memory.release();
    return true;
}

class OpenClipboard {
public:
    explicit OpenClipboard(HWND owner) : open_(::OpenClipboard(owner) != FALSE) {}
    ~OpenClipboard() {
        if (open_) ::CloseClipboard();
    }
    OpenClipboard(const OpenClipboard&) = delete;
    OpenClipboard& operator=(const OpenClipboard&) = delete;
    explicit operator bool() const { return open_; }

private:
    bool open_;
};

}  // namespace

bool put_text_on_clipboard(HWND owner, const Text& text) {
    // The text is code page 936 whatever the system's own code page is.
    const int length = ::MultiByteToWideChar(kGbkCodePage, 0, text.data(), int(text.size()), nullptr, 0);
    std::wstring wide(std::size_t(length), L'\0');
    if (length > 0) ::MultiByteToWideChar(kGbkCodePage, 0, text.data(), int(text.size()), wide.data(), length);
    OpenClipboard clipboard(owner);
    if (!clipboard || !::EmptyClipboard()) return false;
    const bool unicode = hand_over(CF_UNICODETEXT, global_copy(wide.c_str(), (wide.size() + 1) * sizeof(wchar_t)));
    const bool narrow = hand_over(CF_TEXT, global_copy(text.c_str(), text.size() + 1));
    return unicode && narrow;
}

}  // namespace app
