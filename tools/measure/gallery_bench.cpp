// The control gallery skinned beside the same gallery without the skin, in
// one process: medians of both and the ratio skinned/plain for full repaints,
// repaints with nothing changed, the make/skin/paint/destroy cycle of each
// kind of control and the user's single interactions (hover, keystroke,
// scroll, click); CPU time of the process and of the Wine server for full
// repaints; GDI-object and heap figures around 1,000 full repaints, whole
// galleries and the cycles per kind.
// Usage: gallery_bench [runs]     (default 40 samples per figure and side)
//        gallery_bench cycles     only the cycles per kind, whole and step by
//                 step (make, skin, paint, destroy)
//        gallery_bench counts [--plain]   one full repaint, one unchanged
//                 repaint and one cycle of each kind, each between two
//                 marker requests that a Wine
//                 server trace shows (so its round trips can be counted
//                 there), with what the engine drew for it
//        gallery_bench repaints N [--plain]   N full repaints of one gallery,
//                 nothing measured (for a profiler or an outside clock)
//        gallery_bench controls [runs]   each control of the window repainted
//                 alone and drawn anew, skinned beside plain
//        gallery_bench pieces / profile   the steps of single paints timed;
//                 a full repaint's, the interactions' and a push button's
//                 cycle's time by window class and message
// HW_BENCH_SAMPLES set: every sample is printed under its median.
// Run it through tools/measure/gallery-bench.sh.
#include "base/display_scale.h"
#include "gfx/image.h"
#include "gfx/brushes.h"
#include "gfx/graphics.h"
#include "gfx/path.h"
#include "skin/background.h"
#include "skin/controls/buttons.h"
#include "skin/controls/containers.h"
#include "skin/controls/control_common.h"
#include "skin/controls/edits.h"
#include "skin/controls/toolbars.h"
#include "skin/engine.h"
#include "skin/paint.h"
#include "skin/skin_window.h"
#include "skin/skinned_window.h"
#include "tools/gallery/gallery_window.h"
#include "tools/measure/bench_support.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

const wchar_t kHostClass[] = L"HwGalleryBenchHost";
enum Side { skinned = 0, plain = 1 };
const char* const kSideNames[] = {"skinned", "plain"};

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
        "skinned gallery's lists: buttons %lu, edits %lu, scrolled_lists %lu, combo_boxes %lu, trackbars %lu, "
        "progress_bars %lu, updowns %lu, headers %lu, toolbars %lu, tabs %lu\n",
        count(record.buttons), count(record.edits), count(record.scrolled_lists), count(record.combo_boxes),
        count(record.trackbars), count(record.progress_bars), count(record.updowns), count(record.headers),
        count(record.toolbars), count(record.tabs));
}

// Everything invalidated and painted now; a skinned window is recomposed
// from its theme and every control takes a fresh background.
void full_repaint(HWND window) {
    if (const std::size_t index = skin::record_of(window)) {
        skin::record_at(index).needs_full_paint = true;
        skin::mark_controls_dirty(window, false);
    }
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bench::pump();
}

// The same without asking for a new composition: what a repaint costs when
// nothing changed.
void unchanged_repaint(HWND window) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bench::pump();
}

// --- Figures: samples of both sides --------------------------------------

struct Figure {
    std::string name;
    std::vector<double> samples[2];
};

class Table {
public:
    Figure& operator[](const std::string& name) {
        for (Figure& figure : figures_)
            if (figure.name == name) return figure;
        figures_.push_back(Figure{name, {}});
        return figures_.back();
    }
    void add(const std::string& name, Side side, double value) { (*this)[name].samples[side].push_back(value); }
    void print(const char* heading, const char* unit = "ms") const {
        std::printf("\n%-52s %10s %10s %7s\n", heading, "skinned", "plain", "ratio");
        for (const Figure& figure : figures_) {
            const double a = bench::median(figure.samples[skinned]), b = bench::median(figure.samples[plain]);
            char ratio[16] = "-";
            if (b > 0) std::snprintf(ratio, sizeof ratio, "%.2fx", a / b);
            std::printf("%-52s %7.2f %-2s %7.2f %-2s %7s\n", figure.name.c_str(), a, unit, b, unit, ratio);
            if (std::getenv("HW_BENCH_SAMPLES"))
                for (int side = 0; side < 2; ++side) {
                    std::printf("    %s:", side == 0 ? "skinned" : "plain");
                    for (double sample : figure.samples[side]) std::printf(" %.1f", sample);
                    std::printf("\n");
                }
        }
    }

private:
    std::vector<Figure> figures_;
};

// --- The two galleries, shown in turn at the same place --------------------

struct Galleries {
    HWND window[2] = {nullptr, nullptr};
};

// Both galleries, skinned and plain; a window left null could not be made.
Galleries make_galleries(HINSTANCE instance) {
    Galleries galleries;
    gallery::GalleryOptions plain_options;
    plain_options.plain = true;
    galleries.window[skinned] = gallery::create_gallery(instance);
    galleries.window[plain] = gallery::create_gallery(instance, plain_options);
    return galleries;
}

void bring_forward(const Galleries& galleries, Side side) {
    ::ShowWindow(galleries.window[1 - side], SW_HIDE);
    ::ShowWindow(galleries.window[side], SW_SHOW);
    ::SetForegroundWindow(galleries.window[side]);
    ::UpdateWindow(galleries.window[side]);
    bench::pump_for(300);
}

