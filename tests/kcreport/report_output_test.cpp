// The INI report and the JSON output written from one Inventory: the INI
// bytes hwcheck reads stay exactly what they were, the JSON is always valid.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "tests/kcreport/golden_ini.h"
#include "tests/kcreport/json_check.h"
#include "tools/kcreport/report/ini_report.h"
#include "tools/kcreport/report/json_report.h"

namespace kcreport {
namespace {

// A desktop with firmware tables, eight modules, two adapters and monitors.
Inventory rich_machine() {
    // Two tests depend on these exact values: the INI golden bytes and the JSON checks. Changing
    // one here means changing golden::kRichMachineIni and the matching expectations with it.
    Inventory inv;
    inv.os.product_name = "Windows 7 Ultimate";
    inv.os.service_pack = "Service Pack 1";
    inv.os.major = 6, inv.os.minor = 1, inv.os.build = 7601, inv.os.is_64bit = true;
    // The trailing blanks matter: the JSON test expects the name to end at "3.10GHz", so they show
    // that the brand string is trimmed.
    inv.cpu_brand = "Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz   ";
    inv.cpu_cores = 4, inv.cpu_threads = 4;
    inv.bios = BiosFacts{"American Megatrends Inc.", "2.10", "03/15/2012"};
    inv.system = ProductFacts{"Dell Inc.", "OptiPlex 790", "01", "7XJ2K4J", "4C4C4544-0058-4A10-8032-B7C04F4B344A"};
    inv.board = ProductFacts{"Dell Inc.", "0HY9JP", "A01", "/7XJ2K4J/CN7016", ""};
    inv.virtual_machine = "";
    inv.host_bridges = {"Intel(R) Xeon(R) E3 - 1200/2nd Generation Intel(R) Core(TM) Processor Family DRAM Controller - 0100"};
    inv.isa_bridges = {"Intel(R) Q65 Express Chipset Family LPC Interface Controller - 1C22"};
    // Adapter memory is in bytes, and nullopt means the size could not be told, which is different
    // from zero bytes.
    inv.adapters = {{"NVIDIA GeForce GTX 1060 6GB", true, 6442450944ull}, {"Intel(R) HD Graphics", false, std::nullopt}};
    // Monitor diagonals are in tenths of an inch, so 240 is 24 inches; 0 stands for an unknown
    // size.
    inv.monitors = {{"DELL U2412M", 240, true}, {"Generic PnP Monitor", 0, false}};
    // The nameless second disk is left out of the INI report but keeps its place in the JSON
    // array. That is why the JSON test expects four disks and finds the virtual one at index 3.
    inv.disks = {{"WDC WD5000AAKX-00ERMA0", 500107862016ull, "SATA", false, "WD-WCC2EKX12345"},
                 {"", std::nullopt, "", false, ""},  // nothing to tell: no line, no gap in the numbering
                 {"Samsung SSD 860 EVO 250GB", 250059350016ull, "SATA", false, "S3YJNB0K123456A"},
                 {"VBOX HARDDISK", 21474836480ull, "SATA", true, ""}};
    // Builds a module from a size in kilobytes, where nullopt is unknown, and a speed where 0 is
    // unknown. All modules share one serial number, which the serials test looks for.
    auto mod = [](std::optional<std::uint64_t> kb, const char* maker, const char* type, unsigned speed,
                  const char* locator, const char* part) {
        return ModuleFacts{kb, maker, type, speed, locator, part, "12345678"};
    };
    // The known sizes add up to 29360128 KB, which is 28 GB or 30064771072 bytes. The third module
    // has no size and adds nothing, yet it still counts as one of the eight.
    inv.modules = {
        mod(4194304, "Kingston", "DDR3", 1600, "DIMM_A1", "99U5471-012.A00LF"),
        mod(4194304, "", "DDR3", 1600, "DIMM_A2", "Not Specified"),
        mod(std::nullopt, "Samsung", "", 0, "DIMM_B1", ""),
        mod(2097152, "Samsung", "DDR3", 1333, "DIMM_B2", "M378B5773DH0-CH9"),
        mod(1048576, "Micron", "DDR3", 0, "", "8JTF12864AZ"),
        mod(1048576, "Micron", "DDR3", 1066, "DIMM_C2", ""),
        mod(8388608, "SK hynix", "DDR4", 2400, "DIMM_D1", "HMA81GU6AFR8N-UH"),
        mod(8388608, "SK hynix", "DDR4", 2400, "DIMM_D2", "HMA81GU6AFR8N-UH"),
    };
    // The OS figure is 32 GB while the modules add up to 28 GB. The gap lets the JSON test tell
    // which source the installed total was taken from.
    inv.os_memory = OsMemory{33554432, 34000000000ull};
    return inv;
}

// XP in VirtualBox: no firmware tables, memory only from the OS.
Inventory sparse_machine() {
    // The bios, system and board facts stay unset, as do the module list and the core count. Tests
    // that need one more fact copy this inventory and fill it in.
    Inventory inv;
    inv.os.major = 5, inv.os.minor = 1, inv.os.build = 2600;
    inv.cpu_brand = "Pentium(R) Dual-Core CPU E5200 @ 2.50GHz";
    inv.cpu_threads = 2;
    inv.virtual_machine = "VirtualBox";
    inv.disks = {{"本地磁盘 C:", 82252800000ull, "", false, ""}};
    inv.os_memory = OsMemory{8388608, 8500000000ull};
    return inv;
}

// Just enough of code page 936 for the fixtures: 你 (C4E3), 好 (BAC3).
std::uint32_t fake_decoder(const char* bytes, std::size_t length) {
    // A result of 0 tells the caller that the bytes are no known character, which the JSON tests
    // expect to see as U+FFFD.
    if (length != 2) return 0;
    // Both bytes must go through unsigned char. Where char is signed, C4 would be negative, the
    // sign bits would fill the upper part of the value, and the comparison with 0xC4E3 would fail.
    unsigned pair = (static_cast<unsigned char>(bytes[0]) << 8) | static_cast<unsigned char>(bytes[1]);
    if (pair == 0xC4E3) return 0x4F60;
    if (pair == 0xBAC3) return 0x597D;
    return 0;
}

// Renders the inventory and parses the text back, so each JSON test also proves that the output is
// well formed. The checks then look at parsed values and don't depend on spacing or on how a
// character was escaped.
json_check::Value parsed_json(const Inventory& inv, bool serials = false) {
    JsonOptions options;
    options.serials = serials;
    std::string text = render_json(inv, options, fake_decoder);
    std::string error;
    auto value = json_check::parse(text, &error);
    // EXPECT is used because ASSERT returns without a value and so can't stand in a function that
    // returns one. The excerpt is capped at 2000 bytes, since one of the inputs has a value of
    // 12000.
    EXPECT_TRUE(value) << error << "\n" << text.substr(0, 2000);
    // An empty Value after a failed parse keeps the code from reading an empty optional; the
    // failure itself is already recorded.
    return value ? *value : json_check::Value();
}

// The whole text is compared, so a change in line ends, key order or numbering fails here just as
// a changed value does.
TEST(IniReport, BytesMatchTheReportWrittenBeforeTheInventory) {
    EXPECT_EQ(ini_report(rich_machine()).render(), golden::kRichMachineIni);
    EXPECT_EQ(ini_report(sparse_machine()).render(), golden::kSparseMachineIni);
}

// The sparse machine has no board facts, so the system's maker and product fill the board line.
// Once system is emptied as well, the registry's pair takes over.
TEST(IniReport, BoardFallsBackToSystemThenRegistry) {
    Inventory inv = sparse_machine();
    inv.system = ProductFacts{"LENOVO", "20AN", "", "", ""};
    EXPECT_EQ(ini_report(inv).get("系统摘要", "主板|主板名称"), "LENOVO 20AN");
    inv.system.reset();
    inv.registry_board = ProductFacts{"ASUSTeK COMPUTER INC.", "P8H61-M LX", "", "", ""};
    EXPECT_EQ(ini_report(inv).get("系统摘要", "主板|主板名称"), "ASUSTeK COMPUTER INC. P8H61-M LX");
}

// A part that throws must not take the report down with it: read_part catches the exception, notes
// the part's name and lets the next part run.
TEST(PartialReport, FailedPartsAreNamedInBothReportsAndTheRestIsKept) {
    Inventory inv = sparse_machine();
    read_part(inv, "disks", [] { throw std::runtime_error("device gone"); });
    // This part succeeds and so must not appear in failed_parts. It also replaces the fixture's
    // 8388608 KB with 4194304 KB, which the INI shows as 4194304 / 1024 = 4096 MB.
    read_part(inv, "memory", [&] { inv.os_memory.installed_kb = 4194304; });
    ASSERT_EQ(inv.failed_parts, std::vector<std::string>{"disks"});

    IniDocument ini = ini_report(inv);
    // The INI names the failed part in Chinese for its reader, while the JSON keeps the internal
    // name "disks".
    EXPECT_EQ(ini.get("报告状态", "未能读取"), "硬盘");
    // With no modules listed, the OS total is reported under the first memory device.
    EXPECT_EQ(ini.get("DMI", "内存设备1|内存设备|大小"), "4096 MB");
    EXPECT_FALSE(ini_report(sparse_machine()).render().find("报告状态") != std::string::npos)
        << "a complete report has no status section";

    json_check::Value json = parsed_json(inv);
    ASSERT_EQ(json["incomplete"].items.size(), 1u);
    EXPECT_EQ(json["incomplete"].items[0].text, "disks");
}

// Numbers are mostly compared through their text, which pins the exact digits written, so a size
// that came out rounded or in exponent form would fail.
TEST(JsonReport, SchemaNumbersInPlainUnitsAndEveryDevice) {
    json_check::Value json = parsed_json(rich_machine());
    EXPECT_EQ(json["schema"].text, "1");
    EXPECT_EQ(json["os"]["name"].text, "Windows 7 Ultimate");
    EXPECT_EQ(json["os"]["version"].text, "6.1");
    EXPECT_EQ(json["os"]["build"].number(), 7601);
    EXPECT_EQ(json["os"]["bits"].number(), 64);
    EXPECT_EQ(json["cpu"]["name"].text, "Intel(R) Core(TM) i5-2400 CPU @ 3.10GHz");
    EXPECT_EQ(json["cpu"]["threads"].number(), 4);
    EXPECT_EQ(json["board"]["product"].text, "0HY9JP");
    EXPECT_EQ(json["system"]["model"].text, "OptiPlex 790");
    EXPECT_EQ(json["bios"]["release_date"].text, "03/15/2012");
    EXPECT_FALSE(json["virtual_machine"]["detected"].boolean);
    // One host bridge and one ISA bridge are merged into a single chipset list.
    EXPECT_EQ(json["chipset"].items.size(), 2u);

    const auto& modules = json["memory"]["modules"].items;
    // ASSERT stops the test here if the count is wrong, because the lines below index into the
    // list.
    ASSERT_EQ(modules.size(), 8u) << "every module, not only six";
    // Kilobytes become bytes: 4194304 * 1024 = 4294967296, a value that no longer fits in 32 bits.
    EXPECT_EQ(modules[0]["size_bytes"].text, "4294967296");
    EXPECT_EQ(modules[0]["speed_mhz"].text, "1600");
    EXPECT_EQ(modules[1]["part_number"].kind, json_check::Value::Null) << "placeholder";
    // An unknown size has to be null, because a 0 would read as a measured size.
    EXPECT_EQ(modules[2]["size_bytes"].kind, json_check::Value::Null);
    EXPECT_EQ(json["memory"]["installed_bytes"].text, "30064771072") << "sum of the listed modules";

    const auto& disks = json["disks"].items;
    ASSERT_EQ(disks.size(), 4u);
    EXPECT_EQ(disks[0]["size_bytes"].text, "500107862016");
    EXPECT_EQ(disks[0]["bus"].text, "SATA");
    EXPECT_TRUE(disks[3]["virtual"].boolean);
    ASSERT_EQ(json["display_adapters"].items.size(), 2u);
    EXPECT_EQ(json["display_adapters"].items[0]["memory_bytes"].text, "6442450944");
    ASSERT_EQ(json["monitors"].items.size(), 2u);
    // 240 tenths are written as 24, without a trailing ".0".
    EXPECT_EQ(json["monitors"].items[0]["diagonal_inches"].text, "24");

    json_check::Value sparse = parsed_json(sparse_machine());
    EXPECT_EQ(sparse["board"].kind, json_check::Value::Null);
    // With no modules to add up, the total comes from the OS figure: 8388608 KB * 1024.
    EXPECT_EQ(sparse["memory"]["installed_bytes"].text, "8589934592");
    EXPECT_TRUE(sparse["memory"]["modules"].items.empty());
    EXPECT_EQ(sparse["virtual_machine"]["hypervisor"].text, "VirtualBox");
}

// The plain run asks has(), so the keys must be absent altogether; a null serial would fail as
// well. The second run shows that the same inventory does carry the values.
TEST(JsonReport, SerialsAndUuidOnlyWhenAsked) {
    json_check::Value plain = parsed_json(rich_machine(), false);
    EXPECT_FALSE(plain["system"].has("uuid"));
    EXPECT_FALSE(plain["system"].has("serial"));
    EXPECT_FALSE(plain["board"].has("serial"));
    EXPECT_FALSE(plain["disks"].items[0].has("serial"));
    EXPECT_FALSE(plain["memory"]["modules"].items[0].has("serial"));

    json_check::Value with = parsed_json(rich_machine(), true);
    EXPECT_EQ(with["system"]["uuid"].text, "4C4C4544-0058-4A10-8032-B7C04F4B344A");
    EXPECT_EQ(with["system"]["serial"].text, "7XJ2K4J");
    EXPECT_EQ(with["board"]["serial"].text, "/7XJ2K4J/CN7016");
    EXPECT_EQ(with["disks"].items[0]["serial"].text, "WD-WCC2EKX12345");
    EXPECT_EQ(with["memory"]["modules"].items[0]["serial"].text, "12345678");
}

// Broken code page 936 text must neither break the JSON nor swallow the characters next to it. A
// lead byte without a valid trail is replaced alone, so the quote after 81 and the "0" after A1
// survive. A well-formed pair that the decoder doesn't know, such as FE FE, costs one U+FFFD for
// both bytes, while 80 and FF are no lead bytes and cost one each.
TEST(JsonReport, HostileStringsStillMakeValidJson) {
    const std::string kFffd = "\xEF\xBF\xBD";
    // Long enough to show that JSON values are not cut, unlike the INI values with their limit of
    // about 255 bytes.
    const std::string long_value(12000, 'x');
    struct Case {
        std::string gbk;       // as a collector might hand it over
        std::string expected;  // the parsed JSON string, UTF-8
    };
    const Case cases[] = {
        {"\x81", kFffd},                                         // lone lead byte at the end
        {std::string("a\x81") + "\"b", "a" + kFffd + "\"b"},     // lead byte before a quote
        {"\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0\xE5\xA5\xBD"},        // 你好 decoded
        {"\xA1\x30", kFffd + "0"},                               // lead byte, trail out of range
        {"\xFE\xFE", kFffd},                                     // pair the code page lacks
        {"\x80\xFF", kFffd + kFffd},
        {"q\"uo\\te", "q\"uo\\te"},
        {"c\x01t\x1F\x7Fl\tn\r\nz", "c\x01t\x1F\x7Fl n\r\nz"},
        {long_value, long_value},
    };
    for (const Case& c : cases) {
        Inventory inv = sparse_machine();
        inv.cpu_brand = c.gbk;  // tidied: tabs become blanks, controls stay and are escaped
        // The adapter name is not compared below; it puts the same bytes in one more place where
        // they could make the document unparsable.
        inv.adapters = {{c.gbk, true, std::nullopt}};
        inv.failed_parts = {c.gbk};
        json_check::Value json = parsed_json(inv);
        EXPECT_EQ(json["cpu"]["name"].text, c.expected) << c.gbk.substr(0, 40);
        // Part names are converted but not tidied, so a tab stays a tab here. The expected text
        // therefore comes from gbk_to_utf8 and not from c.expected, where the tab is already a
        // blank.
        EXPECT_EQ(json["incomplete"].items.at(0).text, gbk_to_utf8(c.gbk, fake_decoder));
    }
}

// json_string takes UTF-8, so bad sequences have to be repaired there. The inputs are an overlong
// form, a surrogate (U+D800), a value above U+10FFFF (0x110000), a character cut after two of its
// three bytes, a byte that UTF-8 never uses, and a valid text that must pass unchanged.
TEST(JsonReport, JsonStringRepairsInvalidUtf8) {
    const char* inputs[] = {"\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80", "\xE4\xBD", "\xFF", "ok\xE4\xBD\xA0"};
    for (const char* input : inputs) {
        std::string literal = json_string(input);
        auto value = json_check::parse(literal);
        // ASSERT, because value is dereferenced on the next line.
        ASSERT_TRUE(value) << literal;
        EXPECT_EQ(value->kind, json_check::Value::String);
    }
    EXPECT_EQ(json_check::parse(json_string("ok\xE4\xBD\xA0"))->text, "ok\xE4\xBD\xA0");
}

}  // namespace
}  // namespace kcreport
