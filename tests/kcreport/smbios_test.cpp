/*
 * Builds SMBIOS tables byte by byte and checks what the parser reads from them, so no test depends
 * on the machine it runs on. The helpers at the top assemble structures with their string sets and
 * join them into one table, which goes through parse_table and, for hardware facts, on to
 * extract_facts. The later tests feed in damaged, truncated or falsely sized data, where the
 * structures read before the damage must survive. Memory maker names are cleaned up in a separate
 * step with its own test.
 */
#include "tools/kcreport/parsers/smbios.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace kcreport::smbios {
namespace {

using Bytes = std::vector<std::uint8_t>;

// One structure: header, the formatted bytes after it, then the string set.
Bytes structure(std::uint8_t type, std::uint16_t handle, const Bytes& fields,
                std::initializer_list<const char*> strings = {}) {
    // The length byte covers the four header bytes and the fields but not the strings, and the
    // handle is stored low byte first. With two field bytes, the length is 6.
    Bytes out = {type, static_cast<std::uint8_t>(4 + fields.size()), static_cast<std::uint8_t>(handle & 0xFF),
                 static_cast<std::uint8_t>(handle >> 8)};
    for (std::uint8_t b : fields) out.push_back(b);
    for (const char* s : strings) {
        out.insert(out.end(), s, s + std::char_traits<char>::length(s));
        out.push_back(0);
    }
    // The string set ends with an extra zero after the last string's own. A structure without
    // strings still needs two zeros, and with one missing the parser would take the next
    // structure's first byte as part of this one.
    if (strings.size() == 0) out.push_back(0);
    out.push_back(0);
    return out;
}

Bytes join(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const Bytes& part : parts) out.insert(out.end(), part.begin(), part.end());
    return out;
}

// Offsets count from the start of the structure, as SMBIOS gives them, while fields begins after
// the four header bytes. Writing 4096 at 0x0C thus sets fields[8] to 0x00 and fields[9] to 0x10.
// Nothing is checked: the offset must be at least 4 and the value must fit in fields.
void put16(Bytes& fields, std::size_t structure_offset, std::uint16_t value) {
    fields[structure_offset - 4] = value & 0xFF;
    fields[structure_offset - 4 + 1] = value >> 8;
}
void put32(Bytes& fields, std::size_t structure_offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i) fields[structure_offset - 4 + i] = (value >> (8 * i)) & 0xFF;
}

// The use byte at 0x05 decides whether devices that refer to this handle count as system memory: 3
// does, 4 is video memory.
Bytes memory_array(std::uint16_t handle, std::uint8_t use) {
    Bytes fields(0x0F - 4, 0);
    fields[0x05 - 4] = use;
    return structure(16, handle, fields);
}

// A type 17 structure of `length` bytes (SMBIOS 2.7 size: 0x22).
Bytes memory_device(std::uint16_t handle, std::uint16_t array, std::uint16_t size, const char* maker,
                    std::uint8_t length = 0x22, std::uint32_t extended_mb = 0) {
    // length must reach past 0x17, the last field written without a check; the shortest used here
    // is 0x1C.
    Bytes fields(length - 4, 0);
    put16(fields, 0x04, array);
    put16(fields, 0x0C, size);
    fields[0x10 - 4] = 1;  // device locator: string 1
    fields[0x12 - 4] = 0x18;  // DDR3
    put16(fields, 0x15, 1600);
    fields[0x17 - 4] = 2;  // maker: string 2
    // The extended size fills 0x1C to 0x1F, so a shorter structure has no room for it and the
    // write would run past the end of fields.
    if (length >= 0x20) put32(fields, 0x1C, extended_mb);
    return structure(17, handle, fields, {"DIMM_A1", maker});
}

// The table bytes don't carry the SMBIOS version, so it is passed separately, here as 2.7.
Table parse(const Bytes& bytes) { return parse_table(bytes.data(), bytes.size(), 2, 7); }