// A point of the gallery's own background, clear of every control.
POINT clear_point(HWND gallery) {
    POINT point = {298, 300};
    ::ClientToScreen(gallery, &point);
    return point;
}

POINT middle_of(HWND control) {
    RECT area;
    ::GetClientRect(control, &area);
    POINT point = {area.right / 2, area.bottom / 2};
    ::ClientToScreen(control, &point);
    return point;
}

// The pointer to a point of the screen as the mouse moves it: an input
// event, which the window under it sees as WM_MOUSEMOVE.
void move_pointer(POINT to) {
    const int width = ::GetSystemMetrics(SM_CXSCREEN), height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = LONG((to.x * 65535LL + width / 2) / std::max(1, width - 1));
    input.mi.dy = LONG((to.y * 65535LL + height / 2) / std::max(1, height - 1));
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
}

void post_key(HWND control, WPARAM key, WPARAM character) {
    const UINT scan = ::MapVirtualKeyA(UINT(key), 0);
    ::PostMessageW(control, WM_KEYDOWN, key, LPARAM(1 | (scan << 16)));
    ::PostMessageW(control, WM_CHAR, character, LPARAM(1 | (scan << 16)));
    ::PostMessageW(control, WM_KEYUP, key, LPARAM(1 | (scan << 16) | (1u << 30) | (1u << 31)));
}

void post_scroll(HWND control, WPARAM direction) {
    ::PostMessageW(control, WM_VSCROLL, direction, 0);
    ::PostMessageW(control, WM_VSCROLL, SB_ENDSCROLL, 0);
}

void post_click(HWND control) {
    RECT area;
    ::GetClientRect(control, &area);
    const LPARAM middle = MAKELPARAM(area.right / 2, area.bottom / 2);
    ::PostMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, middle);
    ::PostMessageW(control, WM_LBUTTONUP, 0, middle);
}

// One interaction's figures: the UI thread's handling time, its longest
// single message, and (per batch) its CPU time.
struct Interaction {
    const char* name;
    double settle_ms;  // long enough for fades and animations to end
    std::function<void(HWND gallery)> act;
    std::function<void(HWND gallery)> undo;     // unmeasured: back to where it began
    std::function<void(HWND gallery)> prepare;  // unmeasured: where it begins
};

// What the engine drew for one interaction of the skinned gallery.
struct InteractionTables {
    Table handling, longest, cpu, paints, compositions;
};

void measure_interactions(InteractionTables& tables, const Galleries& galleries, Side side, int samples) {
    HWND gallery = galleries.window[side];
    HWND button = gallery::find_control(gallery, gallery::kIdPushButton);
    HWND edit = gallery::find_control(gallery, gallery::kIdEdit);
    HWND list = gallery::find_control(gallery, gallery::kIdListBox);
    HWND multi = gallery::find_control(gallery, gallery::kIdMultiLineEdit);
    HWND check = gallery::find_control(gallery, gallery::kIdCheckBox);
    const std::vector<Interaction> interactions = {
        {"hover in over a push button (fade settled)", 260, [&](HWND) { move_pointer(middle_of(button)); },
         [&](HWND g) { move_pointer(clear_point(g)); }, nullptr},
        {"hover out of the push button (fade settled)", 260, [&](HWND g) { move_pointer(clear_point(g)); }, nullptr,
         [&](HWND) { move_pointer(middle_of(button)); }},
        {"one character typed into the edit", 60, [&](HWND) { post_key(edit, 'A', 'a'); },
         [&](HWND) { post_key(edit, VK_BACK, 8); }, nullptr},
        {"one line scrolled in the list box", 60, [&](HWND) { post_scroll(list, SB_LINEDOWN); },
         [&](HWND) { post_scroll(list, SB_LINEUP); }, nullptr},
        {"one line scrolled in the multi-line edit", 60, [&](HWND) { post_scroll(multi, SB_LINEDOWN); },
         [&](HWND) { post_scroll(multi, SB_LINEUP); }, nullptr},
        {"check box click (animation ended)", 220, [&](HWND) { post_click(check); },
         [&](HWND) { post_click(check); }, nullptr},
    };
    move_pointer(clear_point(gallery));
    ::SetFocus(edit);
    ::SendMessageW(edit, EM_SETSEL, WPARAM(-1), LPARAM(-1));
    bench::pump_for(100);
    for (const Interaction& interaction : interactions) {
        const double cpu_before = bench::thread_cpu_ms();
        for (int i = 0; i < samples; ++i) {
            if (interaction.prepare) {
                interaction.prepare(gallery);
                bench::pump_for(interaction.settle_ms);
            }
            const skin::DrawCounts drawn = skin::engine().counts;
            interaction.act(gallery);
            const bench::Handling handling = bench::pump_for(interaction.settle_ms);
            tables.handling.add(interaction.name, side, handling.busy_ms);
            tables.longest.add(interaction.name, side, handling.longest_ms);
            if (side == skinned) {
                const skin::DrawCounts& now = skin::engine().counts;
                tables.paints.add(interaction.name, side, double(now.control_paints - drawn.control_paints));
                tables.compositions.add(interaction.name, side,
                                        double(now.background_compositions - drawn.background_compositions));
            }
            if (interaction.undo) {
                interaction.undo(gallery);
                bench::pump_for(interaction.settle_ms);
            }
        }
        // The unmeasured steps cost about as much as the measured ones (a line
        // up, a click back, a backspace, the pointer back over the button or
        // away): the CPU time is that of one step of either.
        const int steps = interaction.undo || interaction.prepare ? 2 * samples : samples;
        tables.cpu.add(interaction.name, side, (bench::thread_cpu_ms() - cpu_before) / steps);
    }
    move_pointer(clear_point(gallery));
    bench::pump_for(260);
}

