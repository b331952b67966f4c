// Program start: process-wide objects, engine start, the shared font, the
// main window and the message loop; then an orderly end.
#include "app/detection/monitor.h"
#include "app/detection/win32_platform.h"
#include "app/main_window.h"
#include "app/one_copy.h"
#include "base/display_scale.h"
#include "base/win_handles.h"
#include "skin/engine.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"

#include <commctrl.h>

#include <memory>
#include <string>

// How long the report tool may run without a report. Test builds of the
// program shorten it (tests/e2e/CMakeLists.txt); it is read from nowhere else.
#ifndef HW_TOOL_TIME_LIMIT_MS
#define HW_TOOL_TIME_LIMIT_MS detection::kToolTimeLimitMilliseconds
#endif

namespace {

// The monitor looks at its stop request at least every 1.5 s.
const unsigned kMonitorStopWaitMilliseconds = 3000;

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    detection::remove_current_folder_from_dll_search();

    // One copy per user session: a later start shows the running copy's
    // window and ends here, before it makes a window, a tray icon or the
    // work folder. This copy lets the mutex go last, once everything ended.
    app::OneCopyNames one_copy_names;
    one_copy_names.window_class = app::kMainWindowClass;
    app::OneCopyGuard one_copy;
    if (!one_copy.claim(one_copy_names)) return 0;

    // The display's scale, before any window or font is made.
    win::take_display_scale({app::kFormWidth, app::kFormHeight});

    app::ProgramObjects objects;

    // Engine start: the drawing toolkit, the engine's window classes and the
    // window classes of the controls.
    if (!skin::engine_start(instance)) return 1;
    objects.check_images.load_strip(resources::blob(IDR_CHECKBOX_STRIP_PNG).copy());
    INITCOMMONCONTROLSEX common_controls = {sizeof common_controls, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&common_controls);

    win::unique_hfont shared_font(::CreateFontW(ui::px(12), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET,
                                                OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                                                DEFAULT_PITCH | FF_DONTCARE, L"宋体"));
    controls::set_crystal_bar_shared({shared_font.get(), ::GetSysColor(COLOR_BTNFACE)});

    int exit_code = 0;
    {
        app::MainWindow main_window(objects, HW_TOOL_TIME_LIMIT_MS);
        if (main_window.load(instance)) {
            MSG message;
            while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
                if (main_window.handle_shortcut(message)) continue;
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        } else {
            exit_code = 1;
        }
        // The monitor uses the window object until it ends; one that does not
        // end in time is cut off with the process, before anything is freed.
        if (!main_window.wait_for_monitor(kMonitorStopWaitMilliseconds)) ::ExitProcess(exit_code);
    }

    // Process-wide objects in the order they were created, then the engine.
    objects.release();
    controls::set_crystal_bar_shared({});
    shared_font.reset();
    skin::engine_stop();
    return exit_code;
}
