// The report is read from its own bytes as code page 936, the same on every
// system: these cases hold whatever code page the tests run under.
#include "app/detection/report_ini.h"

#include <gtest/gtest.h>

namespace {

using detection::ReportIni;

TEST(ReportIni, EachSlotReadsItsOwnKeyAfterADoubleByteCharacter) {
    // "器" is C6 F7: a reader that took F7 for a lead byte (code page 932)
    // would swallow the slot number, and every slot would read slot 1.
    const ReportIni report(
        "[系统摘要]\r\n"
        "显示设备|3D 加速器1=AMD Radeon HD 7540D\r\n"
        "存储设备|硬盘驱动器1=ST1000DM003\r\n"
        "存储设备|硬盘驱动器2=Samsung SSD 850 EVO\r\n");
    EXPECT_EQ(report.value("系统摘要", "显示设备|3D 加速器1"), "AMD Radeon HD 7540D");
    EXPECT_EQ(report.value("系统摘要", "显示设备|3D 加速器2"), "");
    EXPECT_EQ(report.value("系统摘要", "存储设备|硬盘驱动器1"), "ST1000DM003");
    EXPECT_EQ(report.value("系统摘要", "存储设备|硬盘驱动器2"), "Samsung SSD 850 EVO");
    EXPECT_EQ(report.value("系统摘要", "存储设备|硬盘驱动器3"), "");
}

TEST(ReportIni, NamesCompareWithoutTheCaseOfAsciiLettersOnly) {
    // "癆" is B0 41 and "癮" B0 61: their trail bytes are "A" and "a".
    const ReportIni report("[dmi]\nMemory Size=4096\n癆=first\n");
    EXPECT_EQ(report.value("DMI", "memory size"), "4096");
    EXPECT_EQ(report.value("DMI", "癆"), "first");
    EXPECT_EQ(report.value("DMI", "癮"), "");
}

TEST(ReportIni, ValuesAsTheProfileRulesGiveThem) {
    const struct {
        const char* line;
        const char* value;
    } cases[] = {
        {"  key  =  spaced value \t", "spaced value"},
        {"key=\"quoted\"", "quoted"},
        {"key='single'", "single"},
        {"key=\"half", "\"half"},
        {"key=\"mixed'", "\"mixed'"},
        {"key=a=b", "a=b"},
        {"key=", ""},
        {"key", ""},
    };
    for (const auto& c : cases) {
        const ReportIni report(Text("[s]\r\n") + c.line + "\r\n");
        EXPECT_EQ(report.value("s", "key"), c.value) << c.line;
    }
}

TEST(ReportIni, TheFirstSectionAndKeyOfANameCount) {
    const ReportIni report(
        "orphan=before any section\n"
        "[a]\nk=1\nk=2\n"
        "[b]\nk=3\n"
        "[A]\nk=4\nonly=later\n");
    EXPECT_EQ(report.value("a", "k"), "1");
    EXPECT_EQ(report.value("b", "k"), "3");
    EXPECT_EQ(report.value("a", "only"), "");
    EXPECT_EQ(report.value("a", "orphan"), "");
    EXPECT_EQ(report.value("missing", "k"), "");
}

TEST(ReportIni, BracketsInsideDoubleByteCharactersAreText) {
    // "癩" is B0 5D: its trail byte is "]".
    const ReportIni report("[ 癩疮 ]\n癩=yes\n");
    EXPECT_EQ(report.value("癩疮", "癩"), "yes");
}

TEST(ReportIni, LongValuesAreCutOnACharacterBoundary) {
    const Text ascii(10300, 'x');
    // 10239 is odd: a run of double-byte characters from an even start ends
    // one byte short.
    Text chinese;
    for (int i = 0; i < 5200; ++i) chinese += "汉";
    const ReportIni report("[s]\na=" + ascii + "\nb=" + chinese + "\n");
    EXPECT_EQ(report.value("s", "a"), Text(10239, 'x'));
    EXPECT_EQ(report.value("s", "b"), chinese.substr(0, 10238));
}

}  // namespace