// --- Cycles of one kind of control -----------------------------------------

void destroy_children(HWND parent) {
    std::vector<HWND> children;
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        children.push_back(child);
    for (HWND child : children) ::DestroyWindow(child);
}

// Where one cycle's time went, step by step.
struct CycleSteps {
    double make = 0, skin = 0, paint = 0, destroy = 0;
};

// One control of the kind on the host: made, skinned by the installers
// (and as a container where it is one) when the host is skinned (`index`
// is its record, read once outside the timing: reading it is a property
// read the skin itself does not make here), painted, destroyed. The
// elements the skinning made.
std::size_t cycle(HWND host, std::size_t index, const gallery::ControlKind& kind,
                  const gallery::GalleryObjects& objects, CycleSteps* steps = nullptr) {
    const double start = bench::now_ms();
    HWND control = kind.make(host, objects);
    const double made = bench::now_ms();
    if (index) {
        skin::run_control_installers(index, host);
        if (kind.container && control) skin::skin_container(control);
    }
    const std::size_t elements = index ? element_count(skin::record_at(index)) : 0;
    const double skinned_at = bench::now_ms();
    if (control)
        ::RedrawWindow(control, nullptr, nullptr,
                       RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    bench::pump();
    const double painted = bench::now_ms();
    destroy_children(host);
    bench::pump();
    if (steps) *steps = CycleSteps{made - start, skinned_at - made, painted - skinned_at, bench::now_ms() - painted};
    return elements;
}

HWND make_host(HINSTANCE instance, int x) {
    return ::CreateWindowExW(0, kHostClass, L"gallery bench", WS_POPUP | WS_SYSMENU | WS_CLIPCHILDREN, x, 50, 520, 400,
                             nullptr, nullptr, instance, nullptr);
}

// The two hosts the cycles run on, side by side: the first skinned (in the
// gallery's look), the second plain; shown.
bool make_hosts(HINSTANCE instance, HWND (&hosts)[2]) {
    gallery::set_gallery_look();
    WNDCLASSEXW host_class = {};
    host_class.cbSize = sizeof host_class;
    host_class.lpfnWndProc = ::DefWindowProcW;
    host_class.hInstance = instance;
    host_class.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    host_class.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    host_class.lpszClassName = kHostClass;
    ::RegisterClassExW(&host_class);
    hosts[skinned] = make_host(instance, 50);
    hosts[plain] = make_host(instance, 600);
    if (!hosts[skinned] || !hosts[plain] || !skin::skin_window(hosts[skinned])) {
        std::printf("cannot make the host windows\n");
        return false;
    }
    for (HWND each : hosts) {
        ::ShowWindow(each, SW_SHOWNOACTIVATE);
        ::UpdateWindow(each);
    }
    bench::pump();
    return true;
}

// 100 cycles of each kind on each host, in blocks of ten taking turns; leak
// figures around the skinned blocks, with the plain host's own leftovers
// beside them.
int run_cycles(HINSTANCE instance, bench::GdiCounter counter) {
    HWND hosts[2] = {nullptr, nullptr};
    if (!make_hosts(instance, hosts)) return 1;
    const gallery::GalleryObjects objects = gallery::make_gallery_objects();
    std::printf("\n100 cycles of make, skin, paint, destroy per kind on each side (elements: made by the skinning in\n"
                "one cycle; leaks: over the skinned cycles, and over the plain ones beside them)\n");
    std::printf("%-34s %8s %10s %10s %7s | %9s %12s | %6s %9s\n", "kind", "elements", "skinned", "plain", "ratio",
                "GDI", "heap", "plain:", "heap");
    const std::size_t records[2] = {skin::record_of(hosts[skinned]), 0};
    std::vector<std::string> step_lines;
    for (const gallery::ControlKind& kind : gallery::control_kinds()) {
        // The first of a kind may fill lasting caches.
        for (int side : {skinned, plain}) cycle(hosts[side], records[side], kind, objects);
        long gdi[2] = {0, 0};
        long long heap[2] = {0, 0};
        std::size_t elements = 0;
        std::vector<double> times[2], makes[2], skins[2], paints[2], destroys[2];
        for (int side : {skinned, plain})  // no growth inside the counted blocks
            for (auto* each : {&times[side], &makes[side], &skins[side], &paints[side], &destroys[side]})
                each->reserve(100);
        for (int block = 0; block < 10; ++block) {
            for (int side : {skinned, plain}) {
                const bench::Figures before = bench::take_figures(counter);
                for (int i = 0; i < 10; ++i) {
                    CycleSteps steps;
                    const double start = bench::now_ms();
                    const std::size_t made = cycle(hosts[side], records[side], kind, objects, &steps);
                    times[side].push_back(bench::now_ms() - start);
                    makes[side].push_back(steps.make);
                    skins[side].push_back(steps.skin);
                    paints[side].push_back(steps.paint);
                    destroys[side].push_back(steps.destroy);
                    if (side == skinned) elements = made;
                }
                const bench::Figures after = bench::take_figures(counter);
                gdi[side] += after.gdi - before.gdi;
                heap[side] += after.heap - before.heap;
            }
        }
        const double a = bench::median(times[skinned]), b = bench::median(times[plain]);
        std::printf("%-34s %8lu %7.2f ms %7.2f ms %6.2fx | %+9ld %+12lld | %+6ld %+9lld\n", kind.name,
                    static_cast<unsigned long>(elements), a, b, b > 0 ? a / b : 0.0, gdi[skinned], heap[skinned],
                    gdi[plain], heap[plain]);
        char line[200];
        std::snprintf(line, sizeof line, "%-34s %6.2f %6.2f | %6.2f %6.2f | %6.2f %6.2f | %6.2f %6.2f", kind.name,
                      bench::median(makes[skinned]), bench::median(makes[plain]), bench::median(skins[skinned]),
                      bench::median(skins[plain]), bench::median(paints[skinned]), bench::median(paints[plain]),
                      bench::median(destroys[skinned]), bench::median(destroys[plain]));
        step_lines.push_back(line);
    }
    std::printf("\nthe cycles step by step, medians in ms, skinned then plain (skin: the installers; paint: the\n"
                "repaint and the messages it leaves; destroy: the same after destroying)\n");
    std::printf("%-34s %13s | %13s | %13s | %13s\n", "kind", "make", "skin", "paint", "destroy");
    for (const std::string& line : step_lines) std::printf("%s\n", line.c_str());
    const std::size_t left = element_count(skin::record_at(skin::record_of(hosts[skinned])));
    std::printf("elements left on the host after all cycles: %lu\n", static_cast<unsigned long>(left));
    for (HWND host : hosts) ::DestroyWindow(host);
    bench::pump();
    return 0;
}

// --- Counts of one repaint --------------------------------------------------

void print_counts(const char* what, const skin::DrawCounts& before, unsigned long decodes_before) {
    const skin::DrawCounts& after = skin::engine().counts;
    std::printf("%-40s window compositions %lu, background compositions %lu, control paints %lu, restores from "
                "the composite %lu, pictures reused %lu, picture decodes %lu\n",
                what, after.window_compositions - before.window_compositions,
                after.background_compositions - before.background_compositions,
                after.control_paints - before.control_paints, after.composite_restores - before.composite_restores,
                after.pictures_reused - before.pictures_reused, gfx::picture_decodes() - decodes_before);
}

// A request the server trace shows with its text: an event of that name
// made and closed.
void server_marker(const std::string& text) {
    if (HANDLE event = ::CreateEventA(nullptr, FALSE, FALSE, text.c_str())) ::CloseHandle(event);
}

// Between markers a server trace can find: "hw-bench: begin <what>" and
// "hw-bench: end <what>".
void counted(const char* what, const std::function<void()>& step) {
    const skin::DrawCounts before = skin::engine().counts;
    const unsigned long decodes = gfx::picture_decodes();
    server_marker(std::string("hw-bench: begin ") + what);
    step();
    server_marker(std::string("hw-bench: end ") + what);
    print_counts(what, before, decodes);
}

int run_repaints(HINSTANCE instance, bool plain_gallery, int repaints) {
    gallery::GalleryOptions options;
    options.plain = plain_gallery;
    HWND window = gallery::create_gallery(instance, options);
    if (!window) return 1;
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    bench::pump_for(300);
    for (int i = 0; i < repaints; ++i) full_repaint(window);
    ::DestroyWindow(window);
    bench::pump();
    return 0;
}

// --- Where a repaint's time goes, message by message ----------------------

// Time spent in the handling of sent messages, by window class and message,
// less the messages sent from inside them: hooks around every procedure call.
struct MessageTimes {
    struct Open {
        std::string key;
        double start, inner;
    };
    std::vector<Open> open;
    std::vector<std::pair<std::string, double>> totals;  // exclusive ms by key
    std::vector<std::pair<std::string, int>> calls;
    void add(const std::string& key, double ms) {
        for (auto& entry : totals)
            if (entry.first == key) {
                entry.second += ms;
                for (auto& count : calls)
                    if (count.first == key) ++count.second;
                return;
            }
        totals.push_back({key, ms});
        calls.push_back({key, 1});
    }
};
MessageTimes* g_times = nullptr;

std::string message_key(HWND window, UINT message) {
    char name[64] = {};
    ::GetClassNameA(window, name, sizeof name);
    char key[96];
    std::snprintf(key, sizeof key, "%s %04x", name, message);
    return key;
}

LRESULT CALLBACK before_call(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION && g_times) {
        const auto* call = reinterpret_cast<const CWPSTRUCT*>(lparam);
        g_times->open.push_back({message_key(call->hwnd, call->message), bench::now_ms(), 0});
    }
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// The innermost message handled: its own time, less what it sent, is added.
void close_innermost() {
    if (!g_times || g_times->open.empty()) return;
    const MessageTimes::Open done = g_times->open.back();
    g_times->open.pop_back();
    const double took = bench::now_ms() - done.start;
    g_times->add(done.key, took - done.inner);
    if (!g_times->open.empty()) g_times->open.back().inner += took;
}

LRESULT CALLBACK after_call(int code, WPARAM wparam, LPARAM lparam) {
    if (code == HC_ACTION) close_innermost();
    return ::CallNextHookEx(nullptr, code, wparam, lparam);
}

// Handles the thread's messages for `ms`, timing each dispatched one too.
void profiled_pump(double ms) {
    const double end = bench::now_ms() + ms;
    MSG message;
    while (bench::now_ms() < end) {
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            continue;
        }
        if (g_times) g_times->open.push_back({message_key(message.hwnd, message.message) + " posted", bench::now_ms(), 0});
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        close_innermost();
    }
}

