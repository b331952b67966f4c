// The program's one window `窗口`: banner, content area with the summary
// labels, waiting and result pictures, the progress bar and a status text.
#pragma once

#include "app/detection/failure_message.h"
#include "app/detection/windows11_line.h"
#include "app/tray_icon.h"
#include "app/ui_work_queue.h"
#include "base/types.h"
#include "base/win_handles.h"
#include "controls/canvas_panel.h"
#include "controls/crystal_progress_bar.h"
#include "controls/image_strip.h"
#include "product_version.h"
#include "gfx/image.h"
#include "skin/window_record.h"

#include <windows.h>

#include <atomic>
#include <functional>

namespace app {

// Private messages of the main window.
enum : UINT {
    kMsgDestroyRequest = WM_APP + 1,  // destroys the window (not a close)
    kMsgRunOnUiThread = WM_APP + 2,   // runs the window's queued UI work; carries nothing
    kMsgTrayEvent = WM_APP + 3,       // notifications of the tray icon
};

// Control identifiers of the form's children.
enum ControlId : int {
    kIdBannerBoard = 101,  // 画板5
    kIdContentTab,         // 选择夹1
    kIdResultBoard,        // 画板2
    kIdResultLabel,        // 结果标签
    kIdCaptionLabel,       // 标签2
    kIdSeparator,          // 外形框1
    kIdStageLabel,         // 检测提示标签
    kIdValueLabel,         // 标签1
    kIdWaitingBoard,       // 画板1
    kIdWindows11Label,     // the line on Windows 11 under the recommendation
};

inline constexpr wchar_t kMainWindowClass[] = L"HwCheckMainWindow";
// The main window's size in logical (96-DPI) pixels.
inline constexpr int kFormWidth = 800, kFormHeight = 570;
inline constexpr char kMainWindowTitle[] = "酷查一键检测硬件 " HW_VERSION_TEXT;

// Objects that live from program start to process end, created in this order
// and freed by release() in the same order.
struct ProgramObjects {
    skin::StatusItem status_items[1];
    controls::CanvasPanel banner_panel;   // 画板5
    controls::CanvasPanel content_panel;  // 选择夹1
    controls::CrystalProgressBar progress_bar;
    controls::CanvasPanel waiting_panel;  // 画板1
    controls::ImageStrip check_images;    // check-box faces, cut at engine start

    void release();
};

class MainWindow {
public:
    // The report tool may run `tool_time_limit_ms` without a report.
    MainWindow(ProgramObjects& objects, unsigned tool_time_limit_ms)
        : objects_(objects), tool_time_limit_ms_(tool_time_limit_ms) {}
    MainWindow(const MainWindow&) = delete;
    MainWindow& operator=(const MainWindow&) = delete;

    // Creates the form and its controls, runs the created handler and shows
    // the window. False when the window could not be created.
    bool load(HINSTANCE instance);

    HWND window() const { return window_; }
    HWND stage_label() const { return stage_label_; }
    HWND progress_bar() const { return objects_.progress_bar.handle(); }

    // Runs work on the UI thread and returns when it has run (or at once
    // when the window is gone); for the monitor's thread.
    void run_on_ui_thread(const std::function<void()>& work);
    // True once the window is being destroyed: the monitor stops.
    bool closing() const { return closing_; }
    // Waits up to `milliseconds` for the monitor's thread to end.
    bool wait_for_monitor(unsigned milliseconds);

    // Ctrl+C while the window is active, once the result shows: copies the
    // result. True when the message was that shortcut and was handled.
    bool handle_shortcut(const MSG& message);

    // Result-look operations; UI thread only.
    void show_summary(const Text& values, const Text& captions);
    void show_result_look();
    void show_recommendation(const Text& text);
    void show_windows11(const detection::Windows11Result& result);
    int set_status_pane(int pane, const Text& text);
    // Detection cannot go on: the window stops claiming to detect, the
    // message box owned by the window says why, and once it is dismissed the
    // program ends.
    void show_failure(const detection::FailureMessage& message);

private:
    static LRESULT CALLBACK window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
    LRESULT handle(UINT message, WPARAM wparam, LPARAM lparam);
    void create_controls();
    void on_created();
    void on_will_be_destroyed();

    ProgramObjects& objects_;
    const unsigned tool_time_limit_ms_;
    HWND window_ = nullptr;
    HWND banner_board_ = nullptr;     // 画板5
    HWND content_tab_ = nullptr;      // 选择夹1
    HWND result_board_ = nullptr;     // 画板2
    HWND result_label_ = nullptr;     // 结果标签
    HWND caption_label_ = nullptr;    // 标签2
    HWND separator_ = nullptr;        // 外形框1
    HWND stage_label_ = nullptr;      // 检测提示标签
    HWND value_label_ = nullptr;      // 标签1
    HWND waiting_board_ = nullptr;    // 画板1
    HWND windows11_label_ = nullptr;
    Text windows11_line_;  // every name, for the clipboard; empty: no line shown
    win::unique_hicon icon_, small_icon_;  // the window class's
    TrayIcon tray_icon_;
    UINT taskbar_created_ = 0;
    UINT show_request_ = 0;  // from a later start of the program (app/one_copy.h)
    UiWorkQueue ui_work_;
    std::atomic<bool> closing_{false};
    bool result_shown_ = false;
    win::unique_handle monitor_thread_;
};

}  // namespace app
