// The command line: hwcheck's batch line exactly as before, the new
// options, and one clear line for everything else.
#include <gtest/gtest.h>

#include <string>

#include "tools/kcreport/report/command_line.h"
#include "product_version.h"

namespace kcreport {
namespace {

TEST(CommandLine, AcceptedLines) {
    struct Case {
        const char* line;
        Action action;
        const char* report_name;
        bool write_ini;
        bool json;
        const char* json_path;
        bool serials;
        bool windows11;
    };
    const Case cases[] = {
        {"/r kcp /ini /SILENT /HW /NOICONS cpu.rpf", Action::Report, "kcp", true, false, "", false, false},
        {"", Action::Report, "report", true, false, "", false, false},
        {"/json", Action::Report, "report", false, true, "", false, false},
        {"-JSON out.json /serials", Action::Report, "report", false, true, "out.json", true, false},
        {"/json \"C:\\My Reports\\pc.json\"", Action::Report, "report", false, true, "C:\\My Reports\\pc.json", false,
         false},
        {"/json /r kcp", Action::Report, "kcp", true, true, "", false, false},
        {"/ini --json", Action::Report, "report", true, true, "", false, false},
        {"/json PROFILE.RPF", Action::Report, "report", false, true, "PROFILE.RPF", false, false},
        {"/win11", Action::Report, "report", false, false, "", false, true},
        {"-WIN11 /r kcp", Action::Report, "kcp", true, false, "", false, true},
        {"/win11 /json w11.json", Action::Report, "report", false, true, "w11.json", false, true},
        {"/?", Action::Help, "report", true, false, "", false, false},
        {"-h", Action::Help, "report", true, false, "", false, false},
        {"--HELP", Action::Help, "report", true, false, "", false, false},
        {"/nonsense /?", Action::Help, "report", true, false, "", false, false},
    };
    for (const Case& c : cases) {
        Text error;
        auto options = parse_command_line(c.line, &error);
        ASSERT_TRUE(options) << c.line << ": " << error;
        EXPECT_EQ(options->action, c.action) << c.line;
        if (c.action == Action::Help) continue;
        EXPECT_EQ(options->report_name, c.report_name) << c.line;
        EXPECT_EQ(options->write_ini, c.write_ini) << c.line;
        EXPECT_EQ(options->json, c.json) << c.line;
        EXPECT_EQ(options->json_path, c.json_path) << c.line;
        EXPECT_EQ(options->serials, c.serials) << c.line;
        EXPECT_EQ(options->windows11, c.windows11) << c.line;
    }
}

TEST(CommandLine, RefusedLinesNameWhatIsWrongOnOneLine) {
    struct Case {
        const char* line;
        const char* named;  // must appear in the message
    };
    const Case cases[] = {
        {"/x", "\"/x\""},
        {"/r kcp /ini /SILENT /HW /NOICONS /FAST cpu.rpf", "\"/FAST\""},
        {"--jsonx", "\"--jsonx\""},
        {"stray.txt", "\"stray.txt\""},
        {"/r", "\"/r\""},
        {"/r /ini", "\"/r\""},
        {"/r ..\\x", "\"..\\x\""},
        {"/r NUL", "\"NUL\""},
        {"/x\ny", "\"/x?y\""},  // a line break in a word stays out of the message
        {"/win11 /json", "/json"},  // both on standard output would mix a table into the JSON
        {"/json /WIN11 /r kcp", "/json"},
    };
    for (const Case& c : cases) {
        Text error;
        EXPECT_FALSE(parse_command_line(c.line, &error)) << c.line;
        EXPECT_NE(error.find(c.named), std::string::npos) << c.line << " -> " << error;
        EXPECT_NE(error.find("kcreport /?"), std::string::npos) << "usage hint: " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(CommandLine, ArgumentsFollowTheProgramName) {
    EXPECT_EQ(arguments_of("kcreport /r kcp /ini"), "/r kcp /ini");
    EXPECT_EQ(arguments_of("\"C:\\Program Files\\kc\\kcreport.exe\"  /json"), "/json");
    EXPECT_EQ(arguments_of("\"C:\\a b\\kcreport.exe\"/json"), "/json");
    EXPECT_EQ(arguments_of("kcreport.exe"), "");
    EXPECT_EQ(arguments_of("\"unterminated"), "");
}

TEST(CommandLine, HelpListsEveryOptionAndExitCode) {
    Text usage = usage_text();
    for (const char* option : {"/r", "/ini", "/json", "/serials", "/SILENT", "/HW", "/NOICONS", ".rpf", "/?", "-h",
                               "--help", "/win11", "  0 ", "  2 ", "  3 ", "  4 ", "  5 ", "kcreport " HW_VERSION_TEXT " "}) {
        EXPECT_NE(usage.find(option), std::string::npos) << option;
    }
    // Every line ends in CRLF, so it reads right in Notepad too.
    for (std::size_t at = usage.find('\n'); at != std::string::npos; at = usage.find('\n', at + 1)) {
        ASSERT_GT(at, 0u);
        EXPECT_EQ(usage[at - 1], '\r');
    }
}

TEST(CommandLine, WriteFailureNamesPathAndReason) {
    struct Case {
        unsigned long code;
        const char* reason;
    };
    const Case cases[] = {{3, "文件夹不存在"}, {5, "拒绝访问"}, {112, "磁盘已满"}, {39, "磁盘已满"},
                          {19, "写保护"},      {9999, "something odd"}};
    for (const Case& c : cases) {
        Text message = write_failure_message("D:\\out\\pc.json", c.code, "something odd.\r\n");
        EXPECT_NE(message.find("\"D:\\out\\pc.json\""), std::string::npos) << message;
        EXPECT_NE(message.find(c.reason), std::string::npos) << message;
        EXPECT_NE(message.find(std::to_string(c.code)), std::string::npos) << message;
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

}  // namespace
}  // namespace kcreport
