/*
 * Turns a failed detection into the caption and text of a message box. A workspace failure is
 * sorted by cause, with a line for each drive that failed and the system's own words for the
 * error, asked from the platform. The two tool failures name the tool's full path, so that the
 * user can allow it in the security software. Only these two set a stage text; a workspace failure
 * leaves the window's stage line as it is.
 */
#include "app/detection/failure_message.h"

#include <string>

namespace detection {

const char kStoppedStatusText[] = "检测未完成";

namespace {

const char kSeparator[] = "：";

Text tool_path(const Text& work_folder) { return work_folder + "\\" + kToolFileName; }

// The system's words for an error, or its number when it has none.
Text reason(Platform& platform, std::uint32_t error) {
    // Zero stands for no system reason: the separator goes too, and the line ends after the path.
    if (error == 0) return Text();
    Text text = platform.error_text(error);
    if (text.empty()) text = "错误代码 " + std::to_string(error);
    return kSeparator + text;
}

Text failure_line(const DriveFailure& failure, Platform& platform) {
    switch (failure.step) {
    // A name already taken brings its own reason, so the error code is not looked at here.
    case DriveFailure::Step::not_a_folder:
        return "无法使用 " + failure.path + kSeparator + "那里已有同名的文件或链接";
    case DriveFailure::Step::remove:
        return "无法删除 " + failure.path + reason(platform, failure.error);
    case DriveFailure::Step::start:
        return "无法启动 " + failure.path + reason(platform, failure.error);
    case DriveFailure::Step::write:
    default:
        return "无法写入 " + failure.path + reason(platform, failure.error);
    }
}

// "1 分钟" for whole minutes, else "90 秒"; a part second counts whole.
Text duration_text(unsigned milliseconds) {
    // Rounds up: 1500 ms counts as 2 seconds, 60000 gives 60 and so "1 分钟", 90000 gives "90 秒".
    const unsigned seconds = (milliseconds + 999) / 1000;
    if (seconds >= 60 && seconds % 60 == 0) return std::to_string(seconds / 60) + " 分钟";
    return std::to_string(seconds) + " 秒";
}

}  // namespace

// The texts break their own lines, short enough that no system's message box
// wraps them elsewhere.
FailureMessage workspace_failure_message(const Workspace& workspace, Platform& platform) {
    FailureMessage message;
    // Tested before the drives: a damaged tool decides the message whatever failures were
    // collected.
    if (workspace.tool_damaged) {
        message.caption = "酷查提示：检测失败，程序文件已损坏！";
        message.text = "本程序所带的检测工具已损坏，无法使用。\r\n请重新下载本程序，然后再运行。";
        return message;
    }
    if (workspace.failures.empty()) {
        message.caption = "酷查提示：检测失败，可能磁盘空间不足！";
        message.text = "检测失败，请清理磁盘空间然后重试";
        return message;
    }
    message.caption = "酷查提示：检测失败，无法准备检测工具！";
    // Each line ends in a break, so the break that opens the closing advice leaves a blank line
    // between.
    for (const DriveFailure& failure : workspace.failures) message.text += failure_line(failure, platform) + "\r\n";
    message.text += "\r\n请确认磁盘没有写保护、有写入权限，\r\n且未被安全软件阻止，然后重新运行本程序。";
    return message;
}

FailureMessage tool_ended_message(const Text& work_folder) {
    FailureMessage message;
    message.caption = "酷查提示：检测失败，检测工具意外结束！";
    message.text = "检测工具没有得出结果就结束了，\r\n可能被安全软件拦截。\r\n"
                   "请在安全软件中允许以下检测工具，\r\n然后重新运行本程序：\r\n" +
                   tool_path(work_folder);
    message.stage = "检测工具意外结束";
    return message;
}

FailureMessage tool_out_of_time_message(const Text& work_folder, unsigned time_limit_ms) {
    FailureMessage message;
    message.caption = "酷查提示：检测失败，检测超时！";
    message.text = "检测工具运行了 " + duration_text(time_limit_ms) +
                   "仍未完成，已将其结束。\r\n可能被安全软件拦截，或电脑正忙。\r\n"
                   "请关闭其他占用电脑的程序，\r\n在安全软件中允许以下检测工具，\r\n然后重新运行本程序：\r\n" +
                   tool_path(work_folder);
    message.stage = "检测超时";
    return message;
}

}  // namespace detection
