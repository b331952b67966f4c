// The Windows 11 check: facts in, a verdict per requirement and overall out,
// "unknown" wherever the facts do not settle it; the console table and the
// JSON member built from the same facts.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/kcreport/json_check.h"
#include "tools/kcreport/report/json_report.h"
#include "tools/kcreport/report/windows11.h"

namespace kcreport {
namespace {

// A machine that meets every requirement, each just barely where that is
// what the thresholds are about.
Windows11Facts meets_all() {
    Windows11Facts f;
    f.cpu_64bit = true;
    f.sse4_2 = true;
    f.popcnt = true;
    f.cpu_cores = 2;
    f.cpu_mhz = 1000;
    f.installed_memory_bytes = 4ull << 30;
    // This is 3980394496 bytes, 300 MiB under the threshold, as an OS count can be. Memory must
    // still pass here because the installed figure settles it.
    f.os_memory_bytes = (4ull << 30) - 300 * (1ull << 20);
    // Disk sizes count in decimal: 64 GB is 64000000000 bytes, not 64 GiB (68719476736). The case
    // one byte below this value has to fail.
    f.system_disk_bytes = 64000000000ull;
    // The volume is below 64 GB on purpose, so the disk requirement passes on the size of the disk
    // alone.
    f.system_volume_bytes = 63000000000ull;
    f.firmware = FirmwareType::Uefi;
    f.secure_boot = true;
    f.tpm = TpmState::Version20;
    // Tenths of an inch keep the size an integer: 90 is 9.0 inches, and the failing case uses 89.
    f.display_diagonal_tenths_inch = 90;
    f.display_width = 1280;
    f.display_height = 720;
    return f;
}

// Memory thresholds use this binary unit, while the disk cases are written out in decimal bytes.
constexpr std::uint64_t kGiB = 1ull << 30;

// Each case starts from facts that pass everything, changes them for one requirement, and checks
// three things: that requirement's verdict, that the others still pass, and that the overall
// verdict follows.
TEST(Windows11, VerdictPerRequirementFromTheFacts) {
    struct Case {
        const char* what;
        // Edits the facts in place through the reference. The cases below pass generic lambdas,
        // which become callable with Windows11Facts when they are stored here.
        std::function<void(Windows11Facts&)> change;
        Requirement requirement;
        Verdict expected;
    };
    using R = Requirement;
    using V = Verdict;
    // The rows pin down how partial facts are judged. One known failure decides even when its
    // companion fact is unread: no POPCNT fails with SSE4.2 unknown, and 1024x768 fails with the
    // size unknown. The memory the OS manages and the size of the volume are lower bounds. They
    // can prove a pass, as a 100 GB volume does for an unread disk, but a 50 GB volume leaves the
    // verdict unknown. Where two figures disagree, the larger one counts: 2 GiB listed against 6
    // GiB managed passes.
    const Case cases[] = {
        {"32-bit only processor", [](auto& f) { f.cpu_64bit = false; }, R::Cpu64Bit, V::Fail},
        {"processor not read", [](auto& f) { f.cpu_64bit.reset(); }, R::Cpu64Bit, V::Unknown},
        {"no SSE4.2", [](auto& f) { f.sse4_2 = false; }, R::CpuInstructions, V::Fail},
        {"no POPCNT, SSE4.2 not read", [](auto& f) { f.popcnt = false, f.sse4_2.reset(); }, R::CpuInstructions, V::Fail},
        {"POPCNT not read", [](auto& f) { f.popcnt.reset(); }, R::CpuInstructions, V::Unknown},
        {"one core", [](auto& f) { f.cpu_cores = 1; }, R::CpuCores, V::Fail},
        {"cores not told", [](auto& f) { f.cpu_cores = 0; }, R::CpuCores, V::Unknown},
        {"999 MHz", [](auto& f) { f.cpu_mhz = 999; }, R::CpuSpeed, V::Fail},
        {"clock not told", [](auto& f) { f.cpu_mhz = 0; }, R::CpuSpeed, V::Unknown},
        {"a byte short of 4 GiB", [](auto& f) { f.installed_memory_bytes = 4 * kGiB - 1; }, R::Memory, V::Fail},
        {"installed unknown, OS manages 4 GiB",
         [](auto& f) { f.installed_memory_bytes.reset(), f.os_memory_bytes = 4 * kGiB; }, R::Memory, V::Ok},
        {"installed unknown, OS manages less (32-bit XP)",
         [](auto& f) { f.installed_memory_bytes.reset(), f.os_memory_bytes = 3 * kGiB; }, R::Memory, V::Unknown},
        {"firmware lists less than the OS manages",
         [](auto& f) { f.installed_memory_bytes = 2 * kGiB, f.os_memory_bytes = 6 * kGiB; }, R::Memory, V::Ok},
        {"disk one byte short of 64 GB",
         [](auto& f) { f.system_disk_bytes = 63999999999ull; }, R::SystemDisk, V::Fail},
        {"disk unknown, volume of 100 GB",
         [](auto& f) { f.system_disk_bytes.reset(), f.system_volume_bytes = 100000000000ull; }, R::SystemDisk, V::Ok},
        {"disk unknown, volume of 50 GB",
         [](auto& f) { f.system_disk_bytes.reset(), f.system_volume_bytes = 50000000000ull; }, R::SystemDisk,
         V::Unknown},
        {"nothing about the disk", [](auto& f) { f.system_disk_bytes.reset(), f.system_volume_bytes.reset(); },
         R::SystemDisk, V::Unknown},
        {"disk reads smaller than its own volume",
         [](auto& f) { f.system_disk_bytes = 50000000000ull, f.system_volume_bytes = 70000000000ull; }, R::SystemDisk,
         V::Ok},
        {"legacy BIOS", [](auto& f) { f.firmware = FirmwareType::Bios; }, R::Firmware, V::Fail},
        {"firmware not told", [](auto& f) { f.firmware = FirmwareType::Unknown; }, R::Firmware, V::Unknown},
        {"Secure Boot off", [](auto& f) { f.secure_boot = false; }, R::SecureBoot, V::Fail},
        {"Secure Boot not told on UEFI", [](auto& f) { f.secure_boot.reset(); }, R::SecureBoot, V::Unknown},
        {"Secure Boot not told, legacy BIOS",
         [](auto& f) { f.secure_boot.reset(), f.firmware = FirmwareType::Bios; }, R::SecureBoot, V::Fail},
        {"Secure Boot not told, firmware neither",
         [](auto& f) { f.secure_boot.reset(), f.firmware = FirmwareType::Unknown; }, R::SecureBoot, V::Unknown},
        {"TPM 1.2", [](auto& f) { f.tpm = TpmState::Version12; }, R::Tpm, V::Fail},
        {"no TPM", [](auto& f) { f.tpm = TpmState::Absent; }, R::Tpm, V::Fail},
        {"TPM not told", [](auto& f) { f.tpm = TpmState::Unknown; }, R::Tpm, V::Unknown},
        {"8.9 inch display", [](auto& f) { f.display_diagonal_tenths_inch = 89; }, R::Display, V::Fail},
        {"1279 wide", [](auto& f) { f.display_width = 1279; }, R::Display, V::Fail},
        {"1366x700", [](auto& f) { f.display_width = 1366, f.display_height = 700; }, R::Display, V::Fail},
        {"turned upright, 720x1280", [](auto& f) { f.display_width = 720, f.display_height = 1280; }, R::Display,
         V::Ok},
        {"size not told, mode fine", [](auto& f) { f.display_diagonal_tenths_inch = 0; }, R::Display, V::Unknown},
        {"size not told, mode too small",
         [](auto& f) { f.display_diagonal_tenths_inch = 0, f.display_width = 1024, f.display_height = 768; },
         R::Display, V::Fail},
        {"mode not told, size fine", [](auto& f) { f.display_width = f.display_height = 0; }, R::Display, V::Unknown},
    };
    // The baseline has to pass first. If it did not, every case below would report failures that
    // have nothing to do with its change, so the test stops here.
    ASSERT_EQ(windows11_verdict(meets_all()), Verdict::Ok);
    for (Requirement r : windows11_requirements()) {
        EXPECT_EQ(requirement_verdict(r, meets_all()), Verdict::Ok) << requirement_id(r);
    }
    for (const Case& c : cases) {
        // A fresh copy per case keeps one change from leaking into the next.
        Windows11Facts facts = meets_all();
        c.change(facts);
        EXPECT_EQ(requirement_verdict(c.requirement, facts), c.expected) << c.what;
        // The change touches this requirement alone.
        for (Requirement other : windows11_requirements()) {
            // Two Secure Boot rows also change the firmware type, because an unread Secure Boot
            // state is judged by it, so Firmware may differ there. The reverse gets no exemption:
            // a row that changes only the firmware leaves secure_boot true, and Secure Boot must
            // still pass.
            if (other != c.requirement && !(c.requirement == R::SecureBoot && other == R::Firmware)) {
                EXPECT_EQ(requirement_verdict(other, facts), Verdict::Ok) << c.what << ": " << requirement_id(other);
            }
        }
        // With the other requirements passing, the overall verdict equals the changed one. This
        // also holds for the rows that move Firmware along with Secure Boot, since both then get
        // the same verdict: legacy BIOS fails both, and unknown firmware leaves both unknown.
        EXPECT_EQ(windows11_verdict(facts), c.expected) << c.what;
    }
}

// Covers what single changes cannot: no facts at all, and failures mixed with unknowns, plus the
// exit code of each verdict.
TEST(Windows11, OverallVerdictListsAndExitCodes) {
    // Default-constructed facts stand for a machine where nothing was read. Each requirement must
    // then be listed as unknown, none as failed or passed.
    Windows11Facts nothing_read;
    EXPECT_EQ(windows11_verdict(nothing_read), Verdict::Unknown);
    EXPECT_EQ(requirements_judged(nothing_read, Verdict::Unknown).size(), windows11_requirements().size());
    EXPECT_EQ(windows11_exit_code(windows11_verdict(nothing_read)), 5);

    // Two failures and two unknowns at once. Clearing secure_boot while the firmware is unknown
    // leaves nothing to infer it from, so both count as unknown.
    Windows11Facts mixed = meets_all();
    mixed.tpm = TpmState::Absent;
    mixed.cpu_cores = 1;
    mixed.firmware = FirmwareType::Unknown;
    mixed.secure_boot.reset();
    EXPECT_EQ(windows11_verdict(mixed), Verdict::Fail) << "a failure outweighs what is unknown";
    // Comparing vectors checks the order too. CpuCores comes before Tpm although the TPM was
    // changed first, so the list does not depend on the order in which facts were set.
    EXPECT_EQ(requirements_judged(mixed, Verdict::Fail), (std::vector<Requirement>{Requirement::CpuCores,
                                                                                    Requirement::Tpm}));
    EXPECT_EQ(requirements_judged(mixed, Verdict::Unknown),
              (std::vector<Requirement>{Requirement::Firmware, Requirement::SecureBoot}));
    // The three verdicts need distinct exit codes, 0 for a pass, 4 for a failure and 5 for
    // unknown, so a caller can tell a failed requirement from an unread one.
    EXPECT_EQ(windows11_exit_code(Verdict::Fail), 4);
    EXPECT_EQ(windows11_exit_code(Verdict::Ok), 0);
}

// The table's line for a requirement.
std::string line_of(const Text& table, Requirement requirement) {
    // The line break in front ties the match to the start of a line, so a name quoted inside a
    // summary sentence is not taken for its row. The space behind it rejects a longer name that
    // begins the same way.
    std::size_t at = table.find("\r\n" + requirement_name(requirement) + " ");
    // An empty string means there is no such row.
    if (at == std::string::npos) return {};
    at += 2;
    // On a last line without a line break, find returns npos. The length is then larger than what
    // remains, and substr stops at the end of the table.
    return table.substr(at, table.find("\r\n", at) - at);
}

// The facts are chosen so that the rows show all three results and the value texts that need care:
// a cut decimal, a lower bound and a missing TPM.
TEST(Windows11, TableShowsEachValueAndResultInAlignedColumns) {
    Windows11Facts facts = meets_all();
    // To one decimal, 63.99 would round to 64.0 and the row would show the required size next to a
    // failure. The row below expects 63.9.
    facts.system_disk_bytes = 63990000000ull;  // cut, not rounded up to the threshold
    facts.system_volume_bytes.reset();
    facts.installed_memory_bytes.reset();
    // This is 3.5 GiB with the installed size unread, so the row must call it a minimum and leave
    // the result unknown.
    facts.os_memory_bytes = 3 * kGiB + kGiB / 2;
    facts.tpm = TpmState::Absent;
    facts.display_diagonal_tenths_inch = 156;
    facts.display_width = 1920;
    facts.display_height = 1080;
    Text table = windows11_table(facts);

    struct Row {
        Requirement requirement;
        const char* value;
        const char* result;
    };
    const Row rows[] = {
        {Requirement::Cpu64Bit, "支持", "通过"},
        {Requirement::CpuInstructions, "都支持", "通过"},
        {Requirement::CpuCores, "2 核", "通过"},
        {Requirement::CpuSpeed, "1000 MHz", "通过"},
        {Requirement::Memory, "至少 3.5 GB", "未知"},
        {Requirement::SystemDisk, "63.9 GB", "不通过"},
        {Requirement::Firmware, "UEFI", "通过"},
        {Requirement::SecureBoot, "已开启", "通过"},
        {Requirement::Tpm, "没有找到 TPM", "不通过"},
        {Requirement::Display, "15.6 英寸，1920x1080", "通过"},
    };
    // Stays npos until the first row has been measured. That row sets the column and the later
    // ones are compared with it.
    std::size_t result_column = std::string::npos;
    for (const Row& row : rows) {
        std::string line = line_of(table, row.requirement);
        ASSERT_FALSE(line.empty()) << requirement_id(row.requirement) << " in\n" << table;
        std::size_t value_at = line.find(row.value);
        EXPECT_NE(value_at, std::string::npos) << line;
        // The result ends its line, so its start is the line's length less its own. Results differ
        // in length, so it is their starts that must line up, not their ends.
        std::size_t result_at = line.size() - std::string(row.result).size();
        EXPECT_EQ(line.substr(result_at), row.result) << line;
        // Strictly greater, so at least one byte separates the longest value from its result.
        EXPECT_GT(result_at, value_at + std::string(row.value).size()) << line;
        // Code page 936 bytes are console columns: one offset for every row.
        if (result_column == std::string::npos) result_column = result_at;
        EXPECT_EQ(result_at, result_column) << line;
    }
    // The summary names the two failures in the order of the rows. Memory, which is only unknown,
    // must not come between them.
    EXPECT_NE(table.find("不通过：系统盘容量、TPM"), std::string::npos) << table;
    EXPECT_NE(table.find("处理器型号列表"), std::string::npos) << "says the model list is not checked";

    // With nothing failing, the summary has to name what could not be read instead.
    Windows11Facts unknown_only = meets_all();
    unknown_only.firmware = FirmwareType::Unknown;
    unknown_only.secure_boot.reset();
    Text undecided = windows11_table(unknown_only);
    EXPECT_NE(undecided.find("未能读取（固件类型、安全启动）"), std::string::npos) << undecided;
    std::string firmware_line = line_of(undecided, Requirement::Firmware);
    EXPECT_NE(firmware_line.find("未能读取"), std::string::npos) << firmware_line;
    // The result is two characters of two bytes each in code page 936, hence the last four bytes.
    EXPECT_EQ(firmware_line.substr(firmware_line.size() - 4), "未知") << firmware_line;
}

// Renders a whole inventory that holds only these facts and parses it again, so the tests also
// prove that the output is well-formed JSON. A parse error is recorded with the text, and an empty
// value is returned. EXPECT is used because ASSERT needs a function that returns void.
json_check::Value windows11_json(const Windows11Facts& facts) {
    Inventory inv;
    inv.windows11 = facts;
    std::string text = render_json(inv, JsonOptions(), [](const char*, std::size_t) -> std::uint32_t { return 0; });
    std::string error;
    auto value = json_check::parse(text, &error);
    EXPECT_TRUE(value) << error << "\n" << text;
    return value ? (*value)["windows11"] : json_check::Value();
}

// One failure and three unknowns: the TPM is too old, while POPCNT, the firmware and Secure Boot
// are unread.
TEST(Windows11, JsonCarriesTypedValuesVerdictsAndTheLists) {
    Windows11Facts facts = meets_all();
    facts.tpm = TpmState::Version12;
    facts.firmware = FirmwareType::Unknown;
    facts.secure_boot.reset();
    facts.popcnt.reset();
    facts.display_diagonal_tenths_inch = 238;
    json_check::Value w = windows11_json(facts);

    EXPECT_EQ(w["verdict"].text, "fail");
    // Asserted before indexing, since the next line reads the first item.
    ASSERT_EQ(w["failing"].items.size(), 1u);
    EXPECT_EQ(w["failing"].items[0].text, "tpm");
    ASSERT_EQ(w["unknown"].items.size(), 3u);
    // The processor instructions lead the list although popcnt was the last fact cleared.
    EXPECT_EQ(w["unknown"].items[0].text, "cpu_instructions");
    const json_check::Value& checks = w["checks"];
    EXPECT_EQ(checks.members.size(), windows11_requirements().size());
    for (Requirement r : windows11_requirements()) {
        const json_check::Value& entry = checks[requirement_id(r)];
        // The member must be there even for an unread fact, where it holds null, so a reader can
        // tell "not read" from "not reported".
        EXPECT_TRUE(entry.has("value")) << requirement_id(r);
        EXPECT_EQ(entry["verdict"].text, verdict_id(requirement_verdict(r, facts))) << requirement_id(r);
    }
    EXPECT_TRUE(checks["cpu_64bit"]["value"].boolean);
    EXPECT_TRUE(checks["cpu_instructions"]["value"]["sse4_2"].boolean);
    // A half-read requirement keeps its object: sse4_2 stays true and only popcnt becomes null.
    EXPECT_EQ(checks["cpu_instructions"]["value"]["popcnt"].kind, json_check::Value::Null);
    // Numbers are compared as written, which checks every digit of the byte counts and the form of
    // the decimal: 238 tenths must appear as 23.8.
    EXPECT_EQ(checks["cpu_cores"]["value"].text, "2");
    EXPECT_EQ(checks["cpu_mhz"]["value"].text, "1000");
    EXPECT_EQ(checks["memory"]["value"]["installed_bytes"].text, "4294967296");
    EXPECT_EQ(checks["system_disk"]["value"]["disk_bytes"].text, "64000000000");
    EXPECT_EQ(checks["system_disk"]["value"]["volume_bytes"].text, "63000000000");
    // The Unknown enumerator is written as null, not as a name, just like the unset optional below
    // it.
    EXPECT_EQ(checks["firmware"]["value"].kind, json_check::Value::Null);
    EXPECT_EQ(checks["secure_boot"]["value"].kind, json_check::Value::Null);
    EXPECT_EQ(checks["tpm"]["value"].text, "1.2");
    EXPECT_EQ(checks["display"]["value"]["diagonal_inches"].text, "23.8");
    EXPECT_EQ(checks["display"]["value"]["width"].text, "1280");

    // Facts that exist but are all unread still produce the member, with the verdict "unknown".
    json_check::Value nothing = windows11_json(Windows11Facts());
    EXPECT_EQ(nothing["verdict"].text, "unknown");
    EXPECT_TRUE(nothing["failing"].items.empty());
    for (Requirement r : windows11_requirements()) {
        // With nothing read, memory, disk and display give a plain null too, not an object full of
        // nulls.
        EXPECT_EQ(nothing["checks"][requirement_id(r)]["value"].kind, json_check::Value::Null) << requirement_id(r);
    }

    // Facts never read are no verdict of "unknown": the member is left out.
    auto without = json_check::parse(render_json(Inventory(), JsonOptions(), nullptr));
    ASSERT_TRUE(without);
    EXPECT_FALSE(without->has("windows11"));
}

}  // namespace
}  // namespace kcreport
