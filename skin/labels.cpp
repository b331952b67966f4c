#include "skin/labels.h"

#include "base/win_handles.h"
#include "base/window_subclass.h"
#include "skin/backdrop.h"

#include "base/types.h"

#include <memory>

namespace skin {

namespace {

const char kPreviousProcProp[] = "Hw_hProc";
const char kDefaultFace[] = "宋体";
const int kDefaultSize = 12;

// Per-label state, owned by the label window and freed with it.
struct LabelRecord {
    int font_size = kDefaultSize;
    COLORREF text_colour = 0;
    int align = 0;
    bool wrap = false;
    win::unique_hfont font;
};

LRESULT CALLBACK label_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam);

LabelRecord* record_of(HWND label) { return static_cast<LabelRecord*>(win::subclass_state(label, label_proc)); }

void free_record(HWND, void* record) { delete static_cast<LabelRecord*>(record); }

void apply_font(LabelRecord& record) {
    // Sizes are em heights in pixels: the form's label boxes are laid out for them.
    record.font.reset(::CreateFontA(-record.font_size, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, kDefaultFace));
}

// The label is drawn over whatever lies behind it, off screen first.
void paint_label(HWND label, const LabelRecord& record, HDC target) {
    RECT client;
    ::GetClientRect(label, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    win::MemoryDC memory(target);
    win::unique_hbitmap bitmap(::CreateCompatibleBitmap(target, client.right, client.bottom));
    if (!memory || !bitmap) return;
    win::SelectObjectScope select_bitmap(memory.get(), bitmap.get());
    paint_behind(label, memory.get());

    char buffer[8192];
    const Text text(buffer, static_cast<std::size_t>(::GetWindowTextA(label, buffer, sizeof buffer)));
    win::SelectObjectScope select_font(memory.get(), record.font.get());
    ::SetBkMode(memory.get(), TRANSPARENT);
    ::SetTextColor(memory.get(), record.text_colour);
    const UINT align = record.align == 2 ? DT_RIGHT : record.align == 1 ? DT_CENTER : DT_LEFT;
    if (record.wrap) {
        ::DrawTextA(memory.get(), text.c_str(), static_cast<int>(text.size()), &client,
                    align | DT_NOPREFIX | DT_WORDBREAK);
    } else {
        // One line per line of text, cut with an ellipsis, so that labels
        // standing side by side keep their lines level.
        TEXTMETRICA metrics;
        ::GetTextMetricsA(memory.get(), &metrics);
        const int line_height = metrics.tmHeight + metrics.tmExternalLeading;
        std::size_t begin = 0;
        for (int top = 0; begin <= text.size() && top < client.bottom; top += line_height) {
            std::size_t end = text.find("\r\n", begin);
            if (end == Text::npos) end = text.size();
            RECT line = {0, top, client.right, top + line_height};
            ::DrawTextA(memory.get(), text.c_str() + begin, static_cast<int>(end - begin), &line,
                        align | DT_NOPREFIX | DT_SINGLELINE | DT_END_ELLIPSIS);
            begin = end + 2;
        }
    }
    ::BitBlt(target, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK label_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
    LabelRecord* record = record_of(label);
    if (!record) return win::call_previous(label, label_proc, message, wparam, lparam);
    switch (message) {
    case WM_SETTEXT: {
        const LRESULT result = win::call_previous(label, label_proc, message, wparam, lparam);
        ::InvalidateRect(label, nullptr, FALSE);
        return result;
    }
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        win::PaintDC dc(label);
        if (dc) paint_label(label, *record, dc.get());
        return 0;
    }
    default:
        return win::call_previous(label, label_proc, message, wparam, lparam);
    }
}

}  // namespace

int add_label(HWND label) {
    auto record = std::make_unique<LabelRecord>();
    apply_font(*record);
    if (!win::install_subclass<label_proc>(label, kPreviousProcProp, record.get(), free_record)) return 0;
    record.release();  // the label owns it now
    return 1;
}

int style_label(HWND label, const LabelStyle& style) {
    LabelRecord* record = record_of(label);
    if (!record) return 0;
    if (style.font_size) record->font_size = *style.font_size;
    if (style.text_colour) record->text_colour = *style.text_colour;
    if (style.align) record->align = *style.align;
    if (style.wrap) record->wrap = *style.wrap;
    apply_font(*record);
    ::InvalidateRect(label, nullptr, FALSE);
    return 1;
}

}  // namespace skin
