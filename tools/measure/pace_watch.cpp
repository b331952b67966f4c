// Watches a running hwcheck from outside while it detects, for the pacing
// measurements (tools/measure/holding-cpu.sh, tools/measure/result-time.sh).
// It only reads: window state, texts, the progress bar's position (one
// PBM_GETPOS) and whether the report file exists.
// Usage: pace_watch position                    the bar's position, -1 without a bar
//        pace_watch wait-position <p> <seconds>  polls every 250 ms until the bar reaches p
//        pace_watch board-rect                   the waiting picture's screen rectangle: x y w h
//        pace_watch timeline <report> <seconds>  watches one run up to its result (see below)
//        pace_watch noop                         starts and ends (Wine's own start-up)
// Times are the system clock in seconds since 1970 (the clock `date +%s.%N`
// reads), so a script can put them next to its own.
#include "app/main_window.h"

#include <commctrl.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

double now_epoch() {
    FILETIME now;
    ::GetSystemTimeAsFileTime(&now);
    const unsigned long long ticks = (static_cast<unsigned long long>(now.dwHighDateTime) << 32) | now.dwLowDateTime;
    return double(ticks - 116444736000000000ull) / 1e7;
}

struct Controls {
    HWND main = nullptr, tab = nullptr, bar = nullptr, waiting = nullptr, result = nullptr;
};

Controls find_controls() {
    Controls c;
    c.main = ::FindWindowW(app::kMainWindowClass, nullptr);
    if (!c.main) return c;
    c.tab = ::GetDlgItem(c.main, app::kIdContentTab);
    if (!c.tab) return c;
    c.bar = ::FindWindowExA(c.tab, nullptr, PROGRESS_CLASSA, nullptr);
    c.waiting = ::GetDlgItem(c.tab, app::kIdWaitingBoard);
    c.result = ::GetDlgItem(c.tab, app::kIdResultLabel);
    return c;
}

int bar_position(HWND bar) {
    DWORD_PTR position = 0;
    if (!bar || !::SendMessageTimeoutA(bar, PBM_GETPOS, 0, 0, SMTO_ABORTIFHUNG, 2000, &position)) return -1;
    return int(position);
}

bool file_exists(const char* path) {
    const DWORD attributes = ::GetFileAttributesA(path);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// The result text is up once its label shows with a text.
bool result_shown(HWND label) { return label && ::IsWindowVisible(label) && ::GetWindowTextLengthW(label) > 0; }

// Waits until the main window shows with its bar; false after `seconds`.
bool wait_for_window(Controls& c, double seconds, DWORD poll_ms) {
    const double limit = now_epoch() + seconds;
    for (;;) {
        c = find_controls();
        if (c.main && c.bar && ::IsWindowVisible(c.main)) return true;
        if (now_epoch() > limit) return false;
        ::Sleep(poll_ms);
    }
}

// One run to its result. Polls every 5 ms the report file, the result label
// and, until the report exists, the bar's position; from then on the
// position only every 20 ms (one look per step of the bar), until 100.
// Prints
//   window <t>        the main window showed
//   report <t>        the report file appeared
//   full <t>          the bar reached 100
//   result <t>        the result text showed
//   random_waits <n> <seconds>   the random waits the bar made: the gaps
//                     between two positions that began while the report
//                     was missing (the monitor draws a wait only then)
//   fast_steps <n>    the 20 ms steps to 100 that followed
//   fast_from <t> <p> when the first of them was seen, and the position
// The watcher may see the report before the monitor looked for it: a gap
// after the report appeared that is longer than any 20 ms step could be
// (kLongestStepSeconds) was a random wait the monitor had already begun,
// and counts as one.
const double kLongestStepSeconds = 0.1;

int timeline(const char* report_path, double seconds) {
    Controls c;
    if (!wait_for_window(c, seconds, 5)) {
        std::printf("error no main window\n");
        return 1;
    }
    const double window_at = now_epoch();
    const double limit = window_at + seconds;
    int last_position = bar_position(c.bar);
    bool report_at_last_change = file_exists(report_path);
    double last_change = window_at;
    int random_count = 0;
    double random_seconds = 0;
    int first_fast = std::max(last_position, 0);  // the position the 20 ms steps start from
    double report_at = 0, full_at = 0, result_at = 0;
    double fast_from = 0;  // the first 20 ms step after the report, seen
    int fast_from_position = 0;
    // Positions are followed until the first 20 ms step after the report
    // appeared: the moves before it end waits that began before it.
    bool following = true;
    std::printf("window %.3f\nfirst_position %d\n", window_at, last_position);
    for (unsigned poll = 0; now_epoch() < limit; ++poll) {
        const double t = now_epoch();
        if (following) {
            const bool report = report_at || file_exists(report_path);
            const int position = bar_position(c.bar);
            if (position != last_position && position >= 0) {
                // The monitor set last_position and then waited: at random
                // when the report was missing (position 0 is the start-up).
                const bool random =
                    last_position >= 1 && (!report_at_last_change || t - last_change > kLongestStepSeconds);
                if (random) {
                    ++random_count;
                    random_seconds += t - last_change;
                    // The next look finds the report or waits again; with
                    // the report it runs to 100 from this position minus one.
                    first_fast = position - 1;
                }
                // Followed on to the first 20 ms step after the report.
                following = !(report_at && last_position >= 1 && !random);
                if (!following) {
                    fast_from = t;
                    fast_from_position = position;
                }
                last_position = position;
                last_change = t;
                report_at_last_change = report;
            }
            if (report && !report_at) report_at = t;
        } else if (!full_at && poll % 4 == 0 && bar_position(c.bar) >= 100) {
            full_at = t;
        }
        if (result_shown(c.result)) {
            result_at = t;
            break;
        }
        ::Sleep(5);
    }
    std::printf("report %.3f\nfull %.3f\nresult %.3f\nrandom_waits %d %.3f\nfast_steps %d\nfast_from %.3f %d\n",
                report_at, full_at, result_at, random_count, random_seconds, 100 - first_fast, fast_from,
                fast_from_position);
    return result_at ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 2;
    const char* what = argv[1];
    if (std::strcmp(what, "noop") == 0) return 0;
    if (std::strcmp(what, "position") == 0) {
        std::printf("%d\n", bar_position(find_controls().bar));
        return 0;
    }
    if (std::strcmp(what, "wait-position") == 0 && argc >= 4) {
        const int wanted = std::atoi(argv[2]);
        const double limit = now_epoch() + std::atof(argv[3]);
        while (now_epoch() < limit) {
            const int position = bar_position(find_controls().bar);
            if (position >= wanted) {
                std::printf("%d\n", position);
                return 0;
            }
            ::Sleep(250);
        }
        return 1;
    }
    if (std::strcmp(what, "board-rect") == 0) {
        Controls c;
        if (!wait_for_window(c, 30, 100) || !c.waiting) return 1;
        RECT r;
        ::GetWindowRect(c.waiting, &r);
        std::printf("%ld %ld %ld %ld\n", r.left, r.top, r.right - r.left, r.bottom - r.top);
        return 0;
    }
    if (std::strcmp(what, "timeline") == 0 && argc >= 4) return timeline(argv[2], std::atof(argv[3]));
    return 2;
}
