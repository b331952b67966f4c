// A scripted system for the detection workflow's decisions.
#pragma once

#include "app/detection/monitor.h"
#include "app/detection/platform.h"

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

struct FakeDrive {
    Text root;
    unsigned type = detection::kDriveFixed;
    bool free_space_readable = true;
    std::uint64_t free_bytes = 100ull << 30;
};

class FakePlatform : public detection::Platform {
public:
    std::vector<FakeDrive> drives;
    std::map<std::string, Text> environment_values;
    std::map<Text, ByteBuffer> files;
    std::vector<Text> write_order;
    std::set<Text> folders, reparse_points, failing_writes, undeletable, failing_folders, failing_starts;
    // The error a failing call on a path reports; access denied by default.
    std::map<Text, std::uint32_t> errors;
    std::uint32_t error = 0;  // what last_error answers
    std::map<std::uint32_t, Text> error_texts;
    std::vector<std::pair<Text, Text>> started_batches;  // batch, working folder
    std::map<Text, ByteBuffer> files_at_batch_start;
    std::map<std::pair<Text, Text>, Text> ini;          // (section, key) -> value
    Text ini_path;                                       // the only path the INI reads answer
    int processors = 4;
    std::uint32_t ticks = 1000;
    std::vector<unsigned> delays;
    // Decides whether the report exists; by default whether files holds it.
    std::function<bool(const Text&)> report_exists;

    Text logical_drive_strings() override;
    unsigned drive_type(const Text& root) override;
    bool free_bytes_available(const Text& root, std::uint64_t& bytes) override;
    bool environment(const char* name, Text& value) override;
    detection::PathKind path_kind(const Text& path) override;
    bool create_folder(const Text& path) override;
    bool write_file(const Text& path, const std::uint8_t* data, std::size_t size) override;
    bool remove_file(const Text& path) override;
    bool file_exists(const Text& path) override;
    bool start_batch_hidden(const Text& batch_path, const Text& working_folder) override;

    // The tool: it ends by itself at tool_ends_at (never, unset), or when
    // ended; a wait ends early at its end.
    std::optional<std::uint32_t> tool_ends_at;
    bool tool_ended_by_end_tool = false;
    std::vector<std::uint32_t> end_tool_ticks;  // when end_tool was called
    std::function<void()> on_tool_look;          // called as tool_has_ended is asked
    bool tool_has_ended() override;
    void end_tool() override {
        end_tool_ticks.push_back(ticks);
        tool_ended_by_end_tool = true;
    }
    std::uint32_t last_error() override { return error; }
    Text error_text(std::uint32_t code) override {
        auto found = error_texts.find(code);
        return found == error_texts.end() ? Text() : found->second;
    }

    Text read_ini(const Text& path, const Text& section, const Text& key) override;
    int logical_processor_count() override { return processors; }
    std::uint32_t tick_count() override { return ticks; }
    std::function<void(unsigned)> on_delay;
    // A wait lets its time pass on the tick count.
    void pumping_delay(unsigned milliseconds) override {
        delays.push_back(milliseconds);
        ticks += milliseconds;
        if (on_delay) on_delay(milliseconds);
    }
    // Waits for a change are delays too, cut short by the tool's end;
    // `watched` gets their paths.
    std::vector<Text> watched;
    void wait_for_change(const Text& path, unsigned milliseconds) override {
        watched.push_back(path);
        if (tool_ends_at && !tool_ended_by_end_tool && *tool_ends_at > ticks && *tool_ends_at - ticks < milliseconds)
            milliseconds = *tool_ends_at - ticks;
        pumping_delay(milliseconds);
    }
};

// Records what the monitor shows; the bar behaves like a progress control
// (positions are clamped to its range).
class FakeView : public detection::DetectionView {
public:
    int low = 0, high = 100, pos = 0;
    std::vector<int> positions;                 // every position set
    std::vector<std::pair<int, Text>> stages;   // (position when written, text)
    Text values, captions, recommendation, status;
    bool result_look = false;
    std::function<void(int)> on_position_read;  // called with the position read

    int position() override {
        if (on_position_read) on_position_read(pos);
        return pos;
    }
    void range(int& l, int& h) override { l = low; h = high; }
    void set_position(int p) override {
        pos = p < low ? low : p > high ? high : p;
        positions.push_back(pos);
    }
    void set_stage_text(const Text& text) override { stages.emplace_back(pos, text); }
    void show_summary(const Text& v, const Text& c) override { values = v; captions = c; }
    void show_result_look() override { result_look = true; }
    void show_recommendation(const Text& text) override { recommendation = text; }
    std::vector<detection::Windows11Result> windows11;  // every Windows 11 line shown
    void show_windows11(const detection::Windows11Result& result) override { windows11.push_back(result); }
    void set_status_text(const Text& text) override { status = text; }
    std::vector<detection::FailureMessage> failures;  // every failure shown
    std::function<void()> on_failure;
    void show_failure(const detection::FailureMessage& message) override {
        failures.push_back(message);
        if (on_failure) on_failure();
    }

    bool stop = false;  // what stop_requested answers
    int stop_checks = 0;
    bool stop_requested() override {
        ++stop_checks;
        return stop;
    }
};
