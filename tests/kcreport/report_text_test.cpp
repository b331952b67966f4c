// Report wording, code page 936 handling, the INI document and the command line.
#include <gtest/gtest.h>

#include <string>

#include "tools/kcreport/parsers/gbk_text.h"
#include "tools/kcreport/report/command_line.h"
#include "tools/kcreport/report/ini_document.h"
#include "tools/kcreport/report/report_text.h"

namespace kcreport {
namespace {

// Limits count bytes, and a character that would straddle the limit is dropped whole. With a limit
// of 3, the cut falls inside the second character and leaves the first one's two bytes.
TEST(GbkText, CutNeverSplitsADoubleByteCharacter) {
    const std::string text = "中文ab";  // D6 D0 CE C4 61 62
    // Proves that the literals are compiled as code page 936. In UTF-8 the same text would take 8
    // bytes, and the limits below would mean something else.
    ASSERT_EQ(text.size(), 6u);
    EXPECT_EQ(gbk::cut(text, 1), "");
    EXPECT_EQ(gbk::cut(text, 3), "中");
    EXPECT_EQ(gbk::cut(text, 4), "中文");
    EXPECT_EQ(gbk::cut(text, 5), "中文a");
    EXPECT_EQ(gbk::cut(text, 100), text);
    // A trail byte may be '\' (0x5C) or '|': it still belongs to its lead byte.
    const std::string backslash_trail = "a\x95\x5C" "b";
    // A limit of 2 falls between 95 and 5C. Keeping the lone 95 would let it pair up with whatever
    // is appended next.
    EXPECT_EQ(gbk::cut(backslash_trail, 2), "a");
    EXPECT_EQ(gbk::cut(backslash_trail, 3), "a\x95\x5C");
}

// Runs of blanks, line breaks and control characters shrink to one blank, and those at the ends
// vanish. The text with a NUL is given its length of 10, since otherwise it would end after "nul".
// With a limit of 4, "ab 中文" loses the half character and then the blank before it, leaving "ab".
TEST(GbkText, CleanValueMakesOneTidyLine) {
    const std::pair<std::string, std::string> cases[] = {
        {"  Intel(R)   Core(TM)\t i5 \r\n", "Intel(R) Core(TM) i5"},
        {"line1\r\nline2", "line1 line2"},
        {std::string("nul\0inside", 10), "nul inside"},
        {"\x7F\x01", ""},
        {"ends with a lead byte \xB0", "ends with a lead byte ?"},
        {"显卡\x95\x5C", "显卡\x95\x5C"},
    };
    for (const auto& c : cases) EXPECT_EQ(gbk::clean_value(c.first, 255), c.second) << c.first;
    // Cut to the limit, without a blank left at the end.
    EXPECT_EQ(gbk::clean_value("ab 中文", 4), "ab");
    // A text without double-byte characters fills the limit exactly.
    EXPECT_EQ(gbk::clean_value(std::string(300, 'x'), 255).size(), 255u);
}

// The name follows /r or -R in either case, and the other switches and the stray file name on the
// line do no harm. A refused name gives an empty result, not the default name.
TEST(CommandLine, ReportNameFromTheBatchLineAndUnsafeNamesRefused) {
    auto options = parse_command_line(L"/r kcp /ini /SILENT /HW /NOICONS cpu.rpf");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->report_name, "kcp");
    options = parse_command_line(L"-R \"Report-2.x\" /INI");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->report_name, "Report-2.x");
    // Leaving out /r is fine and gives "report", whereas /r with nothing after it is refused
    // below.
    options = parse_command_line(L"/ini /silent");
    ASSERT_TRUE(options);
    EXPECT_EQ(options->report_name, "report");

