// Times full repaints of the control gallery and counts GDI objects and heap
// bytes around 1,000 full repaints and around 100 cycles of make, skin,
// paint and destroy of each kind of control.
// Usage: gallery_bench [runs]   (default 100 timed repaints)
//        gallery_bench cycles   only the cycles per kind
// Prints one line per figure and a table per kind; run it through
// tools/measure/gallery-bench.sh.
#include "skin/controls/containers.h"
#include "skin/controls/control_common.h"
#include "skin/engine.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"
#include "tools/gallery/gallery_window.h"
#include "tools/measure/bench_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

const char kHostClass[] = "HwGalleryBenchHost";

std::size_t element_count(const skin::WindowSkinRecord& record) {
    std::size_t count = 0;
    record.for_each_control_list([&](const auto& list) { count += list.size(); });
    return count;
}

template <class List>
unsigned long count(const List& list) {
    return static_cast<unsigned long>(list.size());
}

void print_lists(const skin::WindowSkinRecord& record) {
    std::printf(
        "gallery's lists: buttons %lu, edits %lu, scrolled_lists %lu, combo_boxes %lu, trackbars %lu, "
        "progress_bars %lu, updowns %lu, headers %lu, toolbars %lu, tabs %lu\n",
        count(record.buttons), count(record.edits), count(record.scrolled_lists), count(record.combo_boxes),
        count(record.trackbars), count(record.progress_bars), count(record.updowns), count(record.headers),
        count(record.toolbars), count(record.tabs));
}

// Everything invalidated and painted now, the window recomposed from its
// theme and every control taking a fresh background.
void full_repaint(HWND window) {
    if (const std::size_t index = skin::record_of(window)) skin::record_at(index).needs_full_paint = true;
    skin::mark_controls_dirty(window, false);
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bench::pump();
}

// The same without asking for a new composition: what a repaint costs when
// nothing changed.
void plain_repaint(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bench::pump();
}

void destroy_children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) ::DestroyWindow(child);
}

