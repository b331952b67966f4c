// What the measuring programs share: a message pump, a timer that prints
// median, min and max, and counts of the process's GDI objects and heap
// bytes for leak figures.
#pragma once

#include <windows.h>

#include <functional>
#include <vector>

namespace bench {

// Handles what is queued for the thread.
void pump();
double now_ms();
// The middle value (the upper of the two middle ones); 0 for none.
double median(std::vector<double> values);

// What the thread did while messages were handled for it: the time spent in
// handling (wall clock, from taking a message to its handler's return) and
// the longest single message.
struct Handling {
    double busy_ms = 0;
    double longest_ms = 0;
};
// Handles the thread's messages for `ms` of wall clock, however few come.
Handling pump_for(double ms);

// CPU time (user and kernel) of the calling thread and of the process, in
// ms. Coarse where the system counts in scheduler ticks (Wine: 10 ms), so
// it is read around batches.
double thread_cpu_ms();
double process_cpu_ms();
// CPU time of the Wine server, read from the Linux process statistics file
// that HW_BENCH_SERVER_STAT names (as a \\?\unix\ path); -1 where there
// is none or it cannot be read.
double server_cpu_ms();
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