void profile_side(const char* name, const std::function<void()>& step) {
    MessageTimes times;
    HHOOK before = ::SetWindowsHookExW(WH_CALLWNDPROC, before_call, nullptr, ::GetCurrentThreadId());
    HHOOK after = ::SetWindowsHookExW(WH_CALLWNDPROCRET, after_call, nullptr, ::GetCurrentThreadId());
    const int runs = 10;
    g_times = &times;
    const double start = bench::now_ms();
    for (int i = 0; i < runs; ++i) step();
    const double total = (bench::now_ms() - start) / runs;
    g_times = nullptr;
    ::UnhookWindowsHookEx(before);
    ::UnhookWindowsHookEx(after);
    std::sort(times.totals.begin(), times.totals.end(), [](const auto& a, const auto& b) { return a.second > b.second; });
    double in_messages = 0;
    for (const auto& entry : times.totals) in_messages += entry.second;
    std::printf("%s: %.2f ms (hooks included), %.2f ms of it in sent messages:\n", name, total, in_messages / runs);
    for (std::size_t i = 0; i < times.totals.size() && i < 25; ++i) {
        int calls = 0;
        for (const auto& count : times.calls)
            if (count.first == times.totals[i].first) calls = count.second;
        std::printf("  %-36s %7.3f ms %5.1f calls\n", times.totals[i].first.c_str(), times.totals[i].second / runs,
                    double(calls) / runs);
    }
}

