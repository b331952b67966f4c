/*
 * Turns the program's command line into Options and builds the Chinese messages shown to the user.
 * arguments_of drops the program name; parse_command_line splits the rest into words, looks
 * through them for a help switch and then reads them in order. The first word it cannot accept
 * ends the parse through refuse, which fills the caller's Message and returns nothing. Text from
 * the user or the system goes into a Message with add_given, the tool's own wording with add.
 */
#include "tools/kcreport/report/command_line.h"

#include "product_version.h"

#include <cstdio>
#include <vector>

namespace kcreport {
namespace {

// The refusal text for /r states this limit as a written-out 64; change both together.
constexpr std::size_t kMaxNameLength = 64;
const char kHint[] = "输入 kcreport /? 查看用法。";

bool is_blank(wchar_t c) { return c == L' ' || c == L'\t'; }

std::vector<std::wstring> split_arguments(const std::wstring& line) {
    std::vector<std::wstring> words;
    std::wstring word;
    bool quoted = false;
    bool in_word = false;
    for (wchar_t c : line) {
        if (c == L'"') {
            // Quotes switch grouping on and off and are dropped, so a"b c"d is the single word "ab
            // cd". An unclosed quote runs to the end of the line.
            quoted = !quoted;
            // A quote alone starts a word, so "" comes through as an empty one.
            in_word = true;
        } else if (!quoted && is_blank(c)) {
            if (in_word) words.push_back(word);
            word.clear();
            in_word = false;
        } else {
            word.push_back(c);
            in_word = true;
        }
    }
    if (in_word) words.push_back(word);
    return words;
}

// Switch names and the .rpf ending are ASCII; nothing else is changed.
std::wstring upper(std::wstring text) {
    for (wchar_t& c : text) {
        if (c >= L'a' && c <= L'z') c = static_cast<wchar_t>(c - L'a' + L'A');
    }
    return text;
}

std::string upper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return text;
}

// A lone "/" or "-" is no switch but a plain word, so "/json -" takes "-" as the file name.
bool is_switch(const std::wstring& word) { return word.size() > 1 && (word[0] == L'/' || word[0] == L'-'); }

// "/json", "-JSON" and "--json" all name "JSON".
std::wstring switch_name(const std::wstring& word) {
    // "--" on its own leaves an empty name, which the parser refuses as unknown.
    std::size_t skip = word.compare(0, 2, L"--") == 0 ? 2 : 1;
    return upper(word.substr(skip));
}

bool is_help(const std::wstring& word) {
    if (!is_switch(word)) return false;
    std::wstring name = switch_name(word);
    return name == L"?" || name == L"H" || name == L"HELP";
}

bool ends_with(const std::wstring& text, const wchar_t* suffix) {
    std::wstring tail = suffix;
    // The comparison is exact, so the caller upper-cases the text first. The strict size test
    // means ".rpf" with nothing before it does not count.
    return text.size() > tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The word as ASCII; false when it holds anything else.
bool to_ascii(const std::wstring& word, std::string* ascii) {
    ascii->clear();
    for (wchar_t c : word) {
        // The test must precede the cast, which would turn U+0141, for one, into a plain 'A'.
        if (static_cast<unsigned long>(c) >= 0x80) return false;
        ascii->push_back(static_cast<char>(c));
    }
    return true;
}

// "<before>"word"<after>", the word as the caller gave it.
Message quoting(const char* before, const std::wstring& word, const char* after) {
    Message message(before);
    message.add("\"").add_given(word).add("\"").add(after);
    return message;
}

std::optional<Options> refuse(Message* error, const Message& message) {
    // error may be null; the caller then just gets the empty result.
    if (error) *error = Message("kcreport: ").add(message).add(kHint);
    return std::nullopt;
}

}  // namespace

std::wstring arguments_of(const std::wstring& command_line) {
    std::size_t pos = 0;
    if (!command_line.empty() && command_line[0] == L'"') {
        // A quoted name ends at its closing quote, blank or not.
        pos = command_line.find(L'"', 1);
        // Without a closing quote the whole line is taken as the program name and the arguments
        // are empty.
        pos = pos == std::wstring::npos ? command_line.size() : pos + 1;
    } else {
        while (pos < command_line.size() && !is_blank(command_line[pos])) ++pos;
    }
    while (pos < command_line.size() && is_blank(command_line[pos])) ++pos;
    return command_line.substr(pos);
}

bool is_safe_report_name(const std::string& name) {
    if (name.empty() || name.size() > kMaxNameLength || name[0] == '.') return false;
    if (name.find("..") != std::string::npos) return false;
    // The list has no slash, backslash or colon, so an accepted name cannot point to another
    // folder or drive.
    for (char c : name) {
        bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
                       c == '_' || c == '.';
        if (!allowed) return false;
    }
    if (name.back() == '.') return false;
    // Windows opens a device for these names whatever the extension.
    std::string stem = upper(name.substr(0, name.find('.')));
    // The stem ends at the first dot and is upper-cased, so "con.old.txt" is compared as "CON".
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CLOCK$"};
    for (const char* device : kDevices) {
        if (stem == device) return false;
    }
    // Exactly four characters are needed: "COM1" and "lpt9.txt" are refused, "COM10" is not.
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0) &&
        stem[3] >= '0' && stem[3] <= '9') {
        return false;
    }
    return true;
}

