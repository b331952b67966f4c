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

#include <windows.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <vector>

namespace {

const char kClassName[] = "HwSkinBenchWindow";
const char kLabelText[] =
    "处理器：Intel(R) Core(TM) i5-3470 CPU @ 3.20GHz\r\n主板：华硕 P8H61-M LX3\r\n"
    "显卡：NVIDIA GeForce GT 630\r\n内存：8 GB (1600 MHz)\r\n硬盘：ST1000DM003 (1 TB)";

void pump() {
    MSG message;
    while (::PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageA(&message);
    }
}

double now_ms() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER count;
    ::QueryPerformanceCounter(&count);
    return 1000.0 * double(count.QuadPart) / double(frequency.QuadPart);
}

// Runs `step` `runs` times and prints median, min and max of one run.
void time_it(const char* what, int runs, const std::function<void()>& step) {
    for (int i = 0; i < 5; ++i) step();  // first-use caches out of the figure
    std::vector<double> times;
    times.reserve(runs);
    for (int i = 0; i < runs; ++i) {
        const double start = now_ms();
        step();
        times.push_back(now_ms() - start);
    }
    std::sort(times.begin(), times.end());
    std::printf("%-44s median %7.3f ms  min %7.3f ms  max %7.3f ms  (%d runs)\n", what, times[times.size() / 2],
                times.front(), times.back(), runs);
}

// --- GDI object count -------------------------------------------------------
// GetGuiResources where the system counts; Wine 8 answers 0 there. Wine keeps
// each process's GDI handles in a table of its own that the PEB points to
// (GdiSharedHandleTable), one 24-byte entry per handle: 8 bytes object,
// 4 owner, 2 unique, 1 type, 1 flags, 8 user pointer; a free entry has type 0
// and the low 16 bits of a handle are its entry's index. Counting the entries
// in use is then an exact count, and check_table_count() proves the layout on
// this run before any figure relies on it.
struct HandleEntry {
    unsigned long long object;
    unsigned int owner;
    unsigned short unique;
    unsigned char type;
    unsigned char flags;
    unsigned long long user;
};
static_assert(sizeof(HandleEntry) == 24, "the table's entry layout");
const std::size_t kTableEntries = 0x10000;

const HandleEntry* handle_table() {
    using QueryProcess = LONG(WINAPI*)(HANDLE, PROCESSINFOCLASS, void*, ULONG, ULONG*);
    const auto query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic{};
    if (!query || query(::GetCurrentProcess(), ProcessBasicInformation, &basic, sizeof basic, nullptr) != 0)
        return nullptr;
    const auto* peb = reinterpret_cast<const unsigned char*>(basic.PebBaseAddress);
    // GdiSharedHandleTable's place in the PEB, documented for both widths.
    const std::size_t offset = sizeof(void*) == 8 ? 0xF8 : 0x94;
    return *reinterpret_cast<const HandleEntry* const*>(peb + offset);
}

long table_count() {
    const HandleEntry* table = handle_table();
    if (!table) return -1;
    long count = 0;
    for (std::size_t i = 0; i < kTableEntries; ++i) count += table[i].type != 0;
    return count;
}

bool table_in_use(HGDIOBJ object) {
    const HandleEntry* table = handle_table();
    return table && table[reinterpret_cast<UINT_PTR>(object) & 0xFFFF].type != 0;
}

// A brush and a bitmap made and deleted must move the count by exactly one
// each and mark and free their own entries.
bool check_table_count() {
    if (!handle_table()) return false;
    const long before = table_count();
    HBRUSH brush = ::CreateSolidBrush(RGB(1, 2, 3));
    HBITMAP bitmap = ::CreateBitmap(4, 4, 1, 32, nullptr);
    const bool counted = table_count() == before + 2 && table_in_use(brush) && table_in_use(bitmap);
    ::DeleteObject(brush);
    const bool one_gone = table_count() == before + 1 && !table_in_use(brush);
    ::DeleteObject(bitmap);
    return counted && one_gone && table_count() == before && !table_in_use(bitmap);
}

enum class GdiCounter { none, system, wine_table };

GdiCounter choose_gdi_counter() {
    if (::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS) != 0) return GdiCounter::system;
    // Outside Wine the PEB's table is the kernel's and not per process.
    if (::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") && check_table_count())
        return GdiCounter::wine_table;
    return GdiCounter::none;
}

long gdi_objects(GdiCounter counter) {
    switch (counter) {
    case GdiCounter::system: return long(::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS));
    case GdiCounter::wine_table: return table_count();
    default: return -1;
    }
}

// --- Heap bytes ---------------------------------------------------------------
// Busy bytes over every heap of the process: the process heap (GDI+ and the
// system) and the C runtime's own heap (operator new).
long long heap_bytes() {
    std::vector<HANDLE> heaps(64);
    DWORD count = ::GetProcessHeaps(DWORD(heaps.size()), heaps.data());
    if (count > heaps.size()) {
        heaps.resize(count);
        count = ::GetProcessHeaps(count, heaps.data());
    }
    long long total = 0;
    for (DWORD i = 0; i < count && i < heaps.size(); ++i) {
        if (!::HeapLock(heaps[i])) continue;
        PROCESS_HEAP_ENTRY entry{};
        while (::HeapWalk(heaps[i], &entry))
            if (entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) total += entry.cbData;
        ::HeapUnlock(heaps[i]);
    }
    return total;
}

struct Figures {
    long gdi;
    long long heap;
};

Figures take_figures(GdiCounter counter) {
    pump();
    return {gdi_objects(counter), heap_bytes()};
}

void print_figures(const char* what, const Figures& before, const Figures& after) {
    std::printf("%-44s GDI objects %ld -> %ld (%+ld), heap bytes %lld -> %lld (%+lld)\n", what, before.gdi,
                after.gdi, after.gdi - before.gdi, before.heap, after.heap, after.heap - before.heap);
}

// --- Windows ------------------------------------------------------------------
HWND make_popup(const char* title, int width, int height) {
    return ::CreateWindowExA(0, kClassName, title, WS_POPUP | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN, 50, 50,
                             width, height, nullptr, nullptr, ::GetModuleHandleA(nullptr), nullptr);
}

HWND make_label(HWND parent, int x, int y, int width, int height, const char* text) {
    return ::CreateWindowExA(0, "STATIC", text, WS_CHILD | WS_CLIPSIBLINGS | WS_VISIBLE | SS_LEFT | SS_NOPREFIX, x, y,
                             width, height, parent, nullptr, ::GetModuleHandleA(nullptr), nullptr);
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
    const Figures before = take_figures(counter);
    for (int i = 0; i < 100; ++i) cycle();
    print_figures(what, before, take_figures(counter));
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
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    WNDCLASSEXA window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.lpfnWndProc = ::DefWindowProcA;
    window_class.hInstance = instance;
    window_class.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    window_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    window_class.lpszClassName = kClassName;
    if (!::RegisterClassExA(&window_class) || !skin::engine_start(instance)) {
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

    const GdiCounter counter = choose_gdi_counter();
    std::printf("GDI objects counted by: %s\n",
                counter == GdiCounter::system       ? "GetGuiResources(GR_GDIOBJECTS)"
                : counter == GdiCounter::wine_table ? "the in-use entries of Wine's per-process GDI handle table "
                                                      "(GetGuiResources answers 0; layout checked on this run)"
                                                    : "nothing (no honest count here; shown as -1)");
    Figures before = take_figures(counter);
    for (int i = 0; i < 1000; ++i) {
        skin::compose_window(index, nullptr, true);
        pump();
    }
    print_figures("1000 compositions to screen", before, take_figures(counter));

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