TEST(SmbiosTable, ReadsIdentityStructuresAndTheirStrings) {
    // Index 0 is structure offset 0x04, so the release date at index 4 sits at 0x08. The values
    // stored are string numbers counted from 1, not text.
    Bytes bios_fields(0x12 - 4, 0);
    bios_fields[0] = 1;  // vendor
    bios_fields[1] = 2;  // version
    bios_fields[4] = 3;  // release date
    Bytes system_fields(0x08 - 4, 0);
    system_fields[0] = 1;
    system_fields[1] = 2;
    Bytes board_fields(0x08 - 4, 0);
    board_fields[0] = 2;  // strings may come in any order
    board_fields[1] = 1;
    Bytes table = join({structure(0, 0, bios_fields, {"American Megatrends Inc.", "1.40", "05/12/2019"}),
                        structure(1, 1, system_fields, {"Dell Inc.", "OptiPlex 7010"}),
                        structure(2, 2, board_fields, {"0YXT71", "Dell Inc."}), structure(127, 3, {})});
    Facts facts = extract_facts(parse(table));
    // Stops the test before the optional facts are dereferenced.
    ASSERT_TRUE(facts.bios && facts.system && facts.board);
    EXPECT_EQ(facts.bios->vendor, "American Megatrends Inc.");
    EXPECT_EQ(facts.bios->release_date, "05/12/2019");
    EXPECT_EQ(facts.system->product, "OptiPlex 7010");
    EXPECT_EQ(facts.board->manufacturer, "Dell Inc.");
    EXPECT_EQ(facts.board->product, "0YXT71");
}

// Seven devices go in and five come out: the empty slot with size 0 and the device of the video
// array are left out. A module of unknown size is still installed, so it stays in the list without
// a size.
TEST(SmbiosTable, ModulesCountOnlyInstalledOnesOfSystemMemoryArrays) {
    Bytes table = join({
        memory_array(0x1000, 3),                                       // system memory
        memory_array(0x1001, 4),                                       // video memory
        memory_device(0x20, 0x1000, 4096, "80CE000080CE"),             // 4 GB
        memory_device(0x21, 0x1000, 0, "NO DIMM"),                     // empty slot
        memory_device(0x22, 0x1000, 0x7FFF, "Kingston", 0x22, 32768),  // extended size field
        memory_device(0x23, 0x1000, 0x8000 | 512, "Micron"),           // kilobytes
        memory_device(0x24, 0x1001, 2048, "Video"),                    // not system memory
        memory_device(0x25, 0x1000, 0xFFFF, "Unknown"),                // size unknown
        memory_device(0x26, 0x1000, 0x7FFF, "Short", 0x1C),            // too short for the extended size
    });
    Facts facts = extract_facts(parse(table));
    ASSERT_EQ(facts.modules.size(), 5u);
    // The plain size field counts megabytes, so 4096 becomes 4096 * 1024 KB.
    EXPECT_EQ(facts.modules[0].size_kb, std::optional<std::uint64_t>(4096ull * 1024));
    // The maker comes through as stored; turning such an id into a name is left to
    // normalize_memory_maker.
    EXPECT_EQ(facts.modules[0].maker, "80CE000080CE");
    EXPECT_EQ(facts.modules[0].type_name, "DDR3");
    EXPECT_EQ(facts.modules[0].speed_mhz, 1600u);
    EXPECT_EQ(facts.modules[0].device_locator, "DIMM_A1");
    // A size of 0x7FFF sends the parser to the extended field, which holds 32768 MB here.
    EXPECT_EQ(facts.modules[1].size_kb, std::optional<std::uint64_t>(32768ull * 1024));
    // The top bit switches the unit to kilobytes, so 0x8000 | 512 is 512 KB, not megabytes.
    EXPECT_EQ(facts.modules[2].size_kb, std::optional<std::uint64_t>(512));
    EXPECT_EQ(facts.modules[3].maker, "Unknown");
    EXPECT_FALSE(facts.modules[3].size_kb);
    EXPECT_EQ(facts.modules[4].maker, "Short");
    // The size field points to the extended one, but the structure ends before it. The size must
    // be unknown, not 32767 MB and not bytes taken from the strings.
    EXPECT_FALSE(facts.modules[4].size_kb);
}

