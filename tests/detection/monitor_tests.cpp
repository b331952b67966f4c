#include "app/detection/monitor.h"
#include "tests/detection/fake_platform.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const Text kReport = "E:\\ravovuv\\Reports\\kcp.ini";

// A monitor run whose report appears once the bar has been read at a
// position (0: from the start), or else (appear_at < 0) after the monitor
// has waited `hold_polls` times at 80.
struct MonitorRun {
    FakePlatform platform;
    FakeView view;
    bool report = false;
    unsigned holds = 0;

    explicit MonitorRun(int start, int appear_at, unsigned hold_polls = 0) {
        view.pos = start;
        report = appear_at == 0;
        platform.ini_path = kReport;
        platform.report_exists = [this](const Text& path) { return path == kReport && report; };
        view.on_position_read = [this, appear_at](int p) {
            if (appear_at > 0 && p >= appear_at) report = true;
        };
        platform.on_delay = [this, appear_at, hold_polls](unsigned) {
            // A wait for a change is a wait while holding.
            if (appear_at < 0 && platform.watched.size() > holds && ++holds >= hold_polls) report = true;
        };
    }
    // A tool that never ends, with time enough for any of these runs.
    detection::ToolRun tool{"E:\\ravovuv", 1000, 600000};
    void run() { detection::run_detection_monitor(platform, view, tool); }
};

std::vector<int> stage_positions(const FakeView& view) {
    std::vector<int> positions;
    for (const auto& stage : view.stages) positions.push_back(stage.first);
    return positions;
}

TEST(Monitor, ExistingReportRunsFromFiveToTheEndAt20Milliseconds) {
    MonitorRun run(5, 0);
    run.run();
    EXPECT_EQ(run.view.positions.back(), 100);
    EXPECT_TRUE(std::all_of(run.platform.delays.begin(), run.platform.delays.end(), [](unsigned d) { return d == 20; }));
    EXPECT_EQ(run.platform.delays.size(), 95u);  // one step of 20 ms for each of 6..100
    EXPECT_EQ(stage_positions(run.view), (std::vector<int>{20, 40, 60, 80}));
    EXPECT_EQ(run.view.stages.back().second, "正在检测硬盘...");
    EXPECT_TRUE(run.view.result_look);
}

TEST(Monitor, ReportAppearingAt37FinishesAt20MillisecondSteps) {
    MonitorRun run(30, 37);
    run.run();
    // The report appears while the bar shows 37: the steps up to 38 were
    // paced randomly, every step from 38 on takes 20 ms.
    const auto& delays = run.platform.delays;
    ASSERT_EQ(delays.size(), 8u + 62u);
    for (std::size_t i = 0; i < 8; ++i) EXPECT_LE(delays[i], 1500u);
    EXPECT_TRUE(std::all_of(delays.begin() + 8, delays.end(), [](unsigned d) { return d == 20; }));
}

TEST(Monitor, FinishingStepsKeepTwentyMillisecondsApartWhenEachStepRunsLate) {
    // Each step's own work (and a timer firing late) takes 8 ms beyond the
    // wait: the waits shrink by that much, so 95 steps still take 95 x 20 ms.
    MonitorRun run(5, 0);
    run.platform.on_delay = [&](unsigned) { run.platform.ticks += 8; };
    const std::uint32_t start = run.platform.ticks;
    run.run();
    const auto& delays = run.platform.delays;
    ASSERT_EQ(delays.size(), 95u);
    EXPECT_EQ(delays.front(), 20u);
    EXPECT_TRUE(std::all_of(delays.begin() + 1, delays.end(), [](unsigned d) { return d == 12; }));
    EXPECT_EQ(run.platform.ticks - start, 95u * 20u + 8u);
}

