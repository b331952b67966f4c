/*
 * Turns the monitor's calls into progress bar messages or work for the window. Bar calls go
 * straight to the control through SendMessage and leave their results cached here, while text and
 * result calls are wrapped in lambdas and handed to run_on_ui_thread. A stop request is read from
 * the window directly.
 */
#include "app/main_window_view.h"

#include "base/gbk_wide.h"
#include "app/main_window.h"

#include <commctrl.h>

#include <algorithm>

namespace app {

// The bar's handle is copied once, so the bar must exist before this object is built.
MainWindowView::MainWindowView(MainWindow& window)
    : window_(window), progress_bar_(window.progress_bar()) {}

int MainWindowView::position() {
    if (!position_read_) {
        position_ = static_cast<int>(::SendMessageW(progress_bar_, PBM_GETPOS, 0, 0));
        position_read_ = true;
    }
    return position_;
}

void MainWindowView::range(int& low, int& high) {
    if (!range_read_) {
        PBRANGE range{};
        ::SendMessageW(progress_bar_, PBM_GETRANGE, TRUE, reinterpret_cast<LPARAM>(&range));
        low_ = range.iLow;
        high_ = range.iHigh;
        range_read_ = true;
    }
    low = low_;
    high = high_;
}

void MainWindowView::set_position(int position) {
    ::SendMessageW(progress_bar_, PBM_SETPOS, static_cast<WPARAM>(position), 0);
    // Setting a position may first read the range, once. With a range of 0 to 100, setting 130
    // stores 100, and position() then answers 100 without a message.
    int low = 0, high = 0;
    range(low, high);
    // The control keeps a position outside its range at the nearest end.
    position_ = std::max(low, std::min(position, high));
    position_read_ = true;
}

void MainWindowView::set_stage_text(const Text& text) {
    // Capturing by reference is sound only because the call waits until the work is done.
    run_on_ui_thread([&] { ::SetWindowTextW(window_.stage_label(), gbk::to_wide(text).c_str()); });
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

void MainWindowView::show_windows11(const detection::Windows11Result& result) {
    run_on_ui_thread([&] { window_.show_windows11(result); });
}

void MainWindowView::set_status_text(const Text& text) {
    run_on_ui_thread([&] { window_.set_status_pane(1, text); });
}

void MainWindowView::show_failure(const detection::FailureMessage& message) {
    run_on_ui_thread([&] { window_.show_failure(message); });
}

bool MainWindowView::stop_requested() { return window_.closing(); }

void MainWindowView::run_on_ui_thread(const std::function<void()>& work) { window_.run_on_ui_thread(work); }

}  // namespace app
