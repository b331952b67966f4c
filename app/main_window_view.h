// The main window as the detection monitor sees it: every call is a message
// to a window of the UI thread, so the monitor never draws itself.
#pragma once

#include "app/detection/monitor.h"

#include <windows.h>

#include <functional>

namespace app {

class MainWindow;

class MainWindowView : public detection::DetectionView {
public:
    explicit MainWindowView(MainWindow& window);

    int position() override;
    void range(int& low, int& high) override;
    void set_position(int position) override;
    void set_stage_text(const Text& text) override;
    void show_summary(const Text& values, const Text& captions) override;
    void show_result_look() override;
    void show_recommendation(const Text& text) override;
    void show_windows11(const detection::Windows11Result& result) override;
    void set_status_text(const Text& text) override;
    void show_failure(const detection::FailureMessage& message) override;
    bool stop_requested() override;

private:
    // Runs work on the UI thread and waits for it; nothing runs once the
    // window is gone.
    void run_on_ui_thread(const std::function<void()>& work);

    MainWindow& window_;  // outlives the monitor's thread (the program waits for it)
    HWND progress_bar_;
    // The monitor is the bar's only writer: once read, its range and the
    // position last set (as the control keeps it, within the range) are
    // known here, so a step of the monitor is one message to the bar.
    bool range_read_ = false, position_read_ = false;
    int low_ = 0, high_ = 0, position_ = 0;
};

}  // namespace app
