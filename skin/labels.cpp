#include "skin/labels.h"

#include "base/win_handles.h"

#include <memory>

namespace skin {

namespace {

const char kLabelRecordProp[] = "HwLabelRecord";
const char kParentProcProp[] = "HwLabelParentProc";
const char kDefaultFace[] = "宋体";
const int kDefaultSize = 12;

// Per-label state, owned by the label window and freed with it.
struct LabelRecord {
    WNDPROC previous_proc = nullptr;
    int font_size = kDefaultSize;
    COLORREF text_colour = 0;
    int align = 0;
    win::unique_hfont font;
};

LabelRecord* record_of(HWND label) { return static_cast<LabelRecord*>(::GetPropA(label, kLabelRecordProp)); }

void apply_font(HWND label, LabelRecord& record) {
    win::WindowDC screen(nullptr);
    const int height = -::MulDiv(record.font_size, ::GetDeviceCaps(screen.get(), LOGPIXELSY), 72);
    record.font.reset(::CreateFontA(height, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                    OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                    DEFAULT_PITCH | FF_DONTCARE, kDefaultFace));
    ::SendMessageA(label, WM_SETFONT, reinterpret_cast<WPARAM>(record.font.get()), FALSE);
    LONG style = ::GetWindowLongA(label, GWL_STYLE) & ~(SS_LEFT | SS_CENTER | SS_RIGHT);
    style |= record.align == 2 ? SS_RIGHT : record.align == 1 ? SS_CENTER : SS_LEFT;
    ::SetWindowLongA(label, GWL_STYLE, style);
}

// The background behind a label shows through, so a text change must let
// the parent repaint the label's area first.
void repaint_through_parent(HWND label) {
    HWND parent = ::GetParent(label);
    RECT rect;
    ::GetWindowRect(label, &rect);
    ::MapWindowPoints(HWND_DESKTOP, parent, reinterpret_cast<POINT*>(&rect), 2);
    ::RedrawWindow(parent, &rect, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

LRESULT CALLBACK label_proc(HWND label, UINT message, WPARAM wparam, LPARAM lparam) {
    LabelRecord* record = record_of(label);
    if (!record) return ::DefWindowProcA(label, message, wparam, lparam);
    const WNDPROC previous = record->previous_proc;
    if (message == WM_SETTEXT) {
        const LRESULT result = ::CallWindowProcA(previous, label, message, wparam, lparam);
        repaint_through_parent(label);
        return result;
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        std::unique_ptr<LabelRecord> owned(static_cast<LabelRecord*>(::RemovePropA(label, kLabelRecordProp)));
    }
    return ::CallWindowProcA(previous, label, message, wparam, lparam);
}

LRESULT CALLBACK parent_proc(HWND parent, UINT message, WPARAM wparam, LPARAM lparam) {
    const auto previous = reinterpret_cast<WNDPROC>(::GetPropA(parent, kParentProcProp));
    if (!previous) return ::DefWindowProcA(parent, message, wparam, lparam);
    if (message == WM_CTLCOLORSTATIC) {
        if (LabelRecord* record = record_of(reinterpret_cast<HWND>(lparam))) {
            HDC dc = reinterpret_cast<HDC>(wparam);
            ::SetTextColor(dc, record->text_colour);
            ::SetBkMode(dc, TRANSPARENT);
            return reinterpret_cast<LRESULT>(::GetStockObject(NULL_BRUSH));
        }
    }
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(previous));
        ::RemovePropA(parent, kParentProcProp);
    }
    return ::CallWindowProcA(previous, parent, message, wparam, lparam);
}

}  // namespace

int add_label(HWND label) {
    if (!::IsWindow(label) || record_of(label)) return 0;
    HWND parent = ::GetParent(label);
    if (!parent) return 0;
    if (!::GetPropA(parent, kParentProcProp)) {
        const LONG_PTR previous =
            ::SetWindowLongPtrA(parent, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(parent_proc));
        ::SetPropA(parent, kParentProcProp, reinterpret_cast<HANDLE>(previous));
    }
    auto record = std::make_unique<LabelRecord>();
    record->previous_proc = reinterpret_cast<WNDPROC>(::GetWindowLongPtrA(label, GWLP_WNDPROC));
    apply_font(label, *record);
    ::SetPropA(label, kLabelRecordProp, record.release());
    ::SetWindowLongPtrA(label, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(label_proc));
    return 1;
}

int style_label(HWND label, const LabelStyle& style) {
    LabelRecord* record = record_of(label);
    if (!record) return 0;
    if (style.font_size) record->font_size = *style.font_size;
    if (style.text_colour) record->text_colour = *style.text_colour;
    if (style.align) record->align = *style.align;
    apply_font(label, *record);
    repaint_through_parent(label);
    return 1;
}

}  // namespace skin