TEST(StepPace, WaitsForEachStepsTurnCountedFromTheFirst) {
    struct Case {
        const char* name;
        std::uint32_t first;
        std::vector<std::uint32_t> late_by;  // how late each step after the first begins, past its wait
        std::vector<unsigned> waits;
    };
    const Case cases[] = {
        {"on time", 1000, {0, 0, 0}, {20, 20, 20, 20}},
        {"each step 8 ms late", 1000, {8, 8, 8}, {20, 12, 12, 12}},
        // A timer that fires only on 15.6 ms ticks: 20 ms waits end after 31.
        {"coarse timer", 1000, {11, 6, 2}, {20, 9, 14, 18}},
        // Stalled for longer than a step: no rush to catch up, a new count.
        {"a stall", 1000, {0, 45, 0}, {20, 20, 0, 20}},
        {"the tick count wraps", 0xFFFFFFF0u, {3, 3, 3}, {20, 17, 17, 17}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        detection::StepPace pace;
        std::uint32_t now = c.first;
        std::vector<unsigned> waits{pace.wait_before_next(now)};
        for (std::uint32_t late : c.late_by) {
            now += waits.back() + late;
            waits.push_back(pace.wait_before_next(now));
        }
        EXPECT_EQ(waits, c.waits);
    }
}

TEST(Monitor, PacesToEightyWithRandomWaitsAndSkipsTheStagePositions) {
    MonitorRun run(0, -1, 3);
    run.run();
    const auto& delays = run.platform.delays;
    // 77 random waits (20->21, 40->41, 60->61 have none), then holding.
    ASSERT_GE(delays.size(), 77u);
    EXPECT_TRUE(std::all_of(delays.begin(), delays.begin() + 77, [](unsigned d) { return d <= 1500; }));
    EXPECT_FALSE(std::all_of(delays.begin(), delays.begin() + 77, [&](unsigned d) { return d == delays[0]; }));
    EXPECT_EQ(stage_positions(run.view), (std::vector<int>{20, 40, 60, 80}));
}

TEST(Monitor, HoldingAtEightyWaitsBetweenLooksAndWritesTheTextOnce) {
    MonitorRun run(79, -1, 40);
    int position_reads_while_holding = 0;
    run.view.on_position_read = [&](int p) { position_reads_while_holding += (p == 80 && run.holds > 0); };
    run.run();
    EXPECT_LE(position_reads_while_holding, 1);  // only the report is looked at while holding
    EXPECT_EQ(run.platform.watched, std::vector<Text>(40, kReport)) << "each wait while holding watches the report";
    EXPECT_EQ(std::count_if(run.view.stages.begin(), run.view.stages.end(),
                            [](const auto& s) { return s.second == "正在检测硬盘..."; }),
              1);
}

TEST(Monitor, NeverShowsTheEndBeforeTheReportExists) {
    MonitorRun run(0, -1, 5);
    run.view.on_position_read = [&run, inner = run.view.on_position_read](int p) {
        if (!run.report) {
            EXPECT_LT(p, 100);
        }
        inner(p);
    };
    run.run();
    EXPECT_EQ(run.view.positions.back(), 100);
}

TEST(Monitor, SummaryStartsWhenThePositionReadIsTheMaximum) {
    MonitorRun run(99, 0);
    run.run();
    EXPECT_EQ(run.view.positions, (std::vector<int>{100}));
    EXPECT_EQ(run.view.status, "恭喜您！检测完成...");
    EXPECT_EQ(run.view.recommendation, "检测结果：建议装(Win7 32位系统 或 Win8 32位系统)");
}

TEST(Monitor, TheWindows11LineFollowsTheRecommendationOnlyForAReportWithItsSection) {
    MonitorRun without(99, 0);
    without.run();
    EXPECT_FALSE(without.view.recommendation.empty());
    EXPECT_TRUE(without.view.windows11.empty());

    MonitorRun with(99, 0);
    with.platform.ini[{"Windows 11", "verdict"}] = "fail";
    with.platform.ini[{"Windows 11", "tpm|verdict"}] = "fail";
    with.platform.ini[{"Windows 11", "tpm|value"}] = "没有找到 TPM";
    with.run();
    ASSERT_EQ(with.view.windows11.size(), 1u);
    EXPECT_EQ(detection::windows11_line(with.view.windows11[0]), "Windows 11：不满足（TPM 2.0）");
}

TEST(Monitor, StopsAtTheNextStepWhilePacingAndShowsNothingMore) {
    MonitorRun run(0, -1, 1000);
    run.platform.on_delay = [&](unsigned) { run.view.stop = run.view.pos >= 30; };
    run.run();
    EXPECT_EQ(run.view.positions.back(), 30);
    EXPECT_FALSE(run.view.result_look);
    EXPECT_TRUE(run.view.status.empty());
}

TEST(Monitor, StopsWhileHoldingAtEightyForAReportThatNeverComes) {
    MonitorRun run(79, -1, 1000000);
    unsigned polls = 0;
    run.platform.on_delay = [&](unsigned) {
        if (run.platform.watched.size() > polls) run.view.stop = ++polls == 5;
    };
    run.run();
    EXPECT_EQ(polls, 5u);
    EXPECT_EQ(run.view.positions.back(), 80);
    EXPECT_FALSE(run.view.result_look);
}

// When the tool ends without a report: pacing to 80 takes about a minute,
// so an end at 10 s comes while pacing and one at 200 s while holding.
TEST(Monitor, AToolEndedWithoutAReportIsToldWithinFiveSecondsAndTheBarStops) {
    struct Case {
        const char* name;
        std::uint32_t ends_after;  // milliseconds after the tool's start
    };
    for (const Case& c : {Case{"at once", 0}, Case{"while pacing", 10000}, Case{"while holding", 200000}}) {
        SCOPED_TRACE(c.name);
        MonitorRun run(0, -1, 1000000);
        run.platform.tool_ends_at = run.tool.started_at + c.ends_after;
        std::uint32_t told_at = 0;
        std::size_t positions_when_told = 0;
        run.view.on_failure = [&] {
            told_at = run.platform.ticks;
            positions_when_told = run.view.positions.size();
        };
        run.run();
        ASSERT_EQ(run.view.failures.size(), 1u);
        const detection::FailureMessage expected = detection::tool_ended_message("E:\\ravovuv");
        EXPECT_EQ(run.view.failures[0].caption, expected.caption);
        EXPECT_EQ(run.view.failures[0].text, expected.text);
        EXPECT_LE(told_at - *run.platform.tool_ends_at, 5000u);
        EXPECT_EQ(run.view.positions.size(), positions_when_told) << "the bar moved on after the failure";
        EXPECT_LT(run.view.pos, 100);
        EXPECT_FALSE(run.view.result_look);
        EXPECT_TRUE(run.platform.end_tool_ticks.empty()) << "a tool that ended by itself needs no ending";
    }
}

TEST(Monitor, AToolPastItsLimitIsEndedThenToldAndTheLimitCountsFromItsStart) {
    struct Case {
        const char* name;
        std::uint32_t started_before_monitor;  // the set-up's time after the start
        unsigned limit;
        bool holding;  // the limit runs out while holding at 80
    };
    for (const Case& c : {Case{"while pacing", 0, 10000, false}, Case{"while pacing, a slow set-up", 4000, 10000, false},
                          Case{"while holding", 0, 200000, true}, Case{"while holding, a slow set-up", 4000, 200000, true}}) {
        SCOPED_TRACE(c.name);
        MonitorRun run(0, -1, 1000000);
        run.tool.started_at = run.platform.ticks - c.started_before_monitor;
        run.tool.time_limit_ms = c.limit;
        std::uint32_t told_at = 0;
        std::size_t ended_when_told = 0;
        run.view.on_failure = [&] {
            told_at = run.platform.ticks;
            ended_when_told = run.platform.end_tool_ticks.size();
        };
        run.run();
        ASSERT_EQ(run.view.failures.size(), 1u);
        EXPECT_EQ(run.view.failures[0].text, detection::tool_out_of_time_message("E:\\ravovuv", c.limit).text);
        EXPECT_EQ(ended_when_told, 1u) << "the tool is ended before the box";
        const std::uint32_t limit_at = run.tool.started_at + c.limit;
        EXPECT_GE(told_at, limit_at);
        // Waits while holding end at the limit; a pacing step may run 1.5 s past it.
        EXPECT_LE(told_at - limit_at, c.holding ? 0u : 1500u);
        EXPECT_EQ(run.view.pos == 80, c.holding);
        EXPECT_FALSE(run.view.result_look);
    }
}

TEST(Monitor, AReportThatCameAsTheToolEndedIsTakenNotCalledAFailure) {
    // The report was missing at the monitor's look, then the tool renamed it
    // into place and ended (or was ended at its limit) before the monitor
    // asked about the tool.
    struct Case {
        const char* name;
        std::uint32_t ends_after;
        unsigned limit;
    };
    for (const Case& c : {Case{"ended while pacing", 10000, 600000}, Case{"ended while holding", 200000, 600000},
                          Case{"ended at the limit while pacing", 0, 10000},
                          Case{"ended at the limit while holding", 0, 200000}}) {
        SCOPED_TRACE(c.name);
        MonitorRun run(0, -1, 1000000);
        run.tool.time_limit_ms = c.limit;
        if (c.ends_after) {
            run.platform.tool_ends_at = run.tool.started_at + c.ends_after;
            run.platform.on_tool_look = [&] { run.report = run.report || run.platform.ticks >= *run.platform.tool_ends_at; };
        } else {
            run.platform.report_exists = [&](const Text&) { return !run.platform.end_tool_ticks.empty(); };
        }
        run.run();
        EXPECT_TRUE(run.view.failures.empty());
        EXPECT_TRUE(run.view.result_look);
        EXPECT_EQ(run.view.positions.back(), 100);
    }
}

TEST(Monitor, NoFailureIsShownOnceTheWindowIsGoingAway) {
    MonitorRun run(79, -1, 1000000);
    run.platform.tool_ends_at = run.platform.ticks + 3000;
    run.platform.on_delay = [&](unsigned) { run.view.stop = run.platform.ticks >= *run.platform.tool_ends_at; };
    run.run();
    EXPECT_TRUE(run.view.failures.empty());
}

TEST(Monitor, StageTexts) {
    EXPECT_STREQ(detection::stage_text_at(20), "正在检测处理器...");
    EXPECT_STREQ(detection::stage_text_at(40), "正在检测显示设备...");
    EXPECT_STREQ(detection::stage_text_at(60), "正在检测内存...");
    EXPECT_STREQ(detection::stage_text_at(80), "正在检测硬盘...");
    EXPECT_EQ(detection::stage_text_at(21), nullptr);
}

}  // namespace