    // The name becomes part of a file name, so separators, drive colons and ".." are refused
    // because they could lead to another folder. Windows reserves device names such as NUL even
    // with an extension, and drops a dot at the end of a name. Names outside ASCII are refused
    // too, which covers letters that merely look Latin.
    const wchar_t* refused[] = {
        L"/r", L"/r ..", L"/r ..\\..\\Windows\\x", L"/r a/b", L"/r a\\b", L"/r C:x", L"/r .hidden", L"/r name.",
        L"/r con", L"/r NUL.txt", L"/r COM1", L"/r lpt9.ini", L"/r \"two words\"", L"/r 名字",
        L"/r k\u0441p",  // a Cyrillic letter that looks Latin
        L"/r aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",  // 65
    };
    for (std::size_t i = 0; i < sizeof refused / sizeof refused[0]; ++i) {
        // Reports the index because some of these names would not print legibly.
        EXPECT_FALSE(parse_command_line(refused[i])) << "case " << i;
    }
    // 64 characters is the longest name allowed; the list above ends with one of 65.
    EXPECT_TRUE(is_safe_report_name(std::string(64, 'a')));
    // The reserved names stop at COM9, so a check on the prefix "COM1" alone would wrongly refuse
    // this one.
    EXPECT_TRUE(is_safe_report_name("COM10"));
}

// Sections and keys keep the order in which they were first set, even when calls for different
// sections alternate. A blank line separates sections, and none follows the last.
TEST(IniDocument, RendersSectionsInOrderWithCrlfAndSkipsEmptyValues) {
    IniDocument ini;
    ini.set("系统摘要", "计算机|操作系统", "Windows XP");
    ini.set("DMI", "内存设备1|内存设备|大小", "2048 MB");
    ini.set("系统摘要", "主板|主板名称", "  \r\n ");  // nothing to say: left out
    ini.set("系统摘要", "主板|处理器名称", "CPU\r\nwith a break ");
    // Sets an existing key again: the new value must appear once, in the first position, and not
    // as a second line.
    ini.set("系统摘要", "计算机|操作系统", "Windows 7");  // replaces, keeps its place
    EXPECT_EQ(ini.render(),
              "[系统摘要]\r\n计算机|操作系统=Windows 7\r\n主板|处理器名称=CPU with a break\r\n\r\n"
              "[DMI]\r\n内存设备1|内存设备|大小=2048 MB\r\n");
    EXPECT_FALSE(ini.has("系统摘要", "主板|主板名称"));

    // A section whose values are all empty must not leave its bare heading behind.
    IniDocument only_empty;
    only_empty.set("DMI", "x", "");
    EXPECT_EQ(only_empty.render(), "");

    IniDocument long_value;
    std::string value;
    // Two bytes each make 400 bytes. A cut at 255 would split the 128th character, so 127 of them
    // remain.
    for (int i = 0; i < 200; ++i) value += "中";
    long_value.set("S", "k", value);
    EXPECT_EQ(long_value.get("S", "k").size(), 254u);  // 127 whole characters
}

// OsFacts is filled by position: name, service pack, major, minor, build, then three flags. The
// second flag adds "Home Edition" and the last picks 64 or 32 位, so a field inserted in between
// would silently shift the meaning of these rows.
TEST(ReportText, OperatingSystemLine) {
    OsFacts win7{"Windows 7 Ultimate", "Service Pack 1", 6, 1, 7601, true, false, true};
    EXPECT_EQ(os_value(win7), "Windows 7 Ultimate Service Pack 1 (6.1.7601, 64 位)");
    // Windows 11 still reports the name "Windows 10" and version 10.0, so the build number has to
    // decide: 22631 is renamed, 19045 below is not.
    OsFacts win11{"Windows 10 Pro", "", 10, 0, 22631, true, false, true};
    EXPECT_EQ(os_value(win11), "Windows 11 Pro (10.0.22631, 64 位)");
    OsFacts win10{"Windows 10 Home", "", 10, 0, 19045, true, false, false};
    EXPECT_EQ(os_value(win10), "Windows 10 Home (10.0.19045, 32 位)");
    OsFacts xp_home{"Microsoft Windows XP", "Service Pack 3", 5, 1, 2600, true, true, false};
    EXPECT_EQ(os_value(xp_home), "Microsoft Windows XP Home Edition Service Pack 3 (5.1.2600, 32 位)");
    // Without a product name, the name is derived from version 6.1.
    OsFacts unnamed{"", "", 6, 1, 7600, true, false, false};
    EXPECT_EQ(os_value(unnamed), "Windows 7 (6.1.7600, 32 位)");
}