// Each control of the window repainted alone, children included, as a full
// repaint would have it (its look to be drawn anew), on both sides: where a
// full repaint's time goes, control by control. Each sample starts from a
// settled window.
int run_controls(HINSTANCE instance, int runs) {
    const Galleries galleries = make_galleries(instance);
    if (!galleries.window[skinned] || !galleries.window[plain]) return 1;
    std::vector<int> ids;
    for (HWND child = ::GetWindow(galleries.window[plain], GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT))
        if (::GetWindowLongPtrW(child, GWL_STYLE) & WS_VISIBLE) ids.push_back(::GetDlgCtrlID(child));
    Table times;
    auto label = [](HWND control) {
        char name[64] = {};
        ::GetClassNameA(control, name, sizeof name);
        return std::string(name) + " " + std::to_string(::GetDlgCtrlID(control));
    };
    for (int round = 0; round < runs; ++round) {
        for (Side side : {round % 2 ? plain : skinned, round % 2 ? skinned : plain}) {
            HWND window = galleries.window[side];
            bring_forward(galleries, side);
            for (int id : ids) {
                HWND control = ::GetDlgItem(window, id);
                if (!control) continue;
                if (skin::record_of(window)) skin::mark_controls_dirty(window, false);
                bench::pump_for(20);
                const double start = bench::now_ms();
                ::RedrawWindow(control, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                bench::pump();
                times.add(label(control), side, bench::now_ms() - start);
            }
            bench::pump_for(20);
            const double start = bench::now_ms();
            if (const std::size_t index = skin::record_of(window)) skin::record_at(index).needs_full_paint = true;
            ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
            bench::pump();
            // Without RDW_ALLCHILDREN: the children repaint as the system has
            // them (all of them here, the gallery clipping none).
            times.add("the window, drawn anew", side, bench::now_ms() - start);
        }
    }
    times.print("repainted alone (wall clock, median)");
    return 0;
}

// Both galleries as the side-by-side figures have them, one after the other.
int run_profile(HINSTANCE instance) {
    const Galleries galleries = make_galleries(instance);
    if (!galleries.window[skinned] || !galleries.window[plain]) return 1;
    for (Side side : {skinned, plain}) {
        HWND window = galleries.window[side];
        bring_forward(galleries, side);
        profile_side((std::string(kSideNames[side]) + " gallery, full repaint").c_str(),
                     [&] { full_repaint(window); });
        HWND edit = gallery::find_control(window, gallery::kIdEdit);
        ::SetFocus(edit);
        profile_side((std::string(kSideNames[side]) + " gallery, one character typed and rubbed out").c_str(), [&] {
            post_key(edit, 'A', 'a');
            profiled_pump(30);
            post_key(edit, VK_BACK, 8);
            profiled_pump(30);
        });
        HWND button = gallery::find_control(window, gallery::kIdPushButton);
        profile_side((std::string(kSideNames[side]) + " gallery, hover over a push button, in and out").c_str(),
                     [&] {
                         move_pointer(middle_of(button));
                         profiled_pump(260);
                         move_pointer(clear_point(window));
                         profiled_pump(260);
                     });
        HWND list = gallery::find_control(window, gallery::kIdListBox);
        profile_side((std::string(kSideNames[side]) + " gallery, list box a line down and up").c_str(), [&] {
            post_scroll(list, SB_LINEDOWN);
            profiled_pump(30);
            post_scroll(list, SB_LINEUP);
            profiled_pump(30);
        });
    }
    for (HWND each : galleries.window) ::DestroyWindow(each);
    bench::pump();

    // A push button's make/skin/paint/destroy cycle on each host.
    HWND hosts[2] = {nullptr, nullptr};
    if (!make_hosts(instance, hosts)) return 1;
    const gallery::GalleryObjects objects = gallery::make_gallery_objects();
    const gallery::ControlKind& push_button = gallery::control_kinds().front();
    for (Side side : {skinned, plain}) {
        const std::size_t record = skin::record_of(hosts[side]);
        cycle(hosts[side], record, push_button, objects);
        profile_side((std::string(kSideNames[side]) + " host, " + push_button.name + " cycle").c_str(),
                     [&] { cycle(hosts[side], record, push_button, objects); });
    }
    for (HWND each : hosts) ::DestroyWindow(each);
    bench::pump();
    return 0;
}

// The steps of one push-button paint, each timed alone on the skinned
// gallery's button: where a control paint's time goes.
int run_pieces(HINSTANCE instance) {
    HWND window = gallery::create_gallery(instance);
    if (!window) return 1;
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    bench::pump_for(300);
    HWND button = gallery::find_control(window, gallery::kIdPushButton);
    RECT rect;
    ::GetClientRect(button, &rect);
    win::BitmapDC image = skin::new_memory_dc(rect.right, rect.bottom);
    const int runs = 300;
    bench::time_it("whole paint (paint_push_button)", runs, [&] {
        win::WindowDC dc(button);
        skin::paint_push_button(button, dc.get(), 0, rect);
    });
    bench::time_it("new memory DC", runs, [&] { skin::new_memory_dc(rect.right, rect.bottom); });
    bench::time_it("compose_background", runs, [&] { skin::compose_background(button, rect); });
    bench::time_it("graphics on a DC", runs, [&] {
        gfx::Graphics graphics;
        graphics.from_dc(image.get());
    });
    bench::time_it("graphics, one translucent fill", runs, [&] {
        gfx::Graphics graphics;
        gfx::SolidBrush brush;
        if (graphics.from_dc(image.get()) && brush.create(skin::to_argb(0xFFFFFF, 160)))
            graphics.fill_rectangle_i(brush, 0, 0, rect.right, rect.bottom);
    });
    bench::time_it("graphics on the DIB's bits, one translucent fill", runs, [&] {
        DIBSECTION section = {};
        ::GetObjectA(image.bitmap(), sizeof section, &section);
        const int stride = section.dsBm.bmWidthBytes;
        BYTE* last_row = static_cast<BYTE*>(section.dsBm.bmBits) + std::ptrdiff_t(stride) * (rect.bottom - 1);
        gfx::Bitmap pixels;
        gfx::Graphics graphics;
        gfx::SolidBrush brush;
        if (pixels.create(rect.right, rect.bottom, -stride, PixelFormat32bppRGB, last_row) &&
            graphics.from_image(pixels) && brush.create(skin::to_argb(0xFFFFFF, 160)))
            graphics.fill_rectangle_i(brush, 0, 0, rect.right, rect.bottom);
    });
    bench::time_it("graphics on a DC, caption text", runs, [&] {
        gfx::Graphics graphics;
        gfx::SolidBrush brush;
        const gfx::Font* font = skin::cached_font("宋体", 9, 0);
        if (font && graphics.from_dc(image.get()) && brush.create(skin::to_argb(0, 255)))
            graphics.draw_string("普通按钮", *font, brush, gfx::RectF{0, 2, float(rect.right), float(rect.bottom)},
                                 nullptr);
    });
    bench::time_it("graphics, rounded path filled and drawn", runs, [&] {
        gfx::Graphics graphics;
        gfx::GraphicsPath path;
        gfx::SolidBrush brush;
        if (graphics.from_dc(image.get()) && path.create() && path.add_rectangle(1, 1, 40, 20) &&
            brush.create(skin::to_argb(0xFFFFFF, 160)))
            graphics.fill_path(brush, path);
    });
    bench::time_it("mirror_to_composite", runs, [&] { skin::mirror_to_composite(button, image.get(), false, false); });
    if (HWND edit = gallery::find_control(window, gallery::kIdEdit)) {
        bench::time_it("an edit's frame (paint_edit_frame)", runs, [&] { skin::paint_edit_frame(edit); });
        bench::time_it("an edit's erase (erase_edit_background)", runs, [&] {
            win::WindowDC dc(edit);
            skin::erase_edit_background(edit, dc.get(), true);
        });
    }
    // What skinning a button takes besides its subclassing.
    bench::time_it("a button's font read (read_font_info)", runs, [&] { skin::read_font_info(button); });
    bench::time_it("the window's composition, not shown", runs,
                   [&] { skin::compose_window(skin::record_of(window), nullptr, false); });
    if (HWND toolbar = gallery::find_control(window, gallery::kIdToolbar))
        bench::time_it("the toolbar drawn (paint_toolbar)", runs, [&] { skin::paint_toolbar(toolbar); });
    if (HWND text = gallery::find_control(window, gallery::kIdStaticText)) {
        bench::time_it("a static's colour answer", runs, [&] {
            win::WindowDC dc(text);
            ::SendMessageW(::GetParent(text), WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc.get()),
                           reinterpret_cast<LPARAM>(text));
        });
        bench::time_it("  its background bitmap (background_bitmap)", runs, [&] { skin::background_bitmap(text); });
        RECT area;
        ::GetClientRect(text, &area);
        bench::time_it("  the skin under it (compose_background)", runs, [&] { skin::compose_background(text, area); });
    }
    // What the messages around a paint cost beside it: one trip to the
    // Wine server each.
    bench::time_it("one window property read", runs, [&] { ::GetPropA(button, "HwSubclassLinks"); });
    bench::time_it("one next-window query", runs, [&] { ::GetWindow(button, GW_HWNDNEXT); });
    bench::time_it("one empty message sent to the button", runs, [&] { ::SendMessageW(button, WM_NULL, 0, 0); });
    bench::time_it("the button repainted whole (RedrawWindow)", runs, [&] {
        ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    });
    bench::time_it("copy to the window DC", runs, [&] {
        win::WindowDC dc(button);
        ::BitBlt(dc.get(), 0, 0, rect.right, rect.bottom, image.get(), 0, 0, SRCCOPY);
    });
    ::DestroyWindow(window);
    bench::pump();
    return 0;
}

