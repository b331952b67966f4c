// The command line: hwcheck's batch line exactly as before, the new
// options, and one clear line for everything else.
#include <gtest/gtest.h>

#include <string>

#include "tools/kcreport/report/command_line.h"
#include "product_version.h"
#include "tools/kcreport/report/long_path.h"

namespace kcreport {
namespace {

// UTF-8 of wide text, from UTF-16 (Windows) or UTF-32 (Linux) units alike.
std::string utf8(const std::wstring& wide) {
    std::string out;
    for (std::size_t i = 0; i < wide.size(); ++i) {
        unsigned long c = static_cast<unsigned long>(wide[i]) & 0x1FFFFF;
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < wide.size()) {
            c = 0x10000 + ((c - 0xD800) << 10) + ((static_cast<unsigned long>(wide[++i]) & 0xFFFF) - 0xDC00);
        }
        if (c < 0x80) {
            out += static_cast<char>(c);
        } else if (c < 0x800) {
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += static_cast<char>(0xE0 | (c >> 12));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (c >> 18));
            out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// A message as one string for searching: our own words as their code page
// 936 bytes, the given words as UTF-8 (they are compared with u8 literals).
std::string flat(const Message& message) {
    std::string out;
    for (const Message::Piece& piece : message.pieces()) out += piece.given ? utf8(piece.words) : piece.own;
    return out;
}

TEST(CommandLine, AcceptedLines) {
    struct Case {
        const wchar_t* line;
        Action action;
        const char* report_name;
        bool write_ini;
        bool json;
        const wchar_t* json_path;
        bool serials;
        bool windows11;
    };
    const Case cases[] = {
        {L"/r kcp /ini /SILENT /HW /NOICONS cpu.rpf", Action::Report, "kcp", true, false, L"", false, false},
        {L"", Action::Report, "report", true, false, L"", false, false},
        {L"/json", Action::Report, "report", false, true, L"", false, false},
        {L"-JSON out.json /serials", Action::Report, "report", false, true, L"out.json", true, false},
        {L"/json \"C:\\My Reports\\pc.json\"", Action::Report, "report", false, true, L"C:\\My Reports\\pc.json", false,
         false},
        // Paths keep every character: names outside every ANSI code page, a
        // surrogate pair, forward slashes and ".." as typed.
        {L"/json \"D:\\보고서 \U0001F642\\中文.json\"", Action::Report, "report", false, true,
         L"D:\\보고서 \U0001F642\\中文.json", false, false},
        {L"/json ../out/r\u00E9sum\u00E9.json", Action::Report, "report", false, true, L"../out/r\u00E9sum\u00E9.json", false,
         false},
        {L"/json /r kcp", Action::Report, "kcp", true, true, L"", false, false},
        {L"/ini --json", Action::Report, "report", true, true, L"", false, false},
        {L"/json PROFILE.RPF", Action::Report, "report", false, true, L"PROFILE.RPF", false, false},
        {L"/win11", Action::Report, "report", false, false, L"", false, true},
        {L"-WIN11 /r kcp", Action::Report, "kcp", true, false, L"", false, true},
        {L"/win11 /json w11.json", Action::Report, "report", false, true, L"w11.json", false, true},
        {L"/?", Action::Help, "report", true, false, L"", false, false},
        {L"-h", Action::Help, "report", true, false, L"", false, false},
        {L"--HELP", Action::Help, "report", true, false, L"", false, false},
        {L"/nonsense /?", Action::Help, "report", true, false, L"", false, false},
    };
    for (const Case& c : cases) {
        Message error;
        auto options = parse_command_line(c.line, &error);
        ASSERT_TRUE(options) << utf8(c.line) << ": " << flat(error);
        const std::string line = utf8(c.line);
        EXPECT_EQ(options->action, c.action) << line;
        if (c.action == Action::Help) continue;
        EXPECT_EQ(options->report_name, c.report_name) << line;
        EXPECT_EQ(options->write_ini, c.write_ini) << line;
        EXPECT_EQ(options->json, c.json) << line;
        EXPECT_TRUE(options->json_path == c.json_path) << line << " -> " << utf8(options->json_path);
        EXPECT_EQ(options->serials, c.serials) << line;
        EXPECT_EQ(options->windows11, c.windows11) << line;
    }
}

TEST(CommandLine, RefusedLinesNameWhatIsWrongOnOneLine) {
    struct Case {
        const wchar_t* line;
        const char* named;  // must appear in the message: our words in code page 936, the user's as UTF-8
    };
    const Case cases[] = {
        {L"/x", "\"/x\""},
        {L"/r kcp /ini /SILENT /HW /NOICONS /FAST cpu.rpf", "\"/FAST\""},
        {L"--jsonx", "未知选项 \"--jsonx\""},
        {L"stray.txt", "多余的参数 \"stray.txt\""},
        {L"/r", "选项 \"/r\" 缺少报告名"},
        {L"/r /ini", "\"/r\""},
        {L"/r ..\\x", "报告名 \"..\\x\" 不可用"},
        {L"/r NUL", "\"NUL\""},
        {L"/x\ny", "\"/x?y\""},  // a line break in a word stays out of the message
        {L"/win11 /json", "/json"},  // both on standard output would mix a table into the JSON
        {L"/json /WIN11 /r kcp", "/json"},
        // The user's words come back as typed, not as the ANSI code page could hold them.
        {L"/r 보고서\U0001F642", u8"\"보고서\U0001F642\""},
        {L"\"D:\\中文 보고서.json\"", u8"\"D:\\中文 보고서.json\""},
    };
    for (const Case& c : cases) {
        Message error;
        EXPECT_FALSE(parse_command_line(c.line, &error)) << utf8(c.line);
        const std::string text = flat(error);
        EXPECT_NE(text.find(c.named), std::string::npos) << utf8(c.line) << " -> " << text;
        EXPECT_EQ(text.compare(0, 10, "kcreport: "), 0) << text;
        EXPECT_NE(text.find("kcreport /?"), std::string::npos) << "usage hint: " << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
}

TEST(CommandLine, ArgumentsFollowTheProgramName) {
    EXPECT_TRUE(arguments_of(L"kcreport /r kcp /ini") == L"/r kcp /ini");
    EXPECT_TRUE(arguments_of(L"\"C:\\Program Files\\kc\\kcreport.exe\"  /json") == L"/json");
    EXPECT_TRUE(arguments_of(L"\"C:\\a b\\kcreport.exe\"/json") == L"/json");
    // (Literals outside every code page stay out of the macros, which quote their arguments in code page 936.)
    const std::wstring unicode_folder = L"\"D:\\보고서 \U0001F642\\kcreport.exe\" /json \U0001F642.json";
    EXPECT_TRUE(arguments_of(unicode_folder) == L"/json \U0001F642.json");
    EXPECT_TRUE(arguments_of(L"kcreport.exe") == L"");
    EXPECT_TRUE(arguments_of(L"\"unterminated") == L"");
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

TEST(CommandLine, WriteFailureNamesPathAsGivenAndReason) {
    struct Case {
        unsigned long code;
        const char* reason;  // our words, or the system's (given as UTF-8 here)
    };
    const Case cases[] = {{3, "文件夹不存在"},  {5, "拒绝访问（只读，或没有写入权限）"},
                          {112, "磁盘已满"},    {39, "磁盘已满"},
                          {19, "磁盘有写保护"}, {9999, u8"시스템 오류 \U0001F642"}};
    const std::wstring given = L"보고서 \U0001F642/../pc.json";
    const std::string given_quoted = u8"\"보고서 \U0001F642/../pc.json\"";
    for (const Case& c : cases) {
        // The system's text in another language than ours, with its line break and full stop.
        Message message = write_failure_message(quoted_path(given, L"D:\\work\\pc.json"), c.code,
                                                L"시스템 오류 \U0001F642.\r\n");
        const std::string text = flat(message);
        EXPECT_NE(text.find(given_quoted), std::string::npos) << text;
        EXPECT_NE(text.find("\"D:\\work\\pc.json\""), std::string::npos) << "the full path too: " << text;
        const std::string reason_and_code = std::string("：") + c.reason + "（错误 " + std::to_string(c.code) + "）";
        EXPECT_NE(text.find(reason_and_code), std::string::npos) << text;
        EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    }
    // A path that reads the same in full is named once; the system's text
    // without words of its own gives way to ours.
    const std::string text =
        flat(write_failure_message(quoted_path(L"D:\\pc.json", L"D:\\pc.json"), 9999, L".\r\n"));
    EXPECT_EQ(text, "kcreport: 无法写入 \"D:\\pc.json\"：系统错误（错误 9999）");
}

TEST(LongPath, FullPathsTakeThePrefixThatLiftsMaxPath) {
    struct Case {
        const wchar_t* full;
        const wchar_t* extended;
    };
    const Case cases[] = {
        {L"C:\\r\\pc.json", L"\\\\?\\C:\\r\\pc.json"},
        {L"d:\\", L"\\\\?\\d:\\"},
        {L"\\\\server\\share\\보고서.json", L"\\\\?\\UNC\\server\\share\\보고서.json"},
        {L"\\\\?\\C:\\kept", L"\\\\?\\C:\\kept"},
        {L"\\\\?\\UNC\\s\\x", L"\\\\?\\UNC\\s\\x"},
        {L"\\\\.\\NUL", L"\\\\.\\NUL"},  // a device: no file name to lift
        {L"relative\\x", L"relative\\x"},    // never made full: the prefix would stop that
    };
    for (const Case& c : cases) {
        const std::wstring extended = extended_length_path(c.full);
        EXPECT_TRUE(extended == c.extended) << utf8(c.full) << " -> " << utf8(extended);
    }
}

TEST(LongPath, TemporaryFileSitsBesideTheTargetUnderAShortName) {
    // A last name of 250 characters leaves no room for a suffix on it
    // (names stop at 255); the temporary name does not grow with it.
    const std::wstring folder = L"\\\\?\\D:\\" + std::wstring(300, L'\uBCF4') + L"\\";
    const std::wstring temporary = temporary_path_beside(folder + std::wstring(250, L'x'), 4242, 3);
    EXPECT_TRUE(temporary == folder + L"kcreport.4242.3.tmp") << utf8(temporary);
    EXPECT_FALSE(temporary_path_beside(folder + L"a.json", 4242, 0) ==
                 temporary_path_beside(folder + L"a.json", 4242, 1));
}

}  // namespace
}  // namespace kcreport
