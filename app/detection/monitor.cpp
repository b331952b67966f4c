/*
 * Takes one detection from the started tool to the shown result, in a loop that looks at the
 * report and the view once per pass. The bar's position lives in the view and is read back each
 * pass; it picks the stage text and the branch taken. Without a report the bar creeps on with
 * random waits and then holds. Once the report exists, the same loop finishes at the pace StepPace
 * sets and goes on to show_report_summary. A stop request or a tool failure returns from inside
 * the loop, so no summary follows.
 */
#include "app/detection/monitor.h"

#include "app/detection/summary.h"
#include "app/detection/workspace.h"

#include <algorithm>
#include <random>

namespace detection {

namespace {

const int kHoldPosition = 80;

// Seeds differ even for two monitors started within the same tick.
std::uint32_t next_seed(Platform& platform) {
    // Kept between calls and grown by 100 each time: at the same tick, the first two calls give
    // tick + 100 and tick + 200.
    static std::uint32_t offset = 0;
    offset += 100;
    return platform.tick_count() + offset;
}

}  // namespace

// With a first call at 1000, 1020 is due and the answer is 20. A call at 1025 makes 1040 due and
// answers 15, which wins back the 5 ms lost. A call at 1100 would find 1060 due, so it answers 0
// and counts on from 1100.
unsigned StepPace::wait_before_next(std::uint32_t now) {
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    due_ += kFinishStepMilliseconds;
    // The unsigned difference read as signed is negative when the step is already late, also
    // across a wrap.
    const auto left = static_cast<std::int32_t>(due_ - now);  // the tick count wraps
    if (left >= 0) return static_cast<unsigned>(left);
    due_ = now;
    return 0;
}

// Each text belongs to one exact position, so the bar has to move by single steps: a jump over 40
// would lose that stage's text.
const char* stage_text_at(int position) {
    switch (position) {
    case 20: return "正在检测处理器...";
    case 40: return "正在检测显示设备...";
    case 60: return "正在检测内存...";
    case kHoldPosition: return "正在检测硬盘...";
    default: return nullptr;
    }
}

ToolOutcome look_at_tool(Platform& platform, const ToolRun& run, const Text& report_path) {
    // The end is tested before the file. The tool renames its report into place before it ends, so
    // a report missing after the end will not come; in the other order, one arriving between the
    // two tests would be missed.
    if (platform.tool_has_ended())
        return platform.file_exists(report_path) ? ToolOutcome::report_ready : ToolOutcome::ended_without_report;
    // Unsigned subtraction gives the time spent even when the tick count has wrapped since the
    // start.
    if (platform.tick_count() - run.started_at < run.time_limit_ms) return ToolOutcome::running;
    platform.end_tool();
    // The report may have arrived between the caller's look and the tool's end, so the file
    // decides and not the clock.
    return platform.file_exists(report_path) ? ToolOutcome::report_ready : ToolOutcome::out_of_time;
}

namespace {

// Milliseconds left of the tool's time (the tick count wraps).
unsigned time_left(Platform& platform, const ToolRun& run) {
    const std::uint32_t spent = platform.tick_count() - run.started_at;
    // Zero once the limit is reached; a bare subtraction would go below zero and come out as a
    // huge wait.
    return spent < run.time_limit_ms ? run.time_limit_ms - spent : 0;
}

void show_tool_failure(DetectionView& view, const ToolRun& run, ToolOutcome outcome) {
    view.show_failure(outcome == ToolOutcome::out_of_time ? tool_out_of_time_message(run.work_folder, run.time_limit_ms)
                                                          : tool_ended_message(run.work_folder));
}

}  // namespace

void run_detection_monitor(Platform& platform, DetectionView& view, const ToolRun& run) {
    const Text report_path = report_path_for(run.work_folder);
    std::mt19937 random(next_seed(platform));
    std::uniform_int_distribution<int> pacing_wait(0, kLongestPacingWait);
    bool holding = false;
    StepPace finishing;

    for (;;) {
        if (view.stop_requested()) return;
        bool report_exists = platform.file_exists(report_path);
        if (!report_exists) {
            // Once per step: a pacing wait is at most 1.5 s, so a tool that
            // ended is seen within that.
            const ToolOutcome outcome = look_at_tool(platform, run, report_path);
            if (outcome == ToolOutcome::ended_without_report || outcome == ToolOutcome::out_of_time) {
                show_tool_failure(view, run, outcome);
                return;
            }
            report_exists = outcome == ToolOutcome::report_ready;
        }
        const int p = view.position();
        int low = 0, high = 0;
        view.range(low, high);
        const char* stage = stage_text_at(p);

        if (report_exists) {
            // The report can come at any position, so stages not yet passed still get their text
            // here; at 80 it is left out if the hold has written it.
            if (stage && !(p == kHoldPosition && holding)) view.set_stage_text(stage);
            if (stage && p != kHoldPosition) view.set_position(p + 1);
            // With an early report the bar still runs through to its upper end before the summary
            // appears.
            if (p >= high) break;
            view.set_position(p + 1);
            platform.pumping_delay(finishing.wait_before_next(platform.tick_count()));
        } else if (p == kHoldPosition) {
            // Wait for the tool without spinning: the text is written once,
            // and nothing but the report and the tool is looked at until the
            // report exists, each time something changes on its way, the
            // tool ends or its time runs out.
            view.set_stage_text(stage);
            // The position stays at 80 during the hold; the next pass finds the report and moves
            // the bar on.
            holding = true;
            while (!platform.file_exists(report_path)) {
                if (view.stop_requested()) return;
                const ToolOutcome outcome = look_at_tool(platform, run, report_path);
                if (outcome == ToolOutcome::report_ready) break;
                if (outcome != ToolOutcome::running) {
                    show_tool_failure(view, run, outcome);
                    return;
                }
                // With 120 ms of the tool's time left the wait is at most 120, not 500, so the
                // limit is noticed when it falls due.
                platform.wait_for_change(report_path, std::min(kHoldLookMilliseconds, time_left(platform, run)));
            }
        } else if (stage) {
            // No wait at a stage's own position; the pause comes with the next one.
            view.set_stage_text(stage);
            view.set_position(p + 1);
        } else {
            view.set_position(p + 1);
            platform.pumping_delay(static_cast<unsigned>(pacing_wait(random)));
        }
    }
    show_report_summary(platform, view, report_path);
}

void show_report_summary(Platform& platform, DetectionView& view, const Text& report_path) {
    const ReportSummary summary = summarize_report(
        [&](const Text& section, const Text& key) { return platform.read_ini(report_path, section, key); });
    view.show_summary(summary.values, summary.captions);
    view.show_result_look();
    // Works on the processor name and memory total that the summary collected, so the report has
    // to be summarized first.
    const Text edition =
        recommend_edition(platform.logical_processor_count(), summary.cpu_name, summary.total_mb);
    view.show_recommendation(recommendation_text(edition));
    const std::optional<Windows11Result> windows11 = read_windows11_result(
        [&](const Text& section, const Text& key) { return platform.read_ini(report_path, section, key); });
    if (windows11) view.show_windows11(*windows11);
    view.set_status_text("恭喜您！检测完成...");
}

}  // namespace detection