int run_counts(HINSTANCE instance, bool plain_gallery) {
    gallery::GalleryOptions options;
    options.plain = plain_gallery;
    HWND window = gallery::create_gallery(instance, options);
    if (!window) {
        std::printf("cannot make the gallery\n");
        return 1;
    }
    ::ShowWindow(window, SW_SHOW);
    ::UpdateWindow(window);
    bench::pump_for(300);
    for (int i = 0; i < 3; ++i) full_repaint(window);  // first-use caches out of the counts
    std::printf("%s gallery, one repaint each:\n", plain_gallery ? "plain" : "skinned");
    counted("full repaint", [&] { full_repaint(window); });
    counted("unchanged repaint", [&] { unchanged_repaint(window); });
    if (HWND button = gallery::find_control(window, gallery::kIdPushButton))
        counted("push button repainted alone", [&] {
            ::RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
        });
    if (HWND edit = gallery::find_control(window, gallery::kIdEdit)) {
        ::SetFocus(edit);
        bench::pump_for(50);
        counted("one character typed and rubbed out", [&] {
            post_key(edit, 'A', 'a');
            bench::pump_for(30);
            post_key(edit, VK_BACK, 8);
            bench::pump_for(30);
        });
    }
    // The controls whose repaint costs most beside the plain one's, drawn anew.
    const struct {
        int id;
        const char* what;
    } alone[] = {{gallery::kIdEdit, "edit drawn anew alone"},
                 {gallery::kIdListBox, "list box drawn anew alone"},
                 {gallery::kIdToolbar, "toolbar drawn anew alone"},
                 {gallery::kIdReportList, "report list drawn anew alone"}};
    for (const auto& control : alone)
        if (HWND found = gallery::find_control(window, control.id))
            counted(control.what, [&] {
                if (skin::record_of(window)) skin::mark_controls_dirty(window, false);
                ::RedrawWindow(found, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                bench::pump();
            });
    ::DestroyWindow(window);
    bench::pump();

    HWND hosts[2] = {nullptr, nullptr};
    if (!make_hosts(instance, hosts)) return 1;
    HWND host = hosts[plain_gallery ? plain : skinned];
    const gallery::GalleryObjects objects = gallery::make_gallery_objects();
    std::printf("one make/skin/paint/destroy cycle of each kind:\n");
    const std::size_t record = skin::record_of(host);
    for (const gallery::ControlKind& kind : gallery::control_kinds()) {
        cycle(host, record, kind, objects);
        counted(kind.name, [&] { cycle(host, record, kind, objects); });
    }
    for (HWND each : hosts) ::DestroyWindow(each);
    bench::pump();
    return 0;
}

// --- Side by side ---------------------------------------------------------

int run_side_by_side(HINSTANCE instance, bench::GdiCounter counter, int runs) {
    const Galleries galleries = make_galleries(instance);
    if (!galleries.window[skinned] || !galleries.window[plain]) {
        std::printf("cannot make the galleries\n");
        return 1;
    }
    RECT size;
    ::GetWindowRect(galleries.window[skinned], &size);
    std::printf("control gallery, %ldx%ld, %d-bit build, %d repaints of each kind per side in 10 rounds taking turns, "
                "%d of each interaction in 4\n",
                size.right - size.left, size.bottom - size.top, int(sizeof(void*) * 8), runs, runs / 2);
    print_lists(skin::record_at(skin::record_of(galleries.window[skinned])));

    Table repaints, cpu, back_to_back;
    InteractionTables interactions;
    // Many short rounds taking turns, each starting with the other side, so
    // a slow spell of the shared machine does not land on one side only.
    // Each timed repaint starts from a settled window: a repaint's own work
    // goes on after it returns (most likely the X server drawing what it was
    // sent), and a repaint that starts meanwhile waits for it. Timed back to
    // back, the plain gallery's repaints took 35 and 90 ms by turns for
    // that. A batch back to back is there too, as a mean: what a run of
    // repaints (a window being resized) costs each.
    const int repaint_rounds = 10, per_round = std::max(1, runs / repaint_rounds);
    const double settle_ms = 200;
    const int kBackToBack = 5;
    bool server_known = true;
    for (int round = 0; round < repaint_rounds; ++round) {
        const Side order[2] = {round % 2 ? plain : skinned, round % 2 ? skinned : plain};
        for (Side side : order) {
            HWND window = galleries.window[side];
            bring_forward(galleries, side);
            full_repaint(window);
            double process_ms = 0, server_ms = 0;
            for (int i = 0; i < per_round; ++i) {
                bench::pump_for(settle_ms);
                const double process_before = bench::process_cpu_ms(), server_before = bench::server_cpu_ms();
                const double start = bench::now_ms();
                full_repaint(window);
                repaints.add("full repaint, all children", side, bench::now_ms() - start);
                // Work the repaint left behind (timers, posted messages) is
                // handled while the window settles: it is counted here.
                repaints.add("  messages handled in the 200 ms after it", side, bench::pump_for(settle_ms).busy_ms);
                const double process_after = bench::process_cpu_ms(), server_after = bench::server_cpu_ms();
                process_ms += process_after - process_before;
                if (server_before >= 0 && server_after >= 0)
                    server_ms += server_after - server_before;
                else
                    server_known = false;
            }
            // The clocks tick in 10 ms: a sum over the round, not each sample.
            cpu.add("full repaint: gallery process CPU", side, process_ms / per_round);
            if (server_known) cpu.add("full repaint: wineserver CPU", side, server_ms / per_round);
            for (int i = 0; i < per_round; ++i) {
                bench::pump_for(settle_ms);
                const double start = bench::now_ms();
                unchanged_repaint(window);
                repaints.add("repaint, nothing changed, all children", side, bench::now_ms() - start);
            }
            bench::pump_for(settle_ms);
            const double start = bench::now_ms();
            for (int i = 0; i < kBackToBack; ++i) full_repaint(window);
            back_to_back.add("5 full repaints back to back, each", side, (bench::now_ms() - start) / kBackToBack);
        }
    }
    const int interaction_rounds = 4, samples = std::max(1, runs / (2 * interaction_rounds));
    for (int round = 0; round < interaction_rounds; ++round) {
        const Side order[2] = {round % 2 ? plain : skinned, round % 2 ? skinned : plain};
        for (Side side : order) {
            bring_forward(galleries, side);
            measure_interactions(interactions, galleries, side, samples);
        }
    }
    repaints.print("repaint from a settled window (wall clock, median)");
    back_to_back.print("repaints back to back (wall clock, median of batch means)");
    cpu.print("CPU time per full repaint (sums over rounds)");
    if (!server_known) std::printf("(the Wine server's CPU time is not readable here)\n");
    interactions.handling.print("interaction: UI thread handling (wall clock, median)");
    interactions.longest.print("interaction: longest single message (median)");
    interactions.cpu.print("interaction: UI thread CPU (batches)");
    interactions.paints.print("interaction: control paints (median)", "");
    interactions.compositions.print("interaction: background compositions (median)", "");

    // Leak figures of the skinned side.
    HWND window = galleries.window[skinned];
    bring_forward(galleries, skinned);
    const bench::Figures before = bench::take_figures(counter);
    for (int i = 0; i < 1000; ++i) full_repaint(window);
    std::printf("\n");
    bench::print_figures("1000 full repaints", before, bench::take_figures(counter));
    for (HWND each : galleries.window) ::DestroyWindow(each);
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
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    int runs = 40;
    bool cycles_only = false, sides_only = false, counts = false, plain_counts = false;
    int repaints = 0;
    bool pieces = false, profile = false, controls = false;
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "pieces") == 0) {
            pieces = true;
            continue;
        }
        if (std::strcmp(argv[i], "controls") == 0) {
            controls = true;
            continue;
        }
        if (std::strcmp(argv[i], "profile") == 0) {
            profile = true;
            continue;
        }
        if (std::strcmp(argv[i], "cycles") == 0)
            cycles_only = true;
        else if (std::strcmp(argv[i], "sides") == 0)
            sides_only = true;
        else if (std::strcmp(argv[i], "repaints") == 0 && i + 1 < argc)
            repaints = std::max(1, std::atoi(argv[++i]));
        else if (std::strcmp(argv[i], "counts") == 0)
            counts = true;
        else if (std::strcmp(argv[i], "--plain") == 0)
            plain_counts = true;
        else
            runs = std::max(4, std::atoi(argv[i]));
    }
    std::setvbuf(stdout, nullptr, _IONBF, 0);  // lines show as they come, even into a pipe
    // As the gallery program: laid out at the display's scale.
    const double scale = win::take_display_scale({gallery::kGalleryWidth, gallery::kGalleryHeight});
    std::printf("display: %d DPI, scale %.2f\n", win::system_dpi(), scale);
    HINSTANCE instance = ::GetModuleHandleW(nullptr);
    // The plain side needs no engine, but one started beside it costs it nothing.
    if (!skin::engine_start(instance)) {
        std::printf("cannot start the skin engine\n");
        return 1;
    }
    int result = 0;
    if (controls) {
        result = run_controls(instance, runs);
    } else if (profile) {
        result = run_profile(instance);
    } else if (pieces) {
        result = run_pieces(instance);
    } else if (repaints) {
        result = run_repaints(instance, plain_counts, repaints);
    } else if (counts) {
        result = run_counts(instance, plain_counts);
    } else {
        const bench::GdiCounter counter = bench::choose_gdi_counter();
        std::printf("GDI objects counted by: %s\n", bench::describe(counter));
        if (!cycles_only) result = run_side_by_side(instance, counter, runs);
        if (result == 0 && !sides_only) result = run_cycles(instance, counter);
    }
    skin::engine_stop();
    return result;
}
