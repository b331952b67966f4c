// The detection workflow's view of a real Windows system.
#pragma once

#include "app/detection/platform.h"
#include "app/detection/pumping_delay.h"
#include "app/detection/report_ini.h"

#include <memory>

namespace detection {

class Win32Platform : public Platform {
public:
    Text logical_drive_strings() override;
    unsigned drive_type(const Text& root) override;
    bool free_bytes_available(const Text& root, std::uint64_t& bytes) override;
    bool environment(const char* name, Text& value) override;
    PathKind path_kind(const Text& path) override;
    bool create_folder(const Text& path) override;
    bool write_file(const Text& path, const std::uint8_t* data, std::size_t size) override;
    bool remove_file(const Text& path) override;
    bool file_exists(const Text& path) override;
    bool start_batch_hidden(const Text& batch_path, const Text& working_folder) override;
    bool tool_has_ended() override;
    void end_tool() override;
    std::uint32_t last_error() override { return last_error_; }
    Text error_text(std::uint32_t code) override;
    Text read_ini(const Text& path, const Text& section, const Text& key) override;
    int logical_processor_count() override;
    std::uint32_t tick_count() override;
    void pumping_delay(unsigned milliseconds) override;
    void wait_for_change(const Text& path, unsigned milliseconds) override;

private:
    // Notes the calling thread's last error; answers false for the caller.
    bool failed();

    std::uint32_t last_error_ = 0;
    // The started command interpreter, which runs the tool and ends with it,
    // and the job it runs in with everything it starts (none where the
    // system lets no job hold it).
    win::unique_handle tool_process_;
    win::unique_handle tool_job_;
    PumpingTimer timer_;  // the monitor waits every 20 ms while finishing: one timer for all
    Text watched_folder_;
    win::unique_change_notification watch_;  // on watched_folder_ and below
    // The report last read, and its size and time when it was.
    std::unique_ptr<ReportIni> report_;
    Text report_path_;
    WIN32_FILE_ATTRIBUTE_DATA report_seen_{};
};

// Keeps DLLs planted in the current folder out of the program's search path.
void remove_current_folder_from_dll_search();

}  // namespace detection
