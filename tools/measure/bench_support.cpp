#include "tools/measure/bench_support.h"

#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace bench {

namespace {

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

}  // namespace

void pump() {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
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

double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

Handling pump_for(double ms) {
    Handling handling;
    const double end = now_ms() + ms;
    for (double now = now_ms(); now < end; now = now_ms()) {
        // Sent messages are handled inside PeekMessage: it is timed too.
        MSG message;
        const double start = now_ms();
        const bool got = ::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
        if (got) {
            ::TranslateMessage(&message);
            ::DispatchMessageW(&message);
        }
        const double took = now_ms() - start;
        handling.busy_ms += took;
        handling.longest_ms = std::max(handling.longest_ms, took);
        if (!got) {
            const double left = end - now_ms();
            if (left > 0) ::MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(left) + 1, QS_ALLINPUT);
        }
    }
    return handling;
}

namespace {
double filetime_ms(const FILETIME& time) {
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    return double(value.QuadPart) / 10000.0;
}
}  // namespace

double thread_cpu_ms() {
    FILETIME created, ended, kernel, user;
    if (!::GetThreadTimes(::GetCurrentThread(), &created, &ended, &kernel, &user)) return 0;
    return filetime_ms(kernel) + filetime_ms(user);
}

double process_cpu_ms() {
    FILETIME created, ended, kernel, user;
    if (!::GetProcessTimes(::GetCurrentProcess(), &created, &ended, &kernel, &user)) return 0;
    return filetime_ms(kernel) + filetime_ms(user);
}

double server_cpu_ms() {
    const char* path = std::getenv("HW_BENCH_SERVER_STAT");
    if (!path || !*path) return -1;
    HANDLE file = ::CreateFileA(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                                nullptr);
    if (file == INVALID_HANDLE_VALUE) return -1;
    char text[1024] = {};
    DWORD read = 0;
    const BOOL ok = ::ReadFile(file, text, sizeof text - 1, &read, nullptr);
    ::CloseHandle(file);
    if (!ok || read == 0) return -1;
    // "pid (name) state ..." : utime and stime are fields 14 and 15, counted
    // from the pid, in ticks of 1/100 s; the name may hold spaces.
    const char* after_name = std::strrchr(text, ')');
    if (!after_name) return -1;
    const char* field = after_name + 1;
    unsigned long long values[13] = {};
    for (int i = 0; i < 13; ++i) {
        char* end = nullptr;
        while (*field == ' ') ++field;
        if (i == 0) {  // the state letter
            ++field;
            continue;
        }
        values[i] = std::strtoull(field, &end, 10);
        if (end == field) return -1;
        field = end;
    }
    // Fields after the name: state(3) ppid pgrp session tty tpgid flags minflt cminflt majflt cmajflt utime(14) stime(15).
    return double(values[11] + values[12]) * 10.0;
}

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

GdiCounter choose_gdi_counter() {
    if (::GetGuiResources(::GetCurrentProcess(), GR_GDIOBJECTS) != 0) return GdiCounter::system;
    // Outside Wine the PEB's table is the kernel's and not per process.
    if (::GetProcAddress(::GetModuleHandleA("ntdll.dll"), "wine_get_version") && check_table_count())
        return GdiCounter::wine_table;
    return GdiCounter::none;
}

const char* describe(GdiCounter counter) {
    switch (counter) {
    case GdiCounter::system: return "GetGuiResources(GR_GDIOBJECTS)";
    case GdiCounter::wine_table:
        return "the in-use entries of Wine's per-process GDI handle table (GetGuiResources answers 0; layout "
               "checked on this run)";
    default: return "nothing (no honest count here; shown as -1)";
    }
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

Figures take_figures(GdiCounter counter) {
    pump();
    return {gdi_objects(counter), heap_bytes()};
}

void print_figures(const char* what, const Figures& before, const Figures& after) {
    std::printf("%-44s GDI objects %ld -> %ld (%+ld), heap bytes %lld -> %lld (%+lld)\n", what, before.gdi,
                after.gdi, after.gdi - before.gdi, before.heap, after.heap, after.heap - before.heap);
}

}  // namespace bench