// One control of the kind on the host: made, skinned by the installers
// (and as a container where it is one) when the host is skinned, painted,
// destroyed. The elements the skinning made.
std::size_t cycle(HWND host, const gallery::ControlKind& kind, const gallery::GalleryObjects& objects) {
    const std::size_t index = skin::record_of(host);
    HWND control = kind.make(host, objects);
    if (index) {
        skin::run_control_installers(index, host);
        if (kind.container && control) skin::skin_container(control);
    }
    const std::size_t elements = index ? element_count(skin::record_at(index)) : 0;
    if (control)
        ::RedrawWindow(control, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bench::pump();
    destroy_children(host);
    bench::pump();
    return elements;
}

struct Cycles {
    bench::Figures before, after;
    std::size_t elements = 0;
    double ms = 0;
};

Cycles count_cycles(bench::GdiCounter counter, HWND host, const gallery::ControlKind& kind,
                    const gallery::GalleryObjects& objects) {
    cycle(host, kind, objects);  // the first of a kind may fill lasting caches
    Cycles result;
    result.before = bench::take_figures(counter);
    const double began = bench::now_ms();
    for (int i = 0; i < 100; ++i) result.elements = cycle(host, kind, objects);
    result.ms = (bench::now_ms() - began) / 100;
    result.after = bench::take_figures(counter);
    return result;
}

HWND make_host(HINSTANCE instance, int x) {
    return ::CreateWindowExA(0, kHostClass, "gallery bench", WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN, x, 50, 520, 400,
                             nullptr, nullptr, instance, nullptr);
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 100;
    bool cycles_only = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "cycles") == 0)
            cycles_only = true;
        else
            runs = std::max(1, std::atoi(argv[i]));
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // lines show as they come, even into a pipe
    HINSTANCE instance = ::GetModuleHandleA(nullptr);
    if (!skin::engine_start(instance)) {
        std::printf("cannot start the skin engine\n");
        return 1;
    }
    const bench::GdiCounter counter = bench::choose_gdi_counter();
    std::printf("GDI objects counted by: %s\n", bench::describe(counter));
    if (!cycles_only) {
        HWND window = gallery::create_gallery(instance);
        if (!window) {
            std::printf("cannot make the gallery\n");
            return 1;
        }
        ::ShowWindow(window, SW_SHOW);
        ::UpdateWindow(window);
        bench::pump();
        RECT size;
        ::GetWindowRect(window, &size);
        std::printf("control gallery, %ldx%ld, %d-bit build\n", size.right - size.left, size.bottom - size.top,
                    int(sizeof(void*) * 8));
        print_lists(skin::record_at(skin::record_of(window)));

        bench::time_it("full repaint (recomposed, all children)", runs, [&] { full_repaint(window); });
        bench::time_it("repaint, nothing changed (all children)", runs, [&] { plain_repaint(window); });

        const bench::Figures before = bench::take_figures(counter);
        for (int i = 0; i < 1000; ++i) full_repaint(window);
        bench::print_figures("1000 full repaints", before, bench::take_figures(counter));
        ::DestroyWindow(window);
        bench::pump();

        // Whole galleries: what a window's teardown leaves behind.
        const auto gallery_life = [&] {
            HWND made = gallery::create_gallery(instance);
            ::ShowWindow(made, SW_SHOWNOACTIVATE);
            ::UpdateWindow(made);
            bench::pump();
            ::DestroyWindow(made);
            bench::pump();
        };
        gallery_life();
        const bench::Figures start = bench::take_figures(counter);
        for (int i = 0; i < 10; ++i) gallery_life();
        bench::print_figures("10 galleries made, shown, destroyed", start, bench::take_figures(counter));
    }

    // Each kind alone on an otherwise empty skinned window, in the gallery's look.
    gallery::set_gallery_look();
    WNDCLASSEXA host_class = {};
    host_class.cbSize = sizeof host_class;
    host_class.lpfnWndProc = ::DefWindowProcA;
    host_class.hInstance = instance;
    host_class.hCursor = ::LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
    host_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    host_class.lpszClassName = kHostClass;
    ::RegisterClassExA(&host_class);
    // The same cycles on a window that is not skinned tell the system's own
    // leftovers from the skin's.
    HWND host = make_host(instance, 50), plain_host = make_host(instance, 600);
    if (!host || !plain_host || !skin::skin_window(host)) {
        std::printf("cannot make the host windows\n");
        return 1;
    }
    for (HWND each : {host, plain_host}) {
        ::ShowWindow(each, SW_SHOWNOACTIVATE);
        ::UpdateWindow(each);
    }
    bench::pump();
    const gallery::GalleryObjects objects = gallery::make_gallery_objects();
    std::printf("\n100 cycles of make, skin, paint, destroy per kind (elements: made by the skinning in one cycle;\n"
                "unskinned: the same cycles without the skin)\n");
    std::printf("%-34s %8s %22s %28s %9s | %-10s %-10s %9s\n", "kind", "elements", "GDI objects", "heap bytes",
                "ms/cycle", "unskinned:", "GDI", "heap");
    for (const gallery::ControlKind& kind : gallery::control_kinds()) {
        const Cycles skinned = count_cycles(counter, host, kind, objects);
        const Cycles plain = count_cycles(counter, plain_host, kind, objects);
        char gdi[40], heap[48];
        std::snprintf(gdi, sizeof gdi, "%ld -> %ld (%+ld)", skinned.before.gdi, skinned.after.gdi,
                      skinned.after.gdi - skinned.before.gdi);
        std::snprintf(heap, sizeof heap, "%lld -> %lld (%+lld)", skinned.before.heap, skinned.after.heap,
                      skinned.after.heap - skinned.before.heap);
        std::printf("%-34s %8lu %22s %28s %9.2f | %-10s %+-10ld %+9lld\n", kind.name,
                    static_cast<unsigned long>(skinned.elements), gdi, heap, skinned.ms, "",
                    plain.after.gdi - plain.before.gdi, plain.after.heap - plain.before.heap);
    }
    const std::size_t left = element_count(skin::record_at(skin::record_of(host)));
    std::printf("elements left on the host after all cycles: %lu\n", static_cast<unsigned long>(left));
    ::DestroyWindow(host);
    ::DestroyWindow(plain_host);
    bench::pump();
    skin::engine_stop();
    return 0;
}
