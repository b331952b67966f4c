// What the program tells the user when detection cannot go on: the message
// box's caption and text, chosen here from what went wrong, and the short
// line the window shows in place of the stage it had reached.
#pragma once

#include "app/detection/platform.h"
#include "app/detection/workspace.h"
#include "base/types.h"

namespace detection {

struct FailureMessage {
    Text caption;
    Text text;
    Text stage;  // replaces the window's stage line; empty: left as it is
};

// The status bar's text once detection has stopped short.
extern const char kStoppedStatusText[];  // "检测未完成"

// No drive could take the work folder: the drive walk's own box when no
// drive qualified at all (fixed, not the home drive, room enough), else the
// reasons each qualifying drive failed, in the system's words; or the
// program's own copy of the tool is damaged.
FailureMessage workspace_failure_message(const Workspace& workspace, Platform& platform);

// The tool ended without writing its report.
FailureMessage tool_ended_message(const Text& work_folder);
// The tool ran on past the time limit without a report and was ended.
FailureMessage tool_out_of_time_message(const Text& work_folder, unsigned time_limit_ms);

}  // namespace detection