std::optional<Options> parse_command_line(const std::wstring& arguments, Message* error) {
    Options options;
    std::vector<std::wstring> words = split_arguments(arguments);
    // Help is looked for before anything else is judged, so "/bogus /?" shows the help instead of
    // an error.
    for (const std::wstring& word : words) {
        if (is_help(word)) {
            options.action = Action::Help;
            return options;
        }
    }
    // Kept apart from options.write_ini because the default depends on /json and /win11, which may
    // come later on the line.
    bool ini_asked = false;
    for (std::size_t i = 0; i < words.size(); ++i) {
        const std::wstring& word = words[i];
        if (!is_switch(word)) {
            // The profile of the batch line ("cpu.rpf"): accepted and ignored.
            if (ends_with(upper(word), L".RPF")) continue;
            return refuse(error, quoting("多余的参数 ", word, "。"));
        }
        std::wstring name = switch_name(word);
        if (name == L"R") {
            // A following switch means that the name was left out, so a report name cannot begin
            // with "-" although the character is allowed further in.
            if (i + 1 >= words.size() || is_switch(words[i + 1])) {
                return refuse(error, quoting("选项 ", word, " 缺少报告名。"));
            }
            const std::wstring& report_name = words[++i];
            // to_ascii must run first, as it fills options.report_name, which the name check then
            // reads.
            if (!to_ascii(report_name, &options.report_name) || !is_safe_report_name(options.report_name)) {
                return refuse(error, quoting("报告名 ", report_name,
                                             " 不可用（只可用字母、数字、-、_ 和 .，最多 64 个字符）。"));
            }
            // Naming a report asks for the INI file too, so "/json /r kcp" writes both.
            ini_asked = true;
        } else if (name == L"INI") {
            ini_asked = true;
        } else if (name == L"JSON") {
            options.json = true;
            // The file is optional: the next word is taken unless it is a switch, a name ending in
            // .rpf included.
            if (i + 1 < words.size() && !is_switch(words[i + 1])) options.json_path = words[++i];
        } else if (name == L"WIN11") {
            options.windows11 = true;
        } else if (name == L"SERIALS") {
            options.serials = true;
        } else if (name == L"SILENT" || name == L"HW" || name == L"NOICONS") {
            // Switches of the batch line; the tool never opens a window anyway.
        } else {
            return refuse(error, quoting("未知选项 ", word, "。"));
        }
    }
    // Tested after the loop because the two switches may come in either order.
    if (options.windows11 && options.json && options.json_path.empty()) {
        return refuse(error, Message("/win11 的表格写到屏幕，同时使用时请给 /json 一个文件名。"));
    }
    // With no output switch the INI report is written; /json or /win11 alone turns it off, and
    // /ini or /r turns it on again.
    options.write_ini = !(options.json || options.windows11) || ini_asked;
    return options;
}

