/*
 * Checks the exact wording shown when detection cannot go on. Failures in preparing the tool go
 * through workspace_failure_message, which reads the workspace's state and asks the platform for
 * the words of an error code, here scripted in FakePlatform. Failures of the tool once started use
 * two other functions that need only its folder and, for a time-out, the limit in milliseconds.
 */
#include "app/detection/failure_message.h"
#include "tests/detection/fake_platform.h"

#include <gtest/gtest.h>

namespace {

using detection::DriveFailure;
using Step = DriveFailure::Step;

// A default workspace has neither a damaged tool nor a recorded drive failure; that absence
// selects the disk space wording.
TEST(FailureMessage, NoQualifyingDriveKeepsTheDiskSpaceBox) {
    FakePlatform platform;
    const detection::FailureMessage message = detection::workspace_failure_message({}, platform);
    EXPECT_EQ(message.caption, "酷查提示：检测失败，可能磁盘空间不足！");
    EXPECT_EQ(message.text, "检测失败，请清理磁盘空间然后重试");
}

TEST(FailureMessage, ADamagedToolIsToldAsSuchNotAsDiskSpace) {
    FakePlatform platform;
    detection::Workspace workspace;
    workspace.tool_damaged = true;
    const detection::FailureMessage message = detection::workspace_failure_message(workspace, platform);
    EXPECT_EQ(message.caption, "酷查提示：检测失败，程序文件已损坏！");
    EXPECT_EQ(message.text, "本程序所带的检测工具已损坏，无法使用。\r\n请重新下载本程序，然后再运行。");
}

TEST(FailureMessage, DrivesThatFailedAreNamedWithTheSystemsWordsNotDiskSpace) {
    FakePlatform platform;
    // Code 1234 is left out on purpose: the fake then answers with an empty text, which makes the
    // message fall back to the number.
    platform.error_texts = {{5, "拒绝访问"}, {19, "介质受写入保护"}, {32, "另一个程序正在使用此文件，进程无法访问"}};
    struct Case {
        DriveFailure failure;
        Text line;
    };
    const Case cases[] = {
        {{Step::write, "D:\\ravovuv", 5}, "无法写入 D:\\ravovuv：拒绝访问"},
        {{Step::write, "E:\\ravovuv\\kcreport.exe", 19}, "无法写入 E:\\ravovuv\\kcreport.exe：介质受写入保护"},
        {{Step::remove, "D:\\ravovuv\\kcreport.COM", 32},
         "无法删除 D:\\ravovuv\\kcreport.COM：另一个程序正在使用此文件，进程无法访问"},
        {{Step::start, "D:\\ravovuv\\ravovuv.bat", 5}, "无法启动 D:\\ravovuv\\ravovuv.bat：拒绝访问"},
        {{Step::not_a_folder, "D:\\ravovuv", 0}, "无法使用 D:\\ravovuv：那里已有同名的文件或链接"},
        // The system has no words for the code: its number; no code: no reason.
        {{Step::write, "D:\\ravovuv", 1234}, "无法写入 D:\\ravovuv：错误代码 1234"},
        {{Step::write, "D:\\ravovuv", 0}, "无法写入 D:\\ravovuv"},
    };
    // The leading line break follows the one that ends the last failure line, so a blank line
    // separates the failures from the advice.
    const Text advice = "\r\n请确认磁盘没有写保护、有写入权限，\r\n且未被安全软件阻止，然后重新运行本程序。";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        detection::Workspace workspace;
        // Each case gets a fresh workspace with a single failure, so its line cannot be mixed with
        // an earlier one.
        workspace.failures = {c.failure};
        const detection::FailureMessage message = detection::workspace_failure_message(workspace, platform);
        EXPECT_EQ(message.caption, "酷查提示：检测失败，无法准备检测工具！");
        EXPECT_EQ(message.text, c.line + "\r\n" + advice);
    }
    // Every drive tried, one line each, in the order tried.
    detection::Workspace workspace;
    // Two failures share one copy of the advice, placed after the last line.
    workspace.failures = {cases[0].failure, cases[1].failure};
    EXPECT_EQ(detection::workspace_failure_message(workspace, platform).text,
              cases[0].line + "\r\n" + cases[1].line + "\r\n" + advice);
}

TEST(FailureMessage, TheToolsFailuresNameTheToolAndWhatToTry) {
    // Only the folder is passed in; the expected text shows the executable's name being appended
    // to it.
    const detection::FailureMessage ended = detection::tool_ended_message("D:\\ravovuv");
    EXPECT_EQ(ended.caption, "酷查提示：检测失败，检测工具意外结束！");
    EXPECT_EQ(ended.text,
              "检测工具没有得出结果就结束了，\r\n可能被安全软件拦截。\r\n"
              "请在安全软件中允许以下检测工具，\r\n然后重新运行本程序：\r\n"
              "D:\\ravovuv\\kcreport.exe");
    EXPECT_EQ(ended.stage, "检测工具意外结束");

    const detection::FailureMessage late = detection::tool_out_of_time_message("D:\\ravovuv", 60000);
    EXPECT_EQ(late.caption, "酷查提示：检测失败，检测超时！");
    EXPECT_EQ(late.text,
              "检测工具运行了 1 分钟仍未完成，已将其结束。\r\n"
              "可能被安全软件拦截，或电脑正忙。\r\n"
              "请关闭其他占用电脑的程序，\r\n在安全软件中允许以下检测工具，\r\n然后重新运行本程序：\r\n"
              "D:\\ravovuv\\kcreport.exe");
    EXPECT_EQ(late.stage, "检测超时");

    struct Case {
        unsigned limit;
        const char* duration;
    };
    // Whole minutes are told as minutes, other limits as seconds: 120000 gives 2 minutes, but
    // 90000 gives 90 seconds. Part of a second rounds up, so 4200 reads as 5 and not 4.
    for (const Case& c : {Case{120000, "运行了 2 分钟仍"}, Case{90000, "运行了 90 秒仍"}, Case{5000, "运行了 5 秒仍"},
                          Case{4200, "运行了 5 秒仍"}}) {
        // The words around the number are part of the search, so a 5 at the end of a longer number
        // would not match.
        EXPECT_NE(detection::tool_out_of_time_message("D:\\ravovuv", c.limit).text.find(c.duration), Text::npos)
            << c.limit;
    }
}

}  // namespace