// Handle 0xFFFE matches no array in this table. When there is no array to judge by, the module is
// kept, so that firmware without such structures doesn't seem to have no memory.
TEST(SmbiosTable, ModulesWithoutAnyArrayStructureAreStillListed) {
    Facts facts = extract_facts(parse(memory_device(0x20, 0xFFFE, 2048, "Samsung")));
    ASSERT_EQ(facts.modules.size(), 1u);
    EXPECT_EQ(facts.modules[0].size_kb, std::optional<std::uint64_t>(2048ull * 1024));
}

// The one-byte counts at 0x23 and 0x25 can't hold 300 or 600. The value 0xFF there means the real
// count is in the two-byte fields at 0x2A and 0x2E.
TEST(SmbiosTable, ProcessorCountsUseTheWideFieldsBehind0xFF) {
    Bytes fields(0x30 - 4, 0);
    fields[0x10 - 4] = 1;
    fields[0x18 - 4] = 0x41;  // populated, enabled
    fields[0x23 - 4] = 0xFF;
    fields[0x25 - 4] = 0xFF;
    put16(fields, 0x2A, 300);
    put16(fields, 0x2E, 600);
    Bytes empty_socket(0x30 - 4, 0);
    // Bit 0x40 of the status marks a socket as populated. It is set in 0x41 above and clear here,
    // so this structure must not be listed as a processor.
    empty_socket[0x18 - 4] = 0x00;
    Facts facts = extract_facts(parse(join({structure(4, 1, fields, {"Big CPU"}), structure(4, 2, empty_socket)})));
    ASSERT_EQ(facts.processors.size(), 1u);
    EXPECT_EQ(facts.processors[0].version, "Big CPU");
    EXPECT_EQ(facts.processors[0].cores, 300u);
    EXPECT_EQ(facts.processors[0].threads, 600u);
}

// string() takes a string number, string_field() the offset of the byte that holds one. The three
// field bytes sit at offsets 4, 5 and 6, and both kinds of lookup answer with empty text when
// there is nothing to find.
TEST(SmbiosStrings, IndexZeroPastTheSetOrUnterminatedGivesNothing) {
    Bytes fields = {0, 3, 9};  // string numbers 0, 3 (past a set of 2) and 9
    Table table = parse(structure(2, 1, fields, {"first", "second"}));
    ASSERT_EQ(table.structures.size(), 1u);
    const Structure& s = table.structures[0];
    EXPECT_EQ(s.string(1), "first");
    EXPECT_EQ(s.string(2), "second");
    EXPECT_EQ(s.string_field(4), "");
    EXPECT_EQ(s.string_field(5), "");
    EXPECT_EQ(s.string_field(6), "");
    EXPECT_EQ(s.string_field(200), "");  // field offset past the formatted area

    // Cut in the middle of the second string: the first stays readable.
    Bytes cut = structure(2, 1, {1, 2, 0}, {"first", "second"});
    // The whole structure takes 21 bytes. Dropping 5 leaves "sec" without its zero, which must not
    // be returned as if it were the full string.
    cut.resize(cut.size() - 5);
    Table truncated = parse(cut);
    ASSERT_EQ(truncated.structures.size(), 1u);
    EXPECT_EQ(truncated.structures[0].string(1), "first");
    EXPECT_EQ(truncated.structures[0].string(2), "");
}

