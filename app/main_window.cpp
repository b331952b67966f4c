#include "app/main_window.h"

#include "base/gbk_wide.h"
#include "base/ui_scale.h"
#include "app/clipboard.h"
#include "app/detection/monitor.h"
#include "app/detection/pumping_delay.h"
#include "app/detection/win32_platform.h"
#include "app/detection/workspace.h"
#include "app/drawing_board.h"
#include "app/main_window_view.h"
#include "app/one_copy.h"
#include "app/picture_paint.h"
#include "app/product.h"
#include "app/summary_columns.h"
#include "app/summary_layout.h"
#include "app/tray_menu.h"
#include "base/window_subclass.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "skin/engine.h"
#include "skin/labels.h"
#include "skin/message_box.h"
#include "skin/paint.h"
#include "skin/popup_menu.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"

#include <commctrl.h>

#include <iterator>
#include <memory>
#include <optional>
#include <vector>

namespace app {

namespace {

const int kFormX = 50, kFormY = 50;
const int kStatusHeight = 25;
const int kCaptionHeight = 110;
const COLORREF kLabelColour = 0x5E473E;
const int kLabelSize = 14;
const int kResultSize = 22;
const int kResultFloorSize = 14;
const COLORREF kResultColour = 0x0000FF;
const int kThemeAccent = 0x51AE51;
const int kThemeImageMode = 3;  // stretched
const int kCloseEffect = 2;

// The monitor's thread takes over the platform that started the tool: it
// holds the tool's process.
struct MonitorStart {
    std::unique_ptr<detection::Win32Platform> platform;
    MainWindowView view;
    detection::ToolRun tool;
};

DWORD WINAPI detection_monitor(void* parameter) {
    std::unique_ptr<MonitorStart> start(static_cast<MonitorStart*>(parameter));
    detection::run_detection_monitor(*start->platform, start->view, start->tool);
    return 0;
}

// The report tool's files as compiled in: gzip streams (hw_embed_report_tool).
std::vector<detection::ToolFile> embedded_tool_files() {
    std::vector<detection::ToolFile> files;
    for (std::size_t i = 0; i < resources::kReportToolFileCount; ++i) {
        const ResourceBlob blob = resources::blob(resources::kReportToolFiles[i].id);
        files.push_back({resources::kReportToolFiles[i].name, blob.data, blob.size});
    }
    return files;
}

// Places are given in logical (96-DPI) pixels and made at the display scale.
HWND create_child(const wchar_t* window_class, const Text& text, DWORD style, int x, int y, int width, int height,
                  HWND parent, int id) {
    const ui::Box place = ui::scaled_box(x, y, width, height);
    return ::CreateWindowExW(0, window_class, gbk::to_wide(text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | style,
                             place.left, place.top, place.width(), place.height(), parent,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

// The window's place: its usual corner, moved as far as needed to lie in
// the work area of the monitor it would be on.
ui::Point window_place(int width, int height) {
    const ui::Box wanted{kFormX, kFormY, kFormX + width, kFormY + height};
    RECT at = {wanted.left, wanted.top, wanted.right, wanted.bottom};
    MONITORINFO monitor = {sizeof monitor};
    if (!::GetMonitorInfoW(::MonitorFromRect(&at, MONITOR_DEFAULTTOPRIMARY), &monitor) &&
        !::SystemParametersInfoW(SPI_GETWORKAREA, 0, &monitor.rcWork, 0))
        return {wanted.left, wanted.top};
    const RECT& work = monitor.rcWork;
    return ui::place_in_area(wanted, {work.left, work.top, work.right, work.bottom});
}

HWND create_label(HWND parent, int id, int x, int y, int width, int height, bool visible, const Text& text) {
    return create_child(L"STATIC", text, SS_LEFT | SS_NOPREFIX | (visible ? WS_VISIBLE : 0), x, y, width, height,
                        parent, id);
}

HWND create_board(HWND parent, int id, int x, int y, int width, int height, bool visible) {
    return create_child(kDrawingBoardClass, "", visible ? WS_VISIBLE : 0, x, y, width, height, parent, id);
}

void style_label(HWND label, int size, COLORREF colour, std::optional<int> align = std::nullopt) {
    skin::LabelOptions options;
    options.font_size = size;
    options.text_colour = colour;
    options.align = align;
    skin::style_label(label, options);
}

}  // namespace

bool MainWindow::load(HINSTANCE instance) {
    register_drawing_board_class(instance);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = window_proc;
    window_class.hInstance = instance;
    // The program's icon at the system's sizes: the big one for Alt+Tab,
    // the small one for the taskbar.
    icon_ = load_program_icon(instance, ::GetSystemMetrics(SM_CXICON));
    small_icon_ = load_program_icon(instance, ::GetSystemMetrics(SM_CXSMICON));
    window_class.hIcon = icon_.get();
    window_class.hIconSm = small_icon_.get();
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kMainWindowClass;
    if (!::RegisterClassExW(&window_class)) return false;
    show_request_ = show_request_message();
    // No system frame: the skin draws caption, buttons and border, so the
    // form's 800 x 570 are the whole window.
    const DWORD style = WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
    const int width = ui::px(kFormWidth), height = ui::px(kFormHeight);
    const ui::Point place = window_place(width, height);
    window_ = ::CreateWindowExW(0, kMainWindowClass, gbk::to_wide(kMainWindowTitle).c_str(), style, place.x, place.y,
                                width, height, nullptr, nullptr, instance, this);
    if (!window_) return false;
    accept_show_request_from_any_copy(window_, show_request_);
    create_controls();
    on_created();
    ::ShowWindow(window_, SW_SHOW);
    ::UpdateWindow(window_);
    return true;
}

void MainWindow::create_controls() {
    banner_board_ = create_board(window_, kIdBannerBoard, 139, 10, 535, 100, true);
    content_tab_ = create_child(WC_TABCONTROLW, "", WS_VISIBLE | WS_CLIPCHILDREN, 3, 110, 794, 432, window_,
                                kIdContentTab);
    result_board_ = create_board(content_tab_, kIdResultBoard, 90, 15, 71, 59, false);
    result_label_ = create_label(content_tab_, kIdResultLabel, 167, 14, 609, 58, false, "");
    caption_label_ = create_label(content_tab_, kIdCaptionLabel, 139, 98, 88, 280, true, "");
    separator_ = create_child(L"STATIC", "", WS_VISIBLE | SS_ETCHEDHORZ, 4, 85, 785, 1, content_tab_, kIdSeparator);
    stage_label_ = create_label(content_tab_, kIdStageLabel, 182, 14, 232, 24, true, "正在检测硬件信息...");
    value_label_ = create_label(content_tab_, kIdValueLabel, 240, 98, 508, 280, true, "");
    waiting_board_ = create_board(content_tab_, kIdWaitingBoard, 90, 15, 71, 59, true);
    // Under the recommendation, whose text is centred in its taller box,
    // down to the separator. The boxes overlap below that text: this label
    // goes above the recommendation's, which would otherwise clip it away.
    windows11_label_ = create_label(content_tab_, kIdWindows11Label, 167, 61, 609, 24, false, "");
    ::SetWindowPos(windows11_label_, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

void MainWindow::on_created() {
    // Theme, control options and the skinning pass with the status pane.
    skin::set_theme(Text(), resources::blob(IDR_THEME_JPG).copy(), std::nullopt, kThemeAccent, kThemeImageMode);
    skin::set_control_options(true, 0, 0);
    skin::StatusItem& status = objects_.status_items[0];
    status.width = -1;
    status.text = "正在检测电脑配置，请稍等几分钟...";
    status.icon.clear();
    status.colour = 0xFFFFFF;
    skin::SkinWindowOptions skin;
    skin.caption_height = kCaptionHeight;
    skin.caption_bar = true;
    skin.resizable = false;
    skin.help_button = false;
    skin.menu_button = false;
    skin.caption_text = true;
    skin.caption_band = false;
    skin.status_height = kStatusHeight;
    skin.status_panes.assign(std::begin(objects_.status_items), std::end(objects_.status_items));
    skin::skin_window(window_, skin);

    // Work folder, tool files and the tool's start. The files are inflated
    // once for every drive tried, and let go once the set-up is done.
    auto platform = std::make_unique<detection::Win32Platform>();
    const detection::Workspace workspace =
        detection::set_up_workspace(*platform, detection::InflatedToolFiles(embedded_tool_files()));
    if (workspace.folder.empty()) show_failure(detection::workspace_failure_message(workspace, *platform));

    // Banner, close behaviour, content background.
    controls::CanvasOptions banner;
    banner.background = resources::blob(IDR_BANNER_PNG).copy();
    objects_.banner_panel.attach(banner_board_, banner);
    set_board_drags_window(banner_board_);
    skin::set_window_option(window_, kCloseEffect);
    // Closing hides the window to the tray; only the tray menu ends the program.
    skin::set_close_callback(window_, [this] {
        ::ShowWindow(window_, SW_HIDE);
        return 0;
    });
    controls::CanvasOptions content;
    content.shape = 1;  // rounded
    content.border = true;
    content.background = resources::blob(IDR_CONTENT_JPG).copy();
    content.placement = 3;  // stretched
    objects_.content_panel.attach(content_tab_, content);

    // Tray menu and icon.
    build_tray_menu(window_);
    // At the notification area's own size, so it stays sharp at any DPI.
    tray_icon_.add(window_, kMsgTrayEvent,
                   load_program_icon(::GetModuleHandleW(nullptr), ::GetSystemMetrics(SM_CXSMICON)), kProductName);
    taskbar_created_ = ::RegisterWindowMessageW(L"TaskbarCreated");

    // Labels.
    for (HWND label : {value_label_, caption_label_, stage_label_, result_label_, windows11_label_})
        skin::add_label(label);
    style_label(windows11_label_, kLabelSize, kLabelColour);
    style_label(stage_label_, kLabelSize, kLabelColour);
    style_label(value_label_, kLabelSize, kLabelColour);
    style_label(caption_label_, kLabelSize, kLabelColour, 2);
    style_label(result_label_, kResultSize, kResultColour);

    // Progress bar.
    controls::CrystalProgressBar& bar = objects_.progress_bar;
    const ui::Box bar_place = ui::scaled_box(180, 42, 500, 20);
    bar.create(content_tab_, bar_place.left, bar_place.top, bar_place.width(), bar_place.height());
    bar.set_text_style(5, "当前进度:");
    bar.set_range(0, 100);

    // Waiting picture and the monitor of the started tool (the workspace
    // set-up removed any earlier report before the start).
    objects_.waiting_panel.attach(waiting_board_);
    objects_.waiting_panel.add_animation(resources::blob(IDR_WAITING_GIF).copy(), 0, 0);
    if (workspace.folder.empty()) return;
    auto* start = new MonitorStart{std::move(platform), MainWindowView(*this),
                                   {workspace.folder, workspace.tool_started_at, tool_time_limit_ms_}};
    monitor_thread_.reset(::CreateThread(nullptr, 0, detection_monitor, start, 0, nullptr));
    if (!monitor_thread_) delete start;
}

void MainWindow::run_on_ui_thread(const std::function<void()>& work) {
    // SendMessage returns 0 at once for a window that no longer exists; the
    // queue then takes the work back unrun.
    ui_work_.run_through(work, [this] { ::SendMessageW(window_, kMsgRunOnUiThread, 0, 0); });
}

bool MainWindow::wait_for_monitor(unsigned milliseconds) {
    return !monitor_thread_ || ::WaitForSingleObject(monitor_thread_.get(), milliseconds) == WAIT_OBJECT_0;
}

void ProgramObjects::release() {
    for (skin::StatusItem& item : status_items) item = skin::StatusItem();
    banner_panel.dispose();
    content_panel.dispose();
    progress_bar = controls::CrystalProgressBar();
    waiting_panel.dispose();
    check_images = controls::ImageStrip();
}

void MainWindow::show_summary(const Text& values, const Text& captions) {
    show_summary_columns(value_label_, caption_label_, values, captions, float(kLabelSize));
}

void MainWindow::show_result_look() {
    set_board_picture(result_board_, resources::blob(IDR_RESULT_JPG));
    // The waiting picture stops with its window hidden.
    objects_.waiting_panel.pause_animation(1);
    ::ShowWindow(waiting_board_, SW_HIDE);
    ::ShowWindow(result_board_, SW_SHOW);
    objects_.progress_bar.hide();
    ::ShowWindow(stage_label_, SW_HIDE);
}

void MainWindow::show_recommendation(const Text& text) {
    // The longer recommendations take a smaller size rather than run past
    // the window's edge.
    show_in_one_line(result_label_, text, kResultSize, kResultFloorSize);
    ::ShowWindow(result_label_, SW_SHOW);
    result_shown_ = true;
}

void MainWindow::show_windows11(const detection::Windows11Result& result) {
    const Text line = detection::windows11_line(
        result, [this](const Text& text) { return fits_in_one_line(windows11_label_, text, kLabelSize); });
    show_line_with_tip(windows11_label_, line, detection::windows11_tip(result), kLabelSize);
    windows11_line_ = detection::windows11_line(result);
    ::ShowWindow(windows11_label_, SW_SHOW);
}

bool MainWindow::handle_shortcut(const MSG& message) {
    if (message.message != WM_KEYDOWN || message.wParam != 'C') return false;
    if (::GetKeyState(VK_CONTROL) >= 0 || ::GetKeyState(VK_SHIFT) < 0 || ::GetKeyState(VK_MENU) < 0) return false;
    // Keys reach the window with the focus: this one or a control on it.
    if (message.hwnd != window_ && !::IsChild(window_, message.hwnd)) return false;
    if (!result_shown_) return false;
    put_text_on_clipboard(window_, summary_copy_text(skin::window_text(result_label_), windows11_line_,
                                                     skin::window_text(value_label_),
                                                     skin::window_text(caption_label_)));
    return true;
}

int MainWindow::set_status_pane(int pane, const Text& text) { return skin::set_status_pane(window_, pane, text); }

void MainWindow::show_failure(const detection::FailureMessage& message) {
    if (!message.stage.empty()) ::SetWindowTextW(stage_label_, gbk::to_wide(message.stage).c_str());
    objects_.waiting_panel.pause_animation(1);
    set_status_pane(1, detection::kStoppedStatusText);
    // The box may come a minute after the click, when the user works in
    // another window: it asks to come to the front.
    skin::message_box(window_, message.text, message.caption, MB_OK | MB_SETFOREGROUND);
    ::PostMessageW(window_, kMsgDestroyRequest, 0, 0);
}

void MainWindow::on_will_be_destroyed() {
    // The program ends in order: the monitor is told to stop, and the start
    // routine leaves its loop, waits for it and frees everything.
    closing_ = true;
    tray_icon_.remove();
    skin::destroy_popup_menu(1);
    detection::pumping_delay(200, detection::DelayUnit::milliseconds);
    ::PostQuitMessage(0);
}

LRESULT CALLBACK MainWindow::window_proc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
        self->window_ = window;
    }
    auto* self = reinterpret_cast<MainWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    return self ? self->handle(message, wparam, lparam) : ::DefWindowProcW(window, message, wparam, lparam);
}

LRESULT MainWindow::handle(UINT message, WPARAM wparam, LPARAM lparam) {
    switch (message) {
    case kMsgDestroyRequest:
        ::DestroyWindow(window_);
        return 0;
    case kMsgRunOnUiThread:
        ui_work_.run_pending();
        return 0;
    case kMsgTrayEvent:
        on_tray_event(window_, tray_event_kind(lparam));
        return 0;
    case WM_COMMAND:
        if (lparam == 0 && skin::dispatch_popup_command(wparam)) return 0;
        break;
    case WM_DESTROY:
        on_will_be_destroyed();
        return 0;
    default:
        if (message == taskbar_created_ && taskbar_created_ != 0) {
            tray_icon_.restore();
            return 0;
        }
        if (message == show_request_ && show_request_ != 0) {
            show_on_request(window_);
            return 0;
        }
        break;
    }
    return ::DefWindowProcW(window_, message, wparam, lparam);
}

}  // namespace app