// The counts are cores, then threads. A core count of 0 means unknown and drops that half of the
// bracket, and a blank name gives an empty line whatever the counts are.
TEST(ReportText, ProcessorLineKeepsNamesTheRecommendationLooksFor) {
    EXPECT_EQ(cpu_value("       Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz", 4, 4),
              "Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz (4 核 / 4 线程)");
    EXPECT_EQ(cpu_value("Intel(R) Pentium(R) CPU G2020 @ 2.90GHz", 0, 2),
              "Intel(R) Pentium(R) CPU G2020 @ 2.90GHz (2 线程)");
    EXPECT_EQ(cpu_value("AMD A4-5300 APU with Radeon(tm) HD Graphics", 2, 2),
              "AMD A4-5300 APU with Radeon(tm) HD Graphics (2 核 / 2 线程)");
    EXPECT_EQ(cpu_value("   ", 2, 2), "");
}

// Disk sizes use decimal units as on the drive's label: 34359738368 bytes is 32 * 2^30 but is
// shown as 34 GB. Small disks keep one decimal, as in 7.8 GB. A nameless disk with a known size
// gets a general word for its name.
TEST(ReportText, DiskLineNamesSizeBusAndVirtualDisks) {
    EXPECT_EQ(disk_value("WDC WD5000AAKX", 500107862016ull, "SATA", false), "WDC WD5000AAKX (500 GB, SATA)");
    EXPECT_EQ(disk_value("SanDisk Cruzer", 7800000000ull, "USB", false), "SanDisk Cruzer (7.8 GB, USB)");
    EXPECT_EQ(disk_value("VBOX HARDDISK", 34359738368ull, "SATA", true), "VBOX HARDDISK (34 GB, SATA, 虚拟磁盘)");
    EXPECT_EQ(disk_value("Disk", std::nullopt, "", false), "Disk");
    EXPECT_EQ(disk_value("", 82252800000ull, "SCSI", false), "磁盘 (82 GB, SCSI)");
    EXPECT_EQ(disk_value("", std::nullopt, "", false), "");
}

// Five entries shrink to two: the blank name is dropped and equal names are merged. The memory
// size is taken from whichever duplicate knows it, so the Intel entry gets its 2 GB from the last
// row although its first row has none.
TEST(ReportText, AdaptersPrimaryFirstOnceEachWithMemory) {
    std::vector<Adapter> adapters = {
        {"Intel(R) HD Graphics 4000", false, std::nullopt},
        {"NVIDIA GeForce GTX 1060 6GB", true, std::nullopt},
        {"NVIDIA GeForce GTX 1060 6GB", true, 6442450944ull},  // second output of the same card
        {"  ", false, 1024},
        {"Intel(R) HD Graphics 4000", false, 2147483648ull},
    };
    std::vector<Adapter> ordered = order_adapters(adapters);
    ASSERT_EQ(ordered.size(), 2u);
    EXPECT_EQ(adapter_value(ordered[0]), "NVIDIA GeForce GTX 1060 6GB (6 GB)");
    EXPECT_EQ(adapter_value(ordered[1]), "Intel(R) HD Graphics 4000 (2 GB)");
    // Unlike disks, adapter memory is counted in powers of two: 268435456 / 2^20 = 256 MB, and
    // from 1 GB on in units of 2^30.
    EXPECT_EQ(adapter_value({"VGA", false, 268435456ull}), "VGA (256 MB)");
    EXPECT_EQ(adapter_value({"Card", false, 1610612736ull}), "Card (1.5 GB)");
    // Zero bytes is treated as unknown, not printed as "0 MB".
    EXPECT_EQ(adapter_value({"Card", false, 0}), "Card");
}

