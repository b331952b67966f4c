// The detection monitor: paces the progress bar while the report tool runs,
// holds at 80 until the report exists, runs to the end and shows the summary;
// or, when the tool ends without a report or runs past its time, says so.
#pragma once

#include "app/detection/failure_message.h"
#include "app/detection/platform.h"
#include "app/detection/windows11_line.h"
#include "base/types.h"

namespace detection {

// The main window as the monitor sees it. Every call may come from the
// monitor's own thread; implementations hand the work to the UI thread.
class DetectionView {
public:
    virtual ~DetectionView() = default;

    virtual int position() = 0;
    virtual void range(int& low, int& high) = 0;
    virtual void set_position(int position) = 0;
    virtual void set_stage_text(const Text& text) = 0;

    // The two summary columns.
    virtual void show_summary(const Text& values, const Text& captions) = 0;
    // Result picture shown, waiting picture, progress bar and stage text hidden.
    virtual void show_result_look() = 0;
    virtual void show_recommendation(const Text& text) = 0;
    // The line on Windows 11 under the recommendation; only for a report
    // that has its section.
    virtual void show_windows11(const Windows11Result& result) = 0;
    virtual void set_status_text(const Text& text) = 0;

    // Detection has stopped short: the window stops claiming to detect and
    // the message box tells why; once it is dismissed the program ends.
    // Returns when the box is gone.
    virtual void show_failure(const FailureMessage& message) = 0;

    // True once the window is going away: the monitor then ends at its next
    // step without touching the view again.
    virtual bool stop_requested() { return false; }
};

// While the bar holds at 80 the monitor looks for the report whenever
// something changes where it is to appear, and at the latest after this long.
constexpr unsigned kHoldLookMilliseconds = 500;
constexpr unsigned kFinishStepMilliseconds = 20;
constexpr int kLongestPacingWait = 1500;
// How long the tool may run without a report, from its start.
constexpr unsigned kToolTimeLimitMilliseconds = 60000;

// The started tool as the monitor watches it.
struct ToolRun {
    Text work_folder;
    std::uint32_t started_at = 0;  // tick count
    unsigned time_limit_ms = kToolTimeLimitMilliseconds;
};

// What the tool has come to while its report is missing.
enum class ToolOutcome {
    running,               // still within its time
    report_ready,          // the report came after all
    ended_without_report,  // it ended (or never really started) and wrote none
    out_of_time,           // it ran past its limit and was ended
};

// Looks at the tool once, its report having been missing at the caller's
// last look: a tool that has ended, or that is ended here for running past
// its limit, gets one more look for its report, which it renames into place
// before it ends.
ToolOutcome look_at_tool(Platform& platform, const ToolRun& run, const Text& report_path);

// The finishing steps' pace: each step is due 20 ms after the one before,
// counted from the first, so what a step itself costs (the bar's repaint, a
// system timer that only fires on its own coarse ticks) does not add up over
// a hundred steps. A step more than a whole step late starts the count
// afresh instead of rushing the ones after it.
class StepPace {
public:
    // How long to wait, at `now` (milliseconds), for the next step.
    unsigned wait_before_next(std::uint32_t now);

private:
    bool started_ = false;
    std::uint32_t due_ = 0;
};

// The stage text written at a position, or nullptr.
const char* stage_text_at(int position);

// The monitor's whole run; returns after the summary or a failure is shown,
// or early when the view asks it to stop.
void run_detection_monitor(Platform& platform, DetectionView& view, const ToolRun& run);

// Reads the report and switches the window to its result look.
void show_report_summary(Platform& platform, DetectionView& view, const Text& report_path);

}  // namespace detection