// Each broken tail follows a good structure, which must be kept with its string. Without these
// checks, a length below 4 could stall the walk and a length of 0x40 would lead it past the
// buffer.
TEST(SmbiosTable, MalformedStructuresEndTheWalkWithoutLosingEarlierOnes) {
    Bytes good = structure(1, 1, {1, 0, 0, 0}, {"Maker"});
    struct Case {
        const char* what;
        Bytes tail;
    };
    const Case cases[] = {
        {"length below the header", {0x02, 0x02, 0x00, 0x00, 0, 0}},
        {"formatted area past the buffer", {0x02, 0x40, 0x05, 0x00, 1, 2}},
        {"header cut short", {0x02, 0x08}},
        {"no string set terminator", {0x02, 0x05, 0x05, 0x00, 1, 'x', 'y'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Table table = parse(join({good, c.tail}));
        ASSERT_GE(table.structures.size(), 1u);
        // The parser may keep or drop a broken structure that still has a readable header. If it
        // keeps one, the check below demands that no text comes out of it.
        EXPECT_LE(table.structures.size(), 2u);
        EXPECT_EQ(table.structures[0].string_field(4), "Maker");
        if (table.structures.size() == 2) {
            EXPECT_EQ(table.structures[1].string_field(4), "");
        }
    }
}

// The end marker, type 127, is itself listed, but the structure behind it is not.
TEST(SmbiosTable, EndOfTableStopsTheWalk) {
    Table table = parse(join({structure(127, 1, {}), structure(2, 2, {1}, {"after the end"})}));
    ASSERT_EQ(table.structures.size(), 1u);
    EXPECT_EQ(table.structures[0].type, 127);
}

TEST(SmbiosFirmwareTable, HeaderLengthIsClampedToTheBuffer) {
    Bytes body = structure(2, 1, {1, 2}, {"Board Maker", "Board"});
    // The firmware call puts eight bytes before the table: major and minor version at 1 and 2, and
    // the table length from 4 on, low byte first.
    Bytes raw = {0, 3, 4, 0, 0, 0, 0, 0};
    raw.insert(raw.end(), body.begin(), body.end());
    // Claims far more than was returned.
    raw[4] = 0xFF;
    raw[5] = 0xFF;
    // The header now claims 65535 bytes where 25 follow, so the length has to be limited to what
    // the buffer holds.
    auto table = parse_firmware_table(raw.data(), raw.size());
    ASSERT_TRUE(table);
    EXPECT_EQ(table->major, 3);
    EXPECT_EQ(table->minor, 4);
    ASSERT_EQ(table->structures.size(), 1u);
    EXPECT_EQ(table->structures[0].string_field(5), "Board");

    // Claims less: what lies behind the claimed length is not read.
    raw[4] = 6;
    raw[5] = 0;
    // Six bytes cover the header and the two string numbers but none of the strings. The structure
    // is still listed, and its maker is empty although the text lies right behind it in the
    // buffer.
    table = parse_firmware_table(raw.data(), raw.size());
    ASSERT_TRUE(table);
    ASSERT_EQ(table->structures.size(), 1u);
    EXPECT_EQ(table->structures[0].string_field(4), "");

    // Seven bytes are too few for the eight-byte header, so there is no table at all.
    EXPECT_FALSE(parse_firmware_table(raw.data(), 7));
}

// Filler texts and ids made up of zeros or FF give an empty name. Known ids are recognised with
// either byte first, as with 0198 and 9801, and with zeros or a repeat behind them. "Manufacturer"
// followed by digits is filler, but the whole text has to match, so "ManufacturerX Corp" stays.
TEST(SmbiosMemoryMaker, PlaceholdersBecomeEmptyAndJedecIdsNames) {
    const std::pair<const char*, const char*> cases[] = {
        {"Samsung", "Samsung"},
        {"Kingston   ", "Kingston"},
        {"", ""},
        {"Undefined", ""},
        {"UNKNOWN", ""},
        {"To be filled by O.E.M.", ""},
        {"NO DIMM", ""},
        {"Manufacturer00", ""},
        {"Manufacturer 3", ""},
        {"0000", ""},
        {"0000000000000000", ""},
        {"FFFFFFFF", ""},
        {"80CE000080CE", "Samsung"},
        {"CE00000000000000", "Samsung"},
        {"AD00000000000000", "SK hynix"},
        {"802C", "Micron"},
        {"859B", "Crucial"},
        {"0198", "Kingston"},
        {"9801", "Kingston"},
        {"1234", "1234"},  // an id we do not know stays as it is
        {"ManufacturerX Corp", "ManufacturerX Corp"},
    };
    for (const auto& c : cases) EXPECT_EQ(normalize_memory_maker(c.first), c.second) << '"' << c.first << '"';
}

}  // namespace
}  // namespace kcreport::smbios
