/*
 * Implements a child window class that shows a picture, still or animated, stretched over its
 * client area. Each board keeps its state in a heap record behind GWLP_USERDATA, from WM_NCCREATE
 * to WM_NCDESTROY. Setting a picture drops the cached bitmaps and may start a timer; each tick
 * advances the frame, sets the next delay and invalidates, and WM_PAINT then copies that frame's
 * bitmap, composing it if its slot is empty. The class must be registered before a board is
 * created.
 */
#include "app/drawing_board.h"

#include "app/picture_paint.h"
#include "base/win_handles.h"
#include "skin/backdrop.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace app {

const wchar_t kDrawingBoardClass[] = L"HwDrawingBoard";

namespace {

const UINT_PTR kAnimationTimer = 1;
const UINT kShortestFrameMs = 20;

// Per-board state, owned by the board window.
struct BoardRecord {
    gfx::Image picture;
    // Animated pictures: the frame dimension, delays (1/100 s) and the frame shown.
    Text frame_dimension;
    std::vector<int> frame_delays;
    int frame_count = 1;
    int frame = 0;
    bool drags_window = false;
    // Each frame composed over what lies behind the board, made once: an
    // animation step is then a single copy.
    std::vector<win::unique_hbitmap> composed;
    SIZE composed_size{};
};

BoardRecord* record_of(HWND board) {
    return reinterpret_cast<BoardRecord*>(::GetWindowLongPtrW(board, GWLP_USERDATA));
}

// Needed whenever the picture or what lies behind the board may have changed. The zero size
// matches no paintable size, so the next paint sizes the slots anew.
void forget_composed(BoardRecord& record) {
    record.composed.clear();
    record.composed_size = SIZE{};
}

// Needs a non-empty delay list, since the index is taken modulo its length. Setting the same timer
// id replaces the running timer, so each frame gets its own delay: 10 gives 100 ms, while 0 or 1
// is raised to 20 ms.
void schedule_next_frame(HWND board, const BoardRecord& record) {
    const int delay = record.frame_delays[static_cast<std::size_t>(record.frame) % record.frame_delays.size()];
    ::SetTimer(board, kAnimationTimer, std::max<UINT>(kShortestFrameMs, static_cast<UINT>(delay) * 10), nullptr);
}

// The current frame over the board's backdrop, composed on first use.
HBITMAP composed_frame(HWND board, BoardRecord& record, HDC target, SIZE size) {
    if (record.composed_size.cx != size.cx || record.composed_size.cy != size.cy) {
        forget_composed(record);
        record.composed.resize(static_cast<std::size_t>(record.frame_count));
        record.composed_size = size;
    }
    win::unique_hbitmap& slot = record.composed[static_cast<std::size_t>(record.frame)];
    if (slot) return slot.get();
    win::unique_hbitmap bitmap(::CreateCompatibleBitmap(target, size.cx, size.cy));
    win::MemoryDC memory(target);
    // On failure the slot stays empty, so a later paint tries again.
    if (!bitmap || !memory) return nullptr;
    {
        // The inner block ends the selection before the bitmap is handed on: GDI allows a bitmap
        // in only one device context at a time, and paint_board selects it into another.
        win::SelectObjectScope select_bitmap(memory.get(), bitmap.get());
        skin::paint_behind(board, memory.get());
        if (record.frame_count > 1) record.picture.select_frame(record.frame_dimension, record.frame);
        draw_picture_stretched(memory.get(), RECT{0, 0, size.cx, size.cy}, record.picture);
    }
    slot = std::move(bitmap);
    return slot.get();
}

void paint_board(HWND board, BoardRecord& record, HDC target) {
    RECT client;
    ::GetClientRect(board, &client);
    if (client.right <= 0 || client.bottom <= 0) return;
    HBITMAP frame = composed_frame(board, record, target, SIZE{client.right, client.bottom});
    win::MemoryDC memory(target);
    if (!frame || !memory) return;
    win::SelectObjectScope select_frame(memory.get(), frame);
    ::BitBlt(target, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
}

LRESULT CALLBACK board_proc(HWND board, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE:
        ::SetWindowLongPtrW(board, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new BoardRecord));
        break;
    case WM_NCDESTROY:
        ::KillTimer(board, kAnimationTimer);
        std::unique_ptr<BoardRecord>(record_of(board)).reset();
        ::SetWindowLongPtrW(board, GWLP_USERDATA, 0);
        break;
    case WM_LBUTTONDOWN:
        if (BoardRecord* record = record_of(board); record && record->drags_window) {
            ::SendMessageW(::GetAncestor(board, GA_ROOT), WM_NCLBUTTONDOWN, HTCAPTION, 0);
            return 0;
        }
        break;
    // Reports the background as erased; painting covers the whole client area, so a separate erase
    // would only flicker.
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        win::PaintDC dc(board);
        if (BoardRecord* record = record_of(board); record && dc) paint_board(board, *record, dc.get());
        return 0;
    }
    case WM_WINDOWPOSCHANGED:
        // A move without a resize also changes the backdrop behind the board, which the size check
        // in composed_frame can't notice.
        if (BoardRecord* record = record_of(board)) forget_composed(*record);
        break;
    case WM_TIMER:
        if (BoardRecord* record = record_of(board); record && wparam == kAnimationTimer && record->frame_count > 1) {
            record->frame = (record->frame + 1) % record->frame_count;
            // Runs after the frame has advanced, so the delay is that of the frame about to be
            // shown. With three frames the order is 0, 1, 2, 0.
            schedule_next_frame(board, *record);
            ::InvalidateRect(board, nullptr, FALSE);
            return 0;
        }
        break;
    default:
        break;
    }
    return ::DefWindowProcW(board, message, wparam, lparam);
}

}  // namespace

bool register_drawing_board_class(HINSTANCE instance) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = board_proc;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kDrawingBoardClass;
    return ::RegisterClassExW(&window_class) != 0;
}

void set_board_picture(HWND board, const ResourceBlob& picture) {
    BoardRecord* record = record_of(board);
    if (!record) return;
    ::KillTimer(board, kAnimationTimer);
    forget_composed(*record);
    // Everything is reset before loading, so bytes that fail to load leave an empty picture with
    // one frame and no timer.
    record->picture = gfx::Image();
    record->frame_delays.clear();
    record->frame_count = 1;
    record->frame = 0;
    if (record->picture.load_bytes(picture.data, picture.size)) {
        std::vector<Text> dimensions;
        if (record->picture.frame_dimensions(dimensions) && !dimensions.empty()) {
            record->frame_dimension = dimensions.front();
            // At least one frame keeps the slot list non-empty and frame 0 a valid index.
            record->frame_count = std::max(1, record->picture.frame_count(record->frame_dimension));
        }
        // Without delays no timer starts, and a picture of several frames stays on its first.
        if (record->frame_count > 1 && record->picture.frame_delays(record->frame_delays) &&
            !record->frame_delays.empty())
            schedule_next_frame(board, *record);
    }
    ::InvalidateRect(board, nullptr, FALSE);
}

void set_board_drags_window(HWND board) {
    if (BoardRecord* record = record_of(board)) record->drags_window = true;
}

}  // namespace app
