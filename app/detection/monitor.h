// The detection monitor: paces the progress bar while the report tool runs,
// holds at 80 until the report exists, runs to the end and shows the summary.
#pragma once

#include "app/detection/platform.h"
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
    virtual void set_status_text(const Text& text) = 0;

    // True once the window is going away: the monitor then ends at its next
    // step without touching the view again.
    virtual bool stop_requested() { return false; }
};

// While the bar holds at 80 the monitor looks for the report whenever
// something changes where it is to appear, and at the latest after this long.
constexpr unsigned kHoldLookMilliseconds = 500;
constexpr unsigned kFinishStepMilliseconds = 20;
constexpr int kLongestPacingWait = 1500;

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

// The monitor's whole run; returns after the summary is shown, or early when
// the view asks it to stop.
void run_detection_monitor(Platform& platform, DetectionView& view, const Text& report_path);

// Reads the report and switches the window to its result look.
void show_report_summary(Platform& platform, DetectionView& view, const Text& report_path);

}  // namespace detection
