// The control gallery: every kind of standard control in one skinned
// window, to look at the control skinners' work.
// Usage: gallery [--plain] [--page 1|2] [--alpha 0-255] [--option N] [--at X Y]
//                [--click-shot <control> <ms> <file.bmp>]
//   --plain       the same window and controls without the skin: the
//                 system's own look, the baseline the skin is measured by
//   --page        the tab page shown first
//   --alpha       the engine's control opacity (set, so controls are translucent)
//   --option      the engine's control option (the trackbar's look)
//   --at          the window's top-left corner on the screen
//   --click-shot  once the window has settled, clicks the control (named as
//                 gallery::control_id_by_name reads it) and writes the
//                 window as it looks <ms> after the click to the file: the
//                 picture of an animation that keeps the window's thread
//                 busy, which the screen may not show until it ends
#include "base/display_scale.h"
#include "base/win_handles.h"
#include "skin/engine.h"
#include "tools/gallery/gallery_window.h"
#include "tools/gallery/window_shot.h"

#include <windows.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

struct ClickShot {
    HWND window = nullptr;
    int control = 0;
    DWORD delay_ms = 0;
    std::string path;
};

const DWORD kSettleMs = 2000;

// On a thread of its own, since the click may keep the window's thread busy.
DWORD WINAPI take_click_shot(void* parameter) {
    std::unique_ptr<ClickShot> shot(static_cast<ClickShot*>(parameter));
    ::Sleep(kSettleMs);
    HWND control = gallery::find_control(shot->window, shot->control);
    if (!control) return 1;
    RECT area;
    ::GetClientRect(control, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    ::PostMessageW(control, WM_LBUTTONUP, 0, middle);
    ::Sleep(shot->delay_ms);
    return gallery::write_window_bitmap(shot->window, shot->path.c_str()) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    // Before any window: the gallery is laid out at the display's scale.
    win::take_display_scale({gallery::kGalleryWidth, gallery::kGalleryHeight});
    gallery::GalleryOptions options;
    options.quit_on_destroy = true;
    std::unique_ptr<ClickShot> click_shot;
    for (int i = 1; i < argc; ++i) {
        const bool has_value = i + 1 < argc;
        if (std::strcmp(argv[i], "--plain") == 0) {
            options.plain = true;
        } else if (std::strcmp(argv[i], "--page") == 0 && has_value) {
            options.page = std::clamp(std::atoi(argv[++i]), 1, 2);
        } else if (std::strcmp(argv[i], "--alpha") == 0 && has_value) {
            options.control_alpha = std::clamp(std::atoi(argv[++i]), 0, 255);
        } else if (std::strcmp(argv[i], "--option") == 0 && has_value) {
            options.control_option = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--at") == 0 && i + 2 < argc) {
            options.x = std::atoi(argv[++i]);
            options.y = std::atoi(argv[++i]);
        } else if (std::strcmp(argv[i], "--click-shot") == 0 && i + 3 < argc) {
            click_shot = std::make_unique<ClickShot>();
            click_shot->control = gallery::control_id_by_name(argv[++i]);
            click_shot->delay_ms = DWORD(std::max(0, std::atoi(argv[++i])));
            click_shot->path = argv[++i];
        } else {
            return 2;
        }
    }

    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    if (!options.plain && !skin::engine_start(instance)) return 1;
    int exit_code = 0;
    if (HWND window = gallery::create_gallery(instance, options)) {
        ::ShowWindow(window, SW_SHOW);
        ::UpdateWindow(window);
        win::unique_handle shot_thread;
        if (click_shot) {
            click_shot->window = window;
            shot_thread.reset(::CreateThread(nullptr, 0, take_click_shot, click_shot.get(), 0, nullptr));
            if (shot_thread) click_shot.release();
        }
        MSG message;
        while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        if (shot_thread) ::WaitForSingleObject(shot_thread.get(), INFINITE);
    } else {
        exit_code = 1;
    }
    if (!options.plain) skin::engine_stop();
    return exit_code;
}
