// SMBIOS table reader: splits a raw table into structures, looks strings up
// in their string sets and pulls out the facts the report needs. Works on
// untrusted bytes: nothing here reads outside the buffer it was given.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "tools/kcreport/parsers/byte_reader.h"

namespace kcreport::smbios {

// One structure of a table. It shares ownership of the table's bytes, so a
// structure (or a copy of it) stays readable after the table and the caller's
// buffer are gone.
class Structure {
public:
    std::uint8_t type = 0;
    std::uint16_t handle = 0;

    Structure() = default;
    Structure(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t formatted_begin,
              std::size_t formatted_size, std::size_t strings_begin, std::size_t strings_size);

    // The whole formatted area, header included.
    std::size_t formatted_size() const { return formatted().size(); }
    std::optional<std::uint8_t> u8(std::size_t offset) const { return formatted().u8(offset); }
    std::optional<std::uint16_t> u16(std::size_t offset) const { return formatted().u16(offset); }
    std::optional<std::uint32_t> u32(std::size_t offset) const { return formatted().u32(offset); }
    // String number `index` (1-based) of the set; empty for 0, past the set
    // or without a terminator (the set may be cut with the table).
    std::string string(std::uint8_t index) const;
    // The string whose number sits in the byte at `offset` of the formatted area.
    std::string string_field(std::size_t offset) const;

private:
    ByteView view(std::size_t begin, std::size_t size) const;
    ByteView formatted() const { return view(formatted_begin_, formatted_size_); }
    ByteView strings() const { return view(strings_begin_, strings_size_); }

    std::shared_ptr<const std::vector<std::uint8_t>> bytes_;
    std::size_t formatted_begin_ = 0, formatted_size_ = 0;
    std::size_t strings_begin_ = 0, strings_size_ = 0;
};

// The structures of a table; they own a copy of the bytes they were read from.
struct Table {
    std::uint8_t major = 0;
    std::uint8_t minor = 0;
    std::vector<Structure> structures;
};

// A table as GetSystemFirmwareTable('RSMB') returns it: an 8-byte header
// (calling method, major, minor, DMI revision, table length) then the table.
std::optional<Table> parse_firmware_table(const std::uint8_t* data, std::size_t size);
// A bare structure table with its version given separately (WMI's form).
Table parse_table(const std::uint8_t* data, std::size_t size, std::uint8_t major, std::uint8_t minor);

struct Bios {
    std::string vendor, version, release_date;
};
struct SystemProduct {
    std::string manufacturer, product, version;
    std::string serial;
    std::string uuid;  // "4C4C4544-0042-..." ; empty when not set (all 00 or all FF)
};
struct Board {
    std::string manufacturer, product, version;
    std::string serial;
};
struct Processor {
    std::string version;
    unsigned cores = 0;    // 0: not told
    unsigned threads = 0;  // 0: not told
};
struct MemoryModule {
    std::optional<std::uint64_t> size_kb;  // nothing: the firmware does not know
    std::string maker;                     // raw string as the firmware gives it
    std::string part_number;
    std::string device_locator;
    std::string bank_locator;
    std::string type_name;  // "DDR3" and so on; empty when not told
    unsigned speed_mhz = 0;
    std::string serial;
};

struct Facts {
    std::optional<Bios> bios;
    std::optional<SystemProduct> system;
    std::optional<Board> board;
    std::vector<Processor> processors;
    std::vector<MemoryModule> modules;  // installed modules of system-memory arrays
};

Facts extract_facts(const Table& table);

// The 16 bytes of a type 1 UUID as text. From SMBIOS 2.6 on the first three
// fields are little-endian (as Windows shows them); before, all big-endian.
// Empty for all 00 (not present) or all FF (not set).
std::string uuid_text(const std::uint8_t* bytes, std::uint8_t major, std::uint8_t minor);

// Memory-type byte of a type 17 structure as a name; empty for unknown codes.
std::string memory_type_name(std::uint8_t code);

// A module maker as a reader would want it: known JEDEC codes as names,
// placeholders ("Undefined", "To be filled by O.E.M.", all-zero ids ...) as
// empty. Trailing blanks are removed.
std::string normalize_memory_maker(const std::string& raw);

}  // namespace kcreport::smbios
