// What the measuring programs share: a message pump, a timer that prints
// median, min and max, and counts of the process's GDI objects and heap
// bytes for leak figures.
#pragma once

#include <windows.h>

#include <functional>

namespace bench {

// Handles what is queued for the thread.
void pump();
double now_ms();
// Runs `step` `runs` times (after 5 unmeasured runs) and prints median, min
// and max of one run.
void time_it(const char* what, int runs, const std::function<void()>& step);

// How GDI objects are counted: GetGuiResources where the system counts,
// Wine's per-process handle table where it answers 0, or not at all.
enum class GdiCounter { none, system, wine_table };
GdiCounter choose_gdi_counter();
// One line saying which counter it is.
const char* describe(GdiCounter counter);
long gdi_objects(GdiCounter counter);
// Busy bytes over every heap of the process.
long long heap_bytes();

struct Figures {
    long gdi;
    long long heap;
};
// Pumps first, so what the step queued is done.
Figures take_figures(GdiCounter counter);
void print_figures(const char* what, const Figures& before, const Figures& after);

}  // namespace bench