Text usage_text() {
    // HW_VERSION_TEXT is joined to its neighbours at compile time, so it must be a string literal.
    // The option list is kept by hand and has to follow parse_command_line.
    return "kcreport " HW_VERSION_TEXT " —— 不用 WMI 的硬件检测报告工具（Windows XP 至 11）\r\n"
           "\r\n"
           "用法：\r\n"
           "  kcreport [/r 名称] [/ini] [/json [文件]] [/serials] [/win11] [/SILENT] [/HW] [/NOICONS] [配置.rpf]\r\n"
           "  kcreport /?\r\n"
           "\r\n"
           "选项（以 / 或 - 开头，不区分大小写）：\r\n"
           "  /r 名称        报告写入当前文件夹下的 Reports\\名称.ini（默认 report）\r\n"
           "  /ini           写 INI 报告；不带 /json 和 /win11 时总会写\r\n"
           "  /json [文件]   以 UTF-8 JSON 写出同样的信息（原子写入）；不给文件时写到标准输出\r\n"
           "  /serials       JSON 中包含序列号和 UUID（默认不含：它们能认出这台机器）\r\n"
           "  /win11         检查能否安装 Windows 11：逐项列出要求、读到的值和结果（通过/不通过/未知）；\r\n"
           "                 读不到的项（系统没有相应接口或拒绝访问）算作未知，不作猜测；\r\n"
           "                 不核对微软公布的处理器型号列表\r\n"
           "  /SILENT /HW /NOICONS\r\n"
           "                 为兼容保留，不起作用（本工具从不打开窗口）\r\n"
           "  配置.rpf       为兼容保留，不起作用\r\n"
           "  /?  -h  --help 显示本帮助\r\n"
           "\r\n"
           "退出码：\r\n"
           "  0  报告已写出（/win11：全部要求都满足）；某部分读取失败时其余部分照常写出，并在报告中注明失败的部分\r\n"
           "  2  命令行有误，未写任何文件\r\n"
           "  3  报告无法写出（会说明路径和原因）\r\n"
           "  4  （/win11）有不满足的要求\r\n"
           "  5  （/win11）没有不满足的要求，但有未能读取的项\r\n"
           "\r\n"
           "例：\r\n"
           "  kcreport /json              JSON 写到屏幕\r\n"
           "  kcreport /json pc.json      JSON 写到 pc.json\r\n"
           "  kcreport /win11             检查能否安装 Windows 11\r\n"
           "  kcreport /r kcp /ini        INI 写到 Reports\\kcp.ini\r\n";
}

Message quoted_path(const std::wstring& given, const std::wstring& full) {
    Message message("\"");
    message.add_given(given).add("\"");
    // The full path is added when it tells something new: a relative "pc.json" is shown with its
    // full path, a path given in full appears once.
    if (!full.empty() && full != given) message.add("（完整路径 \"").add_given(full).add("\"）");
    return message;
}

Message write_failure_message(const Message& what, unsigned long error_code, const std::wstring& system_message) {
    Message message("kcreport: 无法写入 ");
    message.add(what).add("：");
    Text reason;
    // The common codes get fixed wording, and system_message is used for the others. The code
    // number is added in both cases.
    switch (error_code) {
        case 2:   // ERROR_FILE_NOT_FOUND
        case 3:   // ERROR_PATH_NOT_FOUND
            reason = "文件夹不存在";
            break;
        case 5:  // ERROR_ACCESS_DENIED
            reason = "拒绝访问（只读，或没有写入权限）";
            break;
        case 19:  // ERROR_WRITE_PROTECT
            reason = "磁盘有写保护";
            break;
        case 15:  // ERROR_INVALID_DRIVE
        case 21:  // ERROR_NOT_READY
            reason = "驱动器不存在或没有就绪";
            break;
        case 32:  // ERROR_SHARING_VIOLATION
        case 33:  // ERROR_LOCK_VIOLATION
            reason = "文件正被其他程序使用";
            break;
        case 39:   // ERROR_HANDLE_DISK_FULL
        case 112:  // ERROR_DISK_FULL
            reason = "磁盘已满";
            break;
        case 123:  // ERROR_INVALID_NAME
        case 161:  // ERROR_BAD_PATHNAME
            reason = "路径或文件名无效";
            break;
        default: {
            // Trimmed in a copy; 0x3002 is the ideographic full stop that ends Chinese sentences.
            std::wstring text = system_message;
            // The system's sentences end in a line break and a full stop, which
            // would sit oddly before the code in brackets.
            while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n' || text.back() == L' ' ||
                                     text.back() == L'.' || text.back() == 0x3002)) {
                text.pop_back();
            }
            if (text.empty()) {
                reason = "系统错误";
            } else {
                // The system's text goes into the message directly, so reason stays empty and
                // adding it below changes nothing.
                message.add_given(text);
            }
        }
    }
    // 32 bytes are enough: in UTF-8 the fixed text takes 13, a 32-bit number at most 10 digits,
    // and the terminator one.
    char code[32];
    std::snprintf(code, sizeof code, "（错误 %lu）", error_code);
    return message.add(reason).add(code);
}

Text partial_report_message(const Text& failed_parts) {
    // The names are appended as they come, so the caller joins them and decides whether there is
    // anything to report.
    return "kcreport: 报告不完整，未能读取：" + failed_parts;
}

}  // namespace kcreport
