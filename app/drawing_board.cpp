#include "app/drawing_board.h"

#include "base/win_handles.h"

#include <memory>

namespace app {

const char kDrawingBoardClass[] = "HwDrawingBoard";

namespace {

// Per-board state, owned by the board window.
struct BoardRecord {
    ResourceBlob picture;
    bool drags_window = false;
};

BoardRecord* record_of(HWND board) {
    return reinterpret_cast<BoardRecord*>(::GetWindowLongPtrA(board, GWLP_USERDATA));
}

LRESULT CALLBACK board_proc(HWND board, UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case WM_NCCREATE:
        ::SetWindowLongPtrA(board, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(new BoardRecord));
        break;
    case WM_NCDESTROY:
        std::unique_ptr<BoardRecord>(record_of(board)).reset();
        ::SetWindowLongPtrA(board, GWLP_USERDATA, 0);
        break;
    case WM_LBUTTONDOWN:
        if (BoardRecord* record = record_of(board); record && record->drags_window) {
            ::SendMessageA(::GetAncestor(board, GA_ROOT), WM_NCLBUTTONDOWN, HTCAPTION, 0);
            return 0;
        }
        break;
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT: {
        win::PaintDC dc(board);
        return 0;
    }
    default:
        break;
    }
    return ::DefWindowProcA(board, message, wparam, lparam);
}

}  // namespace

bool register_drawing_board_class(HINSTANCE instance) {
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = board_proc;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.lpszClassName = kDrawingBoardClass;
    return ::RegisterClassExA(&window_class) != 0;
}

void set_board_picture(HWND board, const ResourceBlob& picture) {
    if (BoardRecord* record = record_of(board)) {
        record->picture = picture;
        ::InvalidateRect(board, nullptr, FALSE);
    }
}

void set_board_drags_window(HWND board) {
    if (BoardRecord* record = record_of(board)) record->drags_window = true;
}

}  // namespace app
