// Times the skin engine's composition of the main window and its repaints,
// and counts GDI objects and heap bytes around many compositions and many
// skin/unskin cycles of a window. Usage: skin_bench [runs]   (default 200)
//        skin_bench steps [runs]   also times compose_window's steps one by
//                                  one and bisects any leak of the cycles.
// Prints one line per figure; run it through tools/measure/skin-bench.sh.
#include "resources/blobs.h"
#include "resources/resource_ids.h"
#include "gfx/tooltip_window.h"
#include "skin/engine.h"
#include "skin/labels.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"
#include "tools/measure/bench_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

using bench::GdiCounter;
using bench::pump;
using bench::time_it;

const wchar_t kClassName[] = L"HwSkinBenchWindow";
const char kLabelText[] =
    "处理器：Intel(R) Core(TM) i5-3470 CPU @ 3.20GHz\r\n主板：华硕 P8H61-M LX3\r\n"
    "显卡：NVIDIA GeForce GT 630\r\n内存：8 GB (1600 MHz)\r\n硬盘：ST1000DM003 (1 TB)";

// --- Windows ------------------------------------------------------------------
HWND make_popup(const char* title, int width, int height) {
    return ::CreateWindowExW(0, kClassName, gbk::to_wide(title).c_str(), WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 50, 50,
                             width, height, nullptr, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

HWND make_label(HWND parent, int x, int y, int width, int height, const char* text) {
    return ::CreateWindowExW(0, L"STATIC", gbk::to_wide(text).c_str(), WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, y,
                             width, height, parent, nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

skin::StatusItem status_pane() {
    skin::StatusItem pane;
    pane.width = -1;
    pane.text = "正在检测电脑配置，请稍等几分钟...";
    pane.colour = 0xFFFFFF;
    return pane;
}

// One window's skinned life up to `depth`: 0 made and destroyed, 1 skinned,
// 2 with a status bar, 3 with a label, 4 shown and painted (the whole life);
// the lower depths say which step leaks when the whole does.
void skin_cycle(int depth) {
    HWND window = make_popup("skin cycle", 300, 200);
    if (depth >= 1) {
        skin::SkinWindowOptions options;
        if (depth >= 2) {
            options.status_height = 25;
            options.status_panes = {status_pane()};
        }
        skin::skin_window(window, options);
    }
    if (depth >= 3) skin::add_label(make_label(window, 10, 40, 200, 60, kLabelText));
    if (depth >= 4) {
        ::ShowWindow(window, SW_SHOW);
        ::UpdateWindow(window);
    }
    pump();
    ::DestroyWindow(window);
    pump();
}

void count_cycles(GdiCounter counter, const char* what, const std::function<void()>& cycle) {
    cycle();  // the first window of its kind may fill lasting caches
    const bench::Figures before = bench::take_figures(counter);
    for (int i = 0; i < 100; ++i) cycle();
    bench::print_figures(what, before, bench::take_figures(counter));
}

// Skinned without a caption bar: no caption buttons, so no tooltip window.
void bare_skin_cycle() {
    HWND window = make_popup("skin cycle", 300, 200);
    skin::SkinWindowOptions options;
    options.caption_bar = false;
    skin::skin_window(window, options);
    pump();
    ::DestroyWindow(window);
    pump();
}

// The caption buttons' tooltip on an unskinned window, added and taken down
// the way the skinned window does it.
void tooltip_cycle() {
    HWND window = make_popup("tooltip cycle", 300, 200);
    {
        gfx::TooltipWindow tooltips;
        if (tooltips.create(window)) {
            for (UINT_PTR id = 1; id <= 3; ++id) tooltips.add_tool(RECT{0, 0, 20, 20}, true, "关闭", id);
            for (UINT_PTR id = 3; id >= 1; --id) tooltips.del_tool(id);
            tooltips.destroy();
        }
    }
    pump();
    ::DestroyWindow(window);
    pump();
}

// compose_window's steps one by one, on a scratch image of the same size, and
// two ways of putting the theme picture down, to see where the time goes.
void time_steps(std::size_t index, int runs) {
    skin::WindowSkinRecord& record = skin::record_at(index);
    const int w = record.client_w, h = record.client_h;
    win::BitmapDC image = skin::new_memory_dc(w, h);
    win::BitmapDC stretched = skin::new_memory_dc(w, h);
    gfx::Graphics graphics;
    if (!image || !stretched || !graphics.from_dc(image.get())) return;
    const auto sync = [&] { graphics.flush(Gdiplus::FlushIntentionSync); };
    time_it("  step: new DIB-section DC of the window size", runs, [&] { skin::new_memory_dc(w, h); });
    time_it("  step: graphics on that DC", runs, [&] {
        gfx::Graphics other;
        other.from_dc(image.get());
    });
    time_it("  step: paint_background", runs, [&] {
        skin::paint_background(record, graphics, image.get(), w, h);
        sync();
    });
    time_it("  step: paint_frame_border", runs, [&] {
        skin::paint_frame_border(record, graphics, w, h);
        sync();
    });
    time_it("  step: paint_title", runs, [&] {
        skin::paint_title(record, graphics, nullptr);
        sync();
    });
    time_it("  step: caption buttons, all", runs, [&] {
        for (std::size_t button = 1; button <= record.caption_buttons.size(); ++button)
            skin::paint_caption_button(record, int(button), graphics, skin::ButtonState::normal, 0);
        sync();
    });
    time_it("  step: status panes, all", runs, [&] {
        for (std::size_t pane = 1; pane <= record.status_items.size(); ++pane)
            skin::paint_status_pane(record, graphics, int(pane));
        sync();
    });
    time_it("  step: frame copy (new DC + BitBlt)", runs, [&] {
        win::BitmapDC frame = skin::new_memory_dc(w, h);
        ::BitBlt(frame.get(), 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
    });
    const gfx::Bitmap* picture = skin::engine().theme.picture.get();
    if (!picture) return;
    time_it("  theme picture stretched (GDI+ default)", runs, [&] {
        graphics.draw_image_rect_i(*picture, 0, 0, w, h);
        sync();
    });
    graphics.set_interpolation_mode(Gdiplus::InterpolationModeNearestNeighbor);
    time_it("  theme picture stretched (nearest neighbour)", runs, [&] {
        graphics.draw_image_rect_i(*picture, 0, 0, w, h);
        sync();
    });
    ::BitBlt(stretched.get(), 0, 0, w, h, image.get(), 0, 0, SRCCOPY);
    time_it("  theme picture stretched once, then BitBlt", runs,
            [&] { ::BitBlt(image.get(), 0, 0, w, h, stretched.get(), 0, 0, SRCCOPY); });
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 200;
    bool steps = false;  // "steps": where the time goes and which step leaks
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "steps") == 0)
            steps = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // lines show as they come, even into a pipe
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = ::DefWindowProcW;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    if (!::RegisterClassExW(&window_class) || !skin::engine_start(instance)) {
        std::printf("cannot start the skin engine\n");
        return 1;
    }

    // The main window's set-up, as the program's created handler does it.
    skin::set_theme(Text(), resources::blob(IDR_THEME_JPG).copy(), std::nullopt, 0x51AE51, 3);
    skin::set_control_options(true, 0, 0);
    HWND window = make_popup("酷查一键检测硬件 1.5.5", 800, 570);
    skin::SkinWindowOptions options;
    options.caption_height = 110;
    options.resizable = false;
    options.status_height = 25;
    options.status_panes = {status_pane()};
    const std::size_t index = skin::skin_window(window, options);
    HWND label = make_label(window, 240, 208, 508, 280, kLabelText);
    skin::add_label(label);
    skin::LabelOptions label_style;
    label_style.font_size = 14;
    label_style.text_colour = 0x5E473E;
    skin::style_label(label, label_style);
    if (!index) {
        std::printf("cannot skin the window\n");
        return 1;
    }
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    pump();

    std::printf("skin engine, 800x570 main window, %d-bit build\n", int(sizeof(void*) * 8));
    time_it("full composition", runs, [&] { skin::compose_window(index, nullptr, false); });
    time_it("composition to screen", runs, [&] {
        skin::compose_window(index, nullptr, true);
        pump();  // the label repaints from the new background, as it would
    });
    if (steps) time_steps(index, runs);
    // The window's own paint copies its composed image; its children are
    // left as they are.
    time_it("cached repaint (WM_PAINT)", runs, [&] {
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_NOCHILDREN);
    });
    // The same with every child invalidated too: an engine label redraws its
    // text whenever its window is active.
    time_it("cached repaint with children", runs, [&] {
        ::InvalidateRect(window, nullptr, FALSE);
        ::UpdateWindow(window);
    });
    if (steps) {
        time_it("  a plain BitBlt of the window size to its DC", runs, [&] {
            HDC screen = ::GetDC(window);
            ::BitBlt(screen, 0, 0, 800, 570, skin::record_at(index).dc_background.get(), 0, 0, SRCCOPY);
            ::ReleaseDC(window, screen);
        });
        // The same repaint of an unskinned window: what the system's paint
        // cycle costs by itself.
        HWND plain = make_popup("plain", 800, 570);
        ::ShowWindow(plain, SW_SHOWNOACTIVATE);
        ::UpdateWindow(plain);
        time_it("  the same repaint of an unskinned window", runs, [&] {
            ::InvalidateRect(plain, nullptr, FALSE);
            ::UpdateWindow(plain);
        });
        ::DestroyWindow(plain);
        pump();
    }
    time_it("label repaint", runs, [&] {
        skin::style_label(label, {});
        ::UpdateWindow(label);
    });

    const GdiCounter counter = bench::choose_gdi_counter();
    std::printf("GDI objects counted by: %s\n", bench::describe(counter));
    const bench::Figures before = bench::take_figures(counter);
    for (int i = 0; i < 1000; ++i) {
        skin::compose_window(index, nullptr, true);
        pump();
    }
    bench::print_figures("1000 compositions to screen", before, bench::take_figures(counter));

    count_cycles(counter, "100 skin/unskin cycles (300x200, status, label)", [] { skin_cycle(4); });
    if (steps) {
        count_cycles(counter, "  100 windows made and destroyed", [] { skin_cycle(0); });
        count_cycles(counter, "  100 windows skinned (no status bar)", [] { skin_cycle(1); });
        count_cycles(counter, "  100 windows skinned with a status bar", [] { skin_cycle(2); });
        count_cycles(counter, "  100 skinned windows with a label", [] { skin_cycle(3); });
        count_cycles(counter, "  100 windows skinned without caption bar", bare_skin_cycle);
        count_cycles(counter, "  100 tooltips with 3 tools, no skin", tooltip_cycle);
    }

    ::DestroyWindow(window);
    pump();
    return 0;
}
