// Program start: process-wide objects, engine start, the shared font, the
// main window and the message loop.
#include "app/detection/win32_platform.h"
#include "app/main_window.h"
#include "base/win_handles.h"
#include "gfx/core.h"
#include "resources/blobs.h"
#include "resources/resource_ids.h"

#include <commctrl.h>

#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<app::ProgramObjects> g_objects;
win::unique_hfont g_shared_font;

void teardown() {
    g_objects.reset();
    g_shared_font.reset();
    gfx::gdiplus_stop();
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    detection::remove_current_folder_from_dll_search();

    g_objects = std::make_unique<app::ProgramObjects>();
    std::atexit(teardown);

    // Engine start: the drawing toolkit and the window classes of the controls.
    gfx::gdiplus_start();
    g_objects->check_images.load_strip(resources::blob(IDR_CHECKBOX_STRIP_PNG).copy());
    INITCOMMONCONTROLSEX common_controls = {sizeof common_controls, ICC_PROGRESS_CLASS | ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    ::InitCommonControlsEx(&common_controls);

    g_shared_font.reset(::CreateFontA(12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, GB2312_CHARSET, OUT_DEFAULT_PRECIS,
                                      CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "宋体"));
    controls::set_crystal_bar_shared({g_shared_font.get(), ::GetSysColor(COLOR_BTNFACE)});

    app::MainWindow main_window(*g_objects);
    if (!main_window.load(instance)) return 1;

    MSG message;
    while (::GetMessageA(&message, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
    return 0;
}