TEST(ReportText, MonitorMemoryChipsetAndBoardLines) {
    EXPECT_EQ(monitor_value("DELL U2412M", 241), "DELL U2412M (24.1 英寸)");
    EXPECT_EQ(monitor_value("DELL U2412M", 240), "DELL U2412M (24 英寸)");
    EXPECT_EQ(monitor_value("Generic Non-PnP Monitor", 0), "Generic Non-PnP Monitor");

    // Windows manages a little less than is installed, so the total is rounded up to a multiple of
    // 64 MB: 24105.1 / 64 = 376.6, which becomes 377 * 64 = 24128. An exact multiple stays as it
    // is, and 0 stays 0.
    EXPECT_EQ(installed_mb_from_os_total(25276014592ull), 24128u);  // 24105.1 MB managed
    EXPECT_EQ(installed_mb_from_os_total(4294967296ull), 4096u);
    EXPECT_EQ(installed_mb_from_os_total(1), 64u);
    EXPECT_EQ(installed_mb_from_os_total(0), 0u);
    EXPECT_EQ(module_size_value(4096), "4096 MB");

    // Host bridges come first, and a name listed twice is written once.
    EXPECT_EQ(chipset_value({"Intel(R) 4th Gen Core processor DRAM Controller - 0C00"},
                            {"Intel(R) H81 Express Chipset LPC Controller - 8C5C",
                             "Intel(R) H81 Express Chipset LPC Controller - 8C5C"}),
              "Intel(R) 4th Gen Core processor DRAM Controller - 0C00 / Intel(R) H81 Express Chipset LPC Controller - 8C5C");
    EXPECT_EQ(chipset_value({}, {}), "");

    EXPECT_EQ(board_value("ASUSTeK COMPUTER INC.", "P8H61-M LX3"), "ASUSTeK COMPUTER INC. P8H61-M LX3");
    // The product already begins with the maker, so the maker is not repeated. Filler texts such
    // as "Default string" are dropped from either half.
    EXPECT_EQ(board_value("Dell Inc.", "Dell Inc. 0YXT71"), "Dell Inc. 0YXT71");
    EXPECT_EQ(board_value("To be filled by O.E.M.", "H61M-DS2"), "H61M-DS2");
    EXPECT_EQ(board_value("Default string", "Default string"), "");
}

// Firmware names are enough without a CPU signature, and the KVM signature is enough without
// firmware names. The Hyper-V signature needs Microsoft's firmware names beside it, since a
// physical Dell shows the same signature.
TEST(ReportText, VirtualMachineFromFirmwareOrCpuSignature) {
    struct Case {
        const char* cpuid;
        const char* maker;
        const char* product;
        const char* bios;
        const char* expected;
    };
    const Case cases[] = {
        {"", "innotek GmbH", "VirtualBox", "innotek GmbH", "VirtualBox"},
        {"VMwareVMware", "VMware, Inc.", "VMware Virtual Platform", "Phoenix", "VMware"},
        {"KVMKVMKVM", "", "", "", "QEMU/KVM"},
        {"", "QEMU", "Standard PC (i440FX + PIIX, 1996)", "SeaBIOS", "QEMU/KVM"},
        {"Microsoft Hv", "Microsoft Corporation", "Virtual Machine", "Microsoft Corporation", "Hyper-V"},
        // A host running Windows with virtualisation-based security sees Hyper-V too.
        {"Microsoft Hv", "Dell Inc.", "OptiPlex 7010", "Dell Inc.", ""},
        {"", "ASUSTeK COMPUTER INC.", "P8H61-M LX3", "American Megatrends Inc.", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(virtual_machine_name(c.cpuid, c.maker, c.product, c.bios), c.expected) << c.product;
    }
}

}  // namespace
}  // namespace kcreport
