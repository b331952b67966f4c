#include "app/detection/monitor.h"

#include "app/detection/summary.h"

#include <random>

namespace detection {

namespace {

const int kHoldPosition = 80;

// Seeds differ even for two monitors started within the same tick.
std::uint32_t next_seed(Platform& platform) {
    static std::uint32_t offset = 0;
    offset += 100;
    return platform.tick_count() + offset;
}

}  // namespace

unsigned StepPace::wait_before_next(std::uint32_t now) {
    if (!started_) {
        started_ = true;
        due_ = now;
    }
    due_ += kFinishStepMilliseconds;
    const auto left = static_cast<std::int32_t>(due_ - now);  // the tick count wraps
    if (left >= 0) return static_cast<unsigned>(left);
    due_ = now;
    return 0;
}

const char* stage_text_at(int position) {
    switch (position) {
    case 20: return "正在检测处理器...";
    case 40: return "正在检测显示设备...";
    case 60: return "正在检测内存...";
    case kHoldPosition: return "正在检测硬盘...";
    default: return nullptr;
    }
}

void run_detection_monitor(Platform& platform, DetectionView& view, const Text& report_path) {
    std::mt19937 random(next_seed(platform));
    std::uniform_int_distribution<int> pacing_wait(0, kLongestPacingWait);
    bool holding = false;
    StepPace finishing;

    for (;;) {
        if (view.stop_requested()) return;
        const bool report_exists = platform.file_exists(report_path);
        const int p = view.position();
        int low = 0, high = 0;
        view.range(low, high);
        const char* stage = stage_text_at(p);

        if (report_exists) {
            if (stage && !(p == kHoldPosition && holding)) view.set_stage_text(stage);
            if (stage && p != kHoldPosition) view.set_position(p + 1);
            if (p >= high) break;
            view.set_position(p + 1);
            platform.pumping_delay(finishing.wait_before_next(platform.tick_count()));
        } else if (p == kHoldPosition) {
            // Wait for the tool without spinning: the text is written once,
            // and nothing but the report is looked at until it exists, each
            // time something changes on its way.
            view.set_stage_text(stage);
            holding = true;
            while (!platform.file_exists(report_path)) {
                if (view.stop_requested()) return;
                platform.wait_for_change(report_path, kHoldLookMilliseconds);
            }
        } else if (stage) {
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
    const Text edition =
        recommend_edition(platform.logical_processor_count(), summary.cpu_name, summary.total_mb);
    view.show_recommendation(recommendation_text(edition));
    view.set_status_text("恭喜您！检测完成...");
}

}  // namespace detection
