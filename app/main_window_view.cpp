#include "app/main_window_view.h"

#include "app/main_window.h"

#include <commctrl.h>

namespace app {

MainWindowView::MainWindowView(MainWindow& window)
    : window_(window), progress_bar_(window.progress_bar()) {}

int MainWindowView::position() { return static_cast<int>(::SendMessageA(progress_bar_, PBM_GETPOS, 0, 0)); }

void MainWindowView::range(int& low, int& high) {
    PBRANGE range{};
    ::SendMessageA(progress_bar_, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
    low = range.iLow;
    high = range.iHigh;
}

void MainWindowView::set_position(int position) {
    ::SendMessageA(progress_bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
}

void MainWindowView::set_stage_text(const Text& text) {
    run_on_ui_thread([&] { ::SetWindowTextA(window_.stage_label(), text.c_str()); });
}

void MainWindowView::show_summary(const Text& values, const Text& captions) {
    run_on_ui_thread([&] { window_.show_summary(values, captions); });
}

void MainWindowView::show_result_look() {
    run_on_ui_thread([&] { window_.show_result_look(); });
}

void MainWindowView::show_recommendation(const Text& text) {
    run_on_ui_thread([&] { window_.show_recommendation(text); });
}

void MainWindowView::set_status_text(const Text& text) {
    run_on_ui_thread([&] { window_.set_status_pane(1, text); });
}

bool MainWindowView::stop_requested() { return window_.closing(); }

void MainWindowView::run_on_ui_thread(const std::function<void()>& work) { window_.run_on_ui_thread(work); }

}  // namespace app
