/*
 * Splits a raw SMBIOS table into structures and reads selected types into plain facts.
 * parse_firmware_table takes the version and length from the RSMB header and hands the rest to
 * parse_table, which copies the bytes once; the structures share that copy and hold offsets into
 * it. extract_facts then reads fields through the optional-returning accessors and string_field,
 * so a field an older table lacks comes out as empty or 0. It leaves module makers raw;
 * normalize_memory_maker is a separate step for the caller.
 */
#include "tools/kcreport/parsers/smbios.h"

#include <cctype>
#include <cstring>
#include <utility>

namespace kcreport::smbios {
namespace {

constexpr std::size_t kHeaderSize = 4;      // type, length, handle
constexpr std::size_t kRawHeaderSize = 8;   // RSMB: method, major, minor, revision, length
constexpr std::uint8_t kEndOfTable = 127;

std::string trim(const std::string& text) {
    std::size_t begin = 0;
    std::size_t end = text.size();
    auto blank = [](unsigned char c) { return c <= ' ' || c == 0x7F; };
    while (begin < end && blank(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && blank(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string lower_ascii(std::string text) {
    // The inner cast is needed because tolower is undefined for negative values, which bytes from
    // 0x80 up have where char is signed.
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool starts_with(const std::string& text, const char* prefix) {
    return text.compare(0, std::strlen(prefix), prefix) == 0;
}

}  // namespace

Structure::Structure(std::shared_ptr<const std::vector<std::uint8_t>> bytes, std::size_t formatted_begin,
                     std::size_t formatted_size, std::size_t strings_begin, std::size_t strings_size)
    : bytes_(std::move(bytes)),
      formatted_begin_(formatted_begin),
      formatted_size_(formatted_size),
      strings_begin_(strings_begin),
      strings_size_(strings_size) {}

// Views are built from the offsets at each call, so a copied or moved Structure has no pointers to
// adjust. A default-constructed one has no bytes and gives a default view.
ByteView Structure::view(std::size_t begin, std::size_t size) const {
    if (!bytes_) return {};
    return ByteView(bytes_->data(), bytes_->size()).sub(begin, size);
}

std::string Structure::string(std::uint8_t index) const {
    if (index == 0) return {};
    const ByteView strings = this->strings();
    std::size_t pos = 0;
    // The set has no index of its own, so each lookup walks from the first string. In
    // "AB\0XYZ\0\0", number 2 skips three bytes and returns "XYZ".
    for (unsigned number = 1;; ++number) {
        if (pos >= strings.size()) return {};
        const std::uint8_t* begin = strings.data() + pos;
        // An empty string here is the set's terminator: the index is past the set.
        if (*begin == 0) return {};
        // The search is limited to the bytes left in the set, since a cut table may have no
        // terminator at all.
        const void* nul = std::memchr(begin, 0, strings.size() - pos);
        if (!nul) return {};
        std::size_t length = static_cast<const std::uint8_t*>(nul) - begin;
        if (number == index) return std::string(reinterpret_cast<const char*>(begin), length);
        pos += length + 1;
    }
}

std::string Structure::string_field(std::size_t offset) const {
    auto index = u8(offset);
    // A number byte outside the formatted area gives the same empty string as number 0, so callers
    // need no length check of their own.
    return index ? string(*index) : std::string();
}

Table parse_table(const std::uint8_t* data, std::size_t size, std::uint8_t major, std::uint8_t minor) {
    Table table;
    table.major = major;
    table.minor = minor;
    // A null pointer gives an empty copy whatever size says, and the loop below then finds no
    // header.
    auto bytes = std::make_shared<const std::vector<std::uint8_t>>(data, data + (data ? size : 0));
    ByteView all(bytes->data(), bytes->size());
    std::size_t offset = 0;
    while (all.holds(offset, kHeaderSize)) {
        // The loop condition has confirmed four header bytes, so the dereferenced reads here and
        // of the handle below have a value.
        std::uint8_t type = *all.u8(offset);
        std::uint8_t length = *all.u8(offset + 1);
        // A length below the header cannot be stepped over safely: the rest is lost.
        if (length < kHeaderSize || !all.holds(offset, length)) break;

        const std::size_t strings_begin = offset + length;
        // 0 can stand for "not found": a real end is at least 6, four header bytes and two zeros.
        std::size_t next = 0;
        // The scan starts after the formatted area because zeros inside it are data. A structure
        // without strings has its two zeros right here, so next becomes strings_begin + 2.
        for (std::size_t i = strings_begin; all.holds(i, 2); ++i) {
            if (all.data()[i] == 0 && all.data()[i + 1] == 0) {
                next = i + 2;
                break;
            }
        }
        // No double terminator: the table was cut inside this string set.
        const std::size_t strings_end = next ? next : all.size();
        Structure structure(bytes, offset, length, strings_begin, strings_end - strings_begin);
        structure.type = type;
        structure.handle = *all.u16(offset + 2);
        table.structures.push_back(std::move(structure));
        // The stop test comes after the push, so the end-of-table structure and one with a cut
        // string set are kept. Otherwise next lies at least six bytes past offset, so the loop
        // moves on.
        if (next == 0 || type == kEndOfTable) break;
        offset = next;
    }
    return table;
}

std::optional<Table> parse_firmware_table(const std::uint8_t* data, std::size_t size) {
    ByteView raw(data, size);
    auto major = raw.u8(1);
    auto minor = raw.u8(2);
    auto length = raw.u32(4);
    // The length field occupies bytes 4 to 7. Once it has been read, raw.size() is at least
    // kRawHeaderSize and the subtraction below cannot wrap.
    if (!major || !minor || !length) return std::nullopt;
    std::size_t available = raw.size() - kRawHeaderSize;
    // The stated length is capped at the bytes present, and bytes beyond it are left out.
    std::size_t used = *length < available ? *length : available;
    return parse_table(raw.data() + kRawHeaderSize, used, *major, *minor);
}

std::string memory_type_name(std::uint8_t code) {
    switch (code) {
        case 0x03: return "DRAM";
        case 0x04: return "EDRAM";
        case 0x05: return "VRAM";
        case 0x06: return "SRAM";
        case 0x07: return "RAM";
        case 0x08: return "ROM";
        case 0x09: return "Flash";
        case 0x0F: return "SDRAM";
        case 0x10: return "SGRAM";
        case 0x11: return "RDRAM";
        case 0x12: return "DDR";
        case 0x13: return "DDR2";
        case 0x14: return "DDR2 FB-DIMM";
        case 0x18: return "DDR3";
        case 0x19: return "FBD2";
        case 0x1A: return "DDR4";
        case 0x1B: return "LPDDR";
        case 0x1C: return "LPDDR2";
        case 0x1D: return "LPDDR3";
        case 0x1E: return "LPDDR4";
        case 0x20: return "HBM";
        case 0x21: return "HBM2";
        case 0x22: return "DDR5";
        case 0x23: return "LPDDR5";
        default: return {};
    }
}

std::string normalize_memory_maker(const std::string& raw) {
    // The lower-case copy is for matching; maker keeps the firmware's spelling for the cases where
    // the text is returned.
    std::string maker = trim(raw);
    std::string lower = lower_ascii(maker);
    static const char* const kPlaceholders[] = {
        "", "undefined", "unknown", "to be filled by o.e.m.", "no dimm", "not specified", "none", "empty",
        "[empty]", "n/a", "na", "default string", "oem", "manufacturer", "module manufacturer",
        "dram manufacturer", "not available", "0x00",
    };
    // The whole text must match, so "OEM" becomes empty but "OEM Memory" stays. The "" entry takes
    // care of blank input.
    for (const char* placeholder : kPlaceholders) {
        if (lower == placeholder) return {};
    }
    // "Manufacturer00", "Manufacturer 3": numbered slot placeholders.
    if (starts_with(lower, "manufacturer")) {
        std::string rest = trim(lower.substr(std::strlen("manufacturer")));
        // An empty rest does not count as digits, and one other character is enough to keep the
        // name: "Manufacturer X" is returned as it is.
        bool digits = !rest.empty();
        for (char c : rest) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) return {};
    }

    std::string hex = starts_with(lower, "0x") ? lower.substr(2) : lower;
    bool all_hex = hex.size() >= 2;
    bool all_zero = true;
    bool all_f = true;
    for (char c : hex) {
        all_hex = all_hex && std::isxdigit(static_cast<unsigned char>(c));
        all_zero = all_zero && c == '0';
        all_f = all_f && c == 'f';
    }
    // This test must come before the next one: for "0x" alone hex is empty, and all_zero and all_f
    // are both still true.
    if (!all_hex) return maker;
    if (all_zero || all_f) return {};

    // JEDEC ids as some firmware reports them: continuation count (with its
    // parity bit) then the id byte, or the same two bytes swapped.
    struct Jedec {
        const char* code;
        const char* name;
    };
    static const Jedec kJedec[] = {
        {"80ce", "Samsung"}, {"80ad", "SK hynix"}, {"802c", "Micron"}, {"859b", "Crucial"},
        {"0198", "Kingston"}, {"04cb", "A-DATA"}, {"04cd", "G.Skill"}, {"029e", "Corsair"},
        {"0443", "Ramaxel"}, {"830b", "Nanya"},
    };
    if (hex.size() >= 4) {
        // Two bytes decide the maker, so a longer id such as "80CE0000" is looked up as "80ce".
        std::string first = hex.substr(0, 4);
        for (const Jedec& id : kJedec) {
            std::string swapped = std::string(id.code + 2, 2) + std::string(id.code, 2);
            // Bank 1 makers also appear as the id byte followed by 00.
            std::string bank_one = std::string(id.code + 2, 2) + "00";
            // For "802c" the accepted forms are "802c", "2c80" and "2c00". The last is limited to
            // codes starting with 80, because 00 does not tell which other bank is meant: "9800"
            // does not match "0198".
            bool bank_one_form = id.code[0] == '8' && id.code[1] == '0' && first == bank_one;
            if (first == id.code || first == swapped || bank_one_form) return id.name;
        }
    }
    // A hex id that is not in the table is returned in its original spelling.
    return maker;
}

std::string uuid_text(const std::uint8_t* bytes, std::uint8_t major, std::uint8_t minor) {
    bool all_zero = true, all_ff = true;
    for (int i = 0; i < 16; ++i) {
        all_zero = all_zero && bytes[i] == 0x00;
        all_ff = all_ff && bytes[i] == 0xFF;
    }
    if (all_zero || all_ff) return {};
    // Major and minor are compared as a pair, so 3.0 counts as newer than 2.6 although its minor
    // number is lower.
    bool little_endian = major > 2 || (major == 2 && minor >= 6);
    // Entry i is the source byte for output position i. The first four bytes and the next two
    // pairs are reversed, the last eight stay: 44 45 4C 4C prints as "4C4C4544".
    static const int kLittle[16] = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};
    static const char kHex[] = "0123456789ABCDEF";
    std::string text;
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) text.push_back('-');
        std::uint8_t b = bytes[little_endian ? kLittle[i] : i];
        text.push_back(kHex[b >> 4]);
        text.push_back(kHex[b & 0x0F]);
    }
    return text;
}

Facts extract_facts(const Table& table) {
    Facts facts;
    std::vector<std::uint16_t> system_arrays;
    bool any_array = false;
    // The handles of system-memory arrays (use 0x03) are collected in a pass of their own, because
    // a type 17 structure may come before the array it refers to.
    for (const Structure& s : table.structures) {
        if (s.type == 16) {
            any_array = true;
            auto use = s.u8(0x05);
            if (use && *use == 0x03) system_arrays.push_back(s.handle);
        }
    }

    for (const Structure& s : table.structures) {
        switch (s.type) {
            case 0:
                // The first structure that is long enough wins; a shorter one is passed over and a
                // later one can still fill the slot. 0x09 bytes just include the string number at
                // 0x08. Types 1 and 2 follow the same pattern.
                if (!facts.bios && s.formatted_size() >= 0x09) {
                    facts.bios = Bios{s.string_field(0x04), s.string_field(0x05), s.string_field(0x08)};
                }
                break;
            case 1:
                if (!facts.system && s.formatted_size() >= 0x08) {
                    facts.system = SystemProduct{s.string_field(0x04), s.string_field(0x05), s.string_field(0x06),
                                                 trim(s.string_field(0x07)), ""};
                    // The UUID fills bytes 0x08 to 0x17, so this length gives each dereference
                    // below a value. With a shorter structure uuid stays empty.
                    if (s.formatted_size() >= 0x18) {
                        std::uint8_t uuid[16];
                        for (std::size_t i = 0; i < 16; ++i) uuid[i] = *s.u8(0x08 + i);
                        facts.system->uuid = uuid_text(uuid, table.major, table.minor);
                    }
                }
                break;
            case 2:
                if (!facts.board && s.formatted_size() >= 0x07) {
                    facts.board = Board{s.string_field(0x04), s.string_field(0x05), s.string_field(0x06),
                                        trim(s.string_field(0x07))};
                }
                break;
            case 4: {
                // The minimum covers the version and status bytes. Core and thread counts lie
                // beyond it and stay 0 when the structure ends before them.
                if (s.formatted_size() < 0x1A) break;
                auto status = s.u8(0x18);
                // Bit 6 says that the socket is populated: 0x41 is kept, 0x00 is dropped.
                if (status && (*status & 0x40) == 0) break;  // empty socket
                Processor cpu;
                cpu.version = s.string_field(0x10);
                if (auto cores = s.u8(0x23)) cpu.cores = *cores;
                if (auto threads = s.u8(0x25)) cpu.threads = *threads;
                // 0xFF defers to the 16-bit counts of newer tables.
                if (cpu.cores == 0xFF) {
                    auto wide = s.u16(0x2A);
                    // Without the wide field the count becomes 0, "not told", instead of a false
                    // 255.
                    cpu.cores = wide ? *wide : 0;
                }
                if (cpu.threads == 0xFF) {
                    auto wide = s.u16(0x2E);
                    cpu.threads = wide ? *wide : 0;
                }
                facts.processors.push_back(cpu);
                break;
            }
            case 17: {
                auto array = s.u16(0x04);
                auto size = s.u16(0x0C);
                if (!array || !size) break;
                bool in_system_array = false;
                // The module must point to one of the system arrays found in the first pass. If
                // there are type 16 structures but none for system memory, no module is listed.
                for (std::uint16_t handle : system_arrays) in_system_array = in_system_array || handle == *array;
                // Firmware without any type 16 still lists its modules.
                if (any_array && !in_system_array) break;
                if (*size == 0) break;  // empty slot

                MemoryModule module;
                // 0x7FFF means that the size did not fit and stands in the 32-bit field at 0x1C,
                // in megabytes. If that field is absent, or the size is 0xFFFF, size_kb stays
                // without a value and the module is still listed.
                if (*size == 0x7FFF) {
                    auto extended = s.formatted_size() >= 0x20 ? s.u32(0x1C) : std::nullopt;
                    // Widening comes before the multiplication, because sizes from 4194304 MB up
                    // would overflow 32 bits once turned into kilobytes.
                    if (extended) module.size_kb = static_cast<std::uint64_t>(*extended & 0x7FFFFFFF) * 1024;
                } else if (*size != 0xFFFF) {
                    // Bit 15 selects the unit. 0x2000 is 8192 MB and gives 8388608 KB; 0x8200 is
                    // already 512 KB.
                    std::uint64_t amount = *size & 0x7FFF;
                    module.size_kb = (*size & 0x8000) ? amount : amount * 1024;
                }
                // Catches sizes that are zero only after decoding, such as 0x8000 or an extended
                // size of 0. An unknown size passes.
                if (module.size_kb && *module.size_kb == 0) break;
                module.device_locator = trim(s.string_field(0x10));
                module.bank_locator = trim(s.string_field(0x11));
                if (auto type = s.u8(0x12)) module.type_name = memory_type_name(*type);
                if (auto speed = s.u16(0x15)) {
                    // 0xFFFF sends the reader to the 32-bit speed at 0x54; without that field the
                    // speed stays 0.
                    if (*speed == 0xFFFF) {
                        auto extended = s.u32(0x54);
                        module.speed_mhz = extended ? *extended : 0;
                    } else {
                        module.speed_mhz = *speed;
                    }
                }
                module.maker = s.string_field(0x17);
                module.part_number = trim(s.string_field(0x1A));
                module.serial = trim(s.string_field(0x18));
                facts.modules.push_back(module);
                break;
            }
            default:
                break;
        }
    }
    return facts;
}

}  // namespace kcreport::smbios
