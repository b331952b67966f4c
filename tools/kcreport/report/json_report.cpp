/*
 * Writes an Inventory as indented JSON in UTF-8. InventoryJson walks the facts in a fixed order
 * and sends them to JsonOut, which alone deals with commas, line breaks and indentation. Text
 * takes two steps on the way: gbk_to_utf8 converts it from code page 936 through the caller's
 * decoder, then json_string escapes it and replaces bytes that are not valid UTF-8. An unknown
 * fact is mostly written as null, so its key stays in place; serials and the Windows 11 object are
 * left out altogether when not asked for or not read.
 */
#include "tools/kcreport/report/json_report.h"

#include <cstdio>
#include <vector>

#include "base/gbk.h"

namespace kcreport {
namespace {

constexpr std::uint32_t kReplacement = 0xFFFD;

// Appends one code point in its shortest UTF-8 form: U+4E2D becomes E4 B8 AD. Zero, surrogates and
// values past U+10FFFF become U+FFFD, so gbk_to_utf8 can pass 0 for a character it could not
// decode.
void append_utf8(std::string& out, std::uint32_t cp) {
    if (cp == 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = kReplacement;
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

// The code point of the UTF-8 sequence at text[pos] and its length; 0 with
// length 1 for a byte that starts no valid (shortest-form) sequence.
std::uint32_t next_utf8(const std::string& text, std::size_t pos, std::size_t& length) {
    auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    unsigned char c = byte(pos);
    length = 1;
    if (c < 0x80) return c;
    // The number of continuation bytes the lead byte promises. A byte from 0x80 to 0xBF gets 0
    // here: it is itself a continuation and cannot start a sequence.
    std::size_t need = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
    // The size test comes before any further byte is read, so a sequence cut off by the end of the
    // text is refused without reading past it.
    if (need == 0 || c > 0xF4 || pos + need >= text.size()) return 0;
    // Keeps the payload bits of the lead byte: the mask is 0x1F, 0x0F or 0x07 for one, two or
    // three continuation bytes.
    std::uint32_t cp = c & (0x3F >> need);
    for (std::size_t i = 1; i <= need; ++i) {
        unsigned char t = byte(pos + i);
        if ((t & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (t & 0x3F);
    }
    // The smallest code point each length may carry. C0 AF would decode to 0x2F, which is below
    // 0x80, so it is refused as an overlong form.
    static const std::uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kShortest[need] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    length = need + 1;
    return cp;
}

// Builds the text piece by piece and trusts the caller for the structure: inside an object each
// key must be followed by exactly one value or bracket pair, and each begin needs its end. counts_
// holds one entry per open bracket, the number of items written in it so far; keyed_ says a key
// was just written and its value is still due.
class JsonOut {
public:
    void begin_object() { open('{'); }
    void end_object() { close('}'); }
    void begin_array() { open('['); }
    void end_array() { close(']'); }

    // Returns the writer so that the value can be chained on, as in key("build").number(n).
    JsonOut& key(const char* name) {
        item();
        out_ += json_string(name) + ": ";
        keyed_ = true;
        return *this;
    }
    void text(const std::string& utf8) { value(json_string(utf8)); }
    void number(std::uint64_t n) {
        // The largest 64-bit number has 20 digits, so it fits with its terminator.
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%llu", static_cast<unsigned long long>(n));
        value(buffer);
    }
    // Writes tenths with integer arithmetic, so the decimal point does not depend on the locale:
    // 238 gives 23.8 and 240 gives 24.
    void tenths(unsigned n) {
        char buffer[24];
        if (n % 10) std::snprintf(buffer, sizeof buffer, "%u.%u", n / 10, n % 10);
        else std::snprintf(buffer, sizeof buffer, "%u", n / 10);
        value(buffer);
    }
    void boolean(bool b) { value(b ? "true" : "false"); }
    void null() { value("null"); }

    std::string finish() { return out_ + "\n"; }

private:
    // Places the comma, line break and indent before an item. A value after its key stays on the
    // key's line, and the outermost value has no open bracket around it, so both get nothing.
    void item() {
        if (keyed_) return;
        if (!counts_.empty()) {
            // The old count decides: the first item in a bracket gets no comma, later ones do.
            if (counts_.back()++) out_ += ",";
            out_ += "\n" + std::string(counts_.size() * 2, ' ');
        }
    }
    void value(const std::string& literal) {
        item();
        keyed_ = false;
        out_ += literal;
    }
    void open(char bracket) {
        // The bracket is itself an item of the enclosing container, so it is written before the
        // new level is pushed; the other way round it would be counted and indented as its own
        // first child.
        value(std::string(1, bracket));
        counts_.push_back(0);
    }
    void close(char bracket) {
        bool any = counts_.back() != 0;
        // Popped before the indent is worked out, so the closing bracket lines up with the line
        // that opened it. An empty container closes at once, as [] or {}.
        counts_.pop_back();
        if (any) out_ += "\n" + std::string(counts_.size() * 2, ' ');
        out_ += bracket;
    }

    std::string out_;
    std::vector<int> counts_;
    bool keyed_ = false;
};

// Holds references to the options and the decoder, so both must outlive it. Its output accumulates
// in out_, so one object serves for one render call.
class InventoryJson {
public:
    InventoryJson(const JsonOptions& options, const CharDecoder& decode) : options_(options), decode_(decode) {}

    std::string render(const Inventory& inv) {
        out_.begin_object();
        out_.key("schema").number(kJsonSchema);
        // Always present: an empty array marks a complete run, otherwise it holds the part ids,
        // not their Chinese names.
        out_.key("incomplete").begin_array();
        for (const std::string& id : inv.failed_parts) out_.text(utf8(id));
        out_.end_array();
        os(inv);
        cpu(inv);
        firmware(inv);
        out_.key("chipset").begin_array();
        // Host bridges first, then ISA bridges, in one flat array. Names that are empty after
        // tidying are skipped, since a null entry would tell a reader nothing.
        for (const auto* list : {&inv.host_bridges, &inv.isa_bridges}) {
            for (const Text& name : *list) {
                if (!tidy_text(name).empty()) out_.text(utf8(tidy_text(name)));
            }
        }
        out_.end_array();
        memory(inv);
        disks(inv);
        display(inv);
        // The key is absent, not null, when these facts were not read.
        if (inv.windows11) windows11(*inv.windows11);
        out_.end_object();
        return out_.finish();
    }

private:
    std::string utf8(const Text& text) const { return gbk_to_utf8(text, decode_); }

    // A text field: tidied, null when empty (or a firmware placeholder).
    void field(const char* name, const Text& value, bool drop_placeholder = false) {
        Text tidy = tidy_text(value);
        out_.key(name);
        // The placeholder test sees the tidied text. Callers ask for it only on fields where
        // firmware may put filler in place of a real value.
        if (tidy.empty() || (drop_placeholder && is_placeholder(tidy))) out_.null();
        else out_.text(utf8(tidy));
    }
    // Without the serials option the key is not written at all; with it, a missing serial is null.
    // Identifying values belong here and not in field, or they would appear without being asked
    // for.
    void serial(const char* name, const Text& value) {
        if (options_.serials) field(name, value, true);
    }
    void optional_number(const char* name, std::optional<std::uint64_t> value) {
        out_.key(name);
        if (value) out_.number(*value);
        else out_.null();
    }
    // 0 stands for "not told".
    void told_number(const char* name, std::uint64_t value) {
        optional_number(name, value ? std::optional<std::uint64_t>(value) : std::nullopt);
    }
    void optional_boolean(const char* name, std::optional<bool> value) {
        out_.key(name);
        if (value) out_.boolean(*value);
        else out_.null();
    }

    void os(const Inventory& inv) {
        out_.key("os").begin_object();
        field("name", os_name(inv.os));
        field("service_pack", inv.os.service_pack);
        char version[32];
        // Kept as text: as a number, 10.0 could be read back as plain 10.
        std::snprintf(version, sizeof version, "%u.%u", inv.os.major, inv.os.minor);
        out_.key("version").text(version);
        out_.key("build").number(inv.os.build);
        out_.key("bits").number(inv.os.is_64bit ? 64 : 32);
        out_.end_object();
    }

    void cpu(const Inventory& inv) {
        out_.key("cpu").begin_object();
        field("name", inv.cpu_brand);
        optional_number("cores", inv.cpu_cores ? std::optional<std::uint64_t>(inv.cpu_cores) : std::nullopt);
        optional_number("threads", inv.cpu_threads ? std::optional<std::uint64_t>(inv.cpu_threads) : std::nullopt);
        out_.end_object();
    }

    // Shared by board and system: a null pointer gives null under the key, and is_system names the
    // product "model" and adds the uuid, which follows the serials option too.
    void product(const char* name, const ProductFacts* facts, bool is_system) {
        out_.key(name);
        if (!facts) {
            out_.null();
            return;
        }
        out_.begin_object();
        field("maker", facts->maker, true);
        field(is_system ? "model" : "product", facts->product, true);
        field("version", facts->version, true);
        serial("serial", facts->serial);
        if (is_system) serial("uuid", facts->uuid);
        out_.end_object();
    }

    void firmware(const Inventory& inv) {
        // The board as the INI report names it: the firmware's record, else
        // what the system copied to the registry.
        const ProductFacts* board = nullptr;
        // A firmware record that yields an empty board_value is passed over as if it were absent.
        // When the registry copy yields nothing either, board stays null and product writes null.
        if (inv.board && !board_value(inv.board->maker, inv.board->product).empty()) board = &*inv.board;
        else if (!board_value(inv.registry_board.maker, inv.registry_board.product).empty()) board = &inv.registry_board;
        product("board", board, false);
        product("system", inv.system ? &*inv.system : nullptr, true);
        out_.key("bios");
        if (inv.bios) {
            out_.begin_object();
            field("vendor", inv.bios->vendor);
            field("version", inv.bios->version);
            field("release_date", inv.bios->release_date);
            out_.end_object();
        } else {
            out_.null();
        }
        out_.key("virtual_machine");
        // Three outcomes: null when it cannot be told; detected false with a null hypervisor for
        // real hardware, as field turns the empty name into null; detected true with the name
        // otherwise.
        if (inv.virtual_machine) {
            out_.begin_object();
            out_.key("detected").boolean(!inv.virtual_machine->empty());
            field("hypervisor", *inv.virtual_machine);
            out_.end_object();
        } else {
            out_.null();
        }
    }

    void memory(const Inventory& inv) {
        out_.key("memory").begin_object();
        // The total may come from the system when no module tells its size, so it need not equal
        // the sum of the size_bytes below.
        optional_number("installed_bytes", installed_memory_bytes(inv));
        optional_number("os_usable_bytes", inv.os_memory.total_bytes
                                               ? std::optional<std::uint64_t>(inv.os_memory.total_bytes)
                                               : std::nullopt);
        out_.key("modules").begin_array();
        for (const ModuleFacts& module : inv.modules) {
            out_.begin_object();
            // Tested for presence and not for 0, unlike the speed, where 0 means not told.
            optional_number("size_bytes", module.size_kb ? std::optional<std::uint64_t>(*module.size_kb * 1024)
                                                         : std::nullopt);
            field("maker", module.maker);
            field("type", module.type);
            optional_number("speed_mhz", module.speed_mhz ? std::optional<std::uint64_t>(module.speed_mhz)
                                                          : std::nullopt);
            field("locator", module.locator);
            field("part_number", module.part_number, true);
            serial("serial", module.serial);
            out_.end_object();
        }
        out_.end_array();
        out_.end_object();
    }

    void disks(const Inventory& inv) {
        out_.key("disks").begin_array();
        for (const DiskFacts& disk : inv.disks) {
            out_.begin_object();
            field("model", disk.model);
            optional_number("size_bytes", disk.size_bytes);
            field("bus", disk.bus);
            out_.key("virtual").boolean(disk.is_virtual);
            serial("serial", disk.serial);
            out_.end_object();
        }
        out_.end_array();
    }

    void display(const Inventory& inv) {
        out_.key("display_adapters").begin_array();
        for (const Adapter& adapter : inv.adapters) {
            out_.begin_object();
            field("name", adapter.name);
            optional_number("memory_bytes", adapter.memory_bytes);
            out_.key("primary").boolean(adapter.primary);
            out_.end_object();
        }
        out_.end_array();
        out_.key("monitors").begin_array();
        // Every monitor is listed here, while the INI report names only the first primary one.
        for (const MonitorFacts& monitor : inv.monitors) {
            out_.begin_object();
            field("model", monitor.model);
            out_.key("diagonal_inches");
            if (monitor.diagonal_tenths_inch) out_.tenths(monitor.diagonal_tenths_inch);
            else out_.null();
            out_.key("primary").boolean(monitor.primary);
            out_.end_object();
        }
        out_.end_array();
    }

    // Each requirement's value as read, null when nothing was; then the
    // verdicts.
    void windows11(const Windows11Facts& f) {
        out_.key("windows11").begin_object();
        out_.key("verdict").text(verdict_id(windows11_verdict(f)));
        // Two passes give the arrays "failing" and "unknown". Both are written even when empty, so
        // a reader need not test for the keys.
        for (Verdict listed : {Verdict::Fail, Verdict::Unknown}) {
            out_.key(listed == Verdict::Fail ? "failing" : "unknown").begin_array();
            for (Requirement r : requirements_judged(f, listed)) out_.text(requirement_id(r));
            out_.end_array();
        }
        out_.key("checks").begin_object();
        for (Requirement r : windows11_requirements()) {
            out_.key(requirement_id(r)).begin_object();
            // Must write exactly one "value" key, as the object is already open and the verdict
            // follows.
            requirement_value(r, f);
            out_.key("verdict").text(verdict_id(requirement_verdict(r, f)));
            out_.end_object();
        }
        out_.end_object();
        out_.end_object();
    }

    // {"first": n, "second": n} as the value; null when neither is told.
    void two_sizes(const char* first, std::optional<std::uint64_t> first_bytes, const char* second,
                   std::optional<std::uint64_t> second_bytes) {
        out_.key("value");
        if (!first_bytes && !second_bytes) return out_.null();
        out_.begin_object();
        optional_number(first, first_bytes);
        optional_number(second, second_bytes);
        out_.end_object();
    }

    // Each case either writes "value" and returns, or breaks to the shared null at the end. A case
    // that wrote the key and then broke would put it in the object twice.
    void requirement_value(Requirement requirement, const Windows11Facts& f) {
        switch (requirement) {
            case Requirement::Cpu64Bit: return optional_boolean("value", f.cpu_64bit);
            case Requirement::CpuInstructions:
                // One known flag is enough for the object; the other is then null inside it.
                if (!f.sse4_2 && !f.popcnt) break;
                out_.key("value").begin_object();
                optional_boolean("sse4_2", f.sse4_2);
                optional_boolean("popcnt", f.popcnt);
                return out_.end_object();
            case Requirement::CpuCores: return told_number("value", f.cpu_cores);
            case Requirement::CpuSpeed: return told_number("value", f.cpu_mhz);
            case Requirement::Memory:
                return two_sizes("installed_bytes", f.installed_memory_bytes, "os_usable_bytes",
                                 f.os_memory_bytes ? std::optional<std::uint64_t>(f.os_memory_bytes) : std::nullopt);
            case Requirement::SystemDisk:
                return two_sizes("disk_bytes", f.system_disk_bytes, "volume_bytes", f.system_volume_bytes);
            case Requirement::Firmware:
                if (f.firmware == FirmwareType::Unknown) break;
                return out_.key("value").text(f.firmware == FirmwareType::Uefi ? "uefi" : "bios");
            case Requirement::SecureBoot: return optional_boolean("value", f.secure_boot);
            case Requirement::Tpm:
                if (f.tpm == TpmState::Unknown) break;
                return out_.key("value").text(f.tpm == TpmState::Version20   ? "2.0"
                                              : f.tpm == TpmState::Version12 ? "1.2"
                                                                             : "none");
            case Requirement::Display: {
                // Width and height count only as a pair: 1920 by 0 is treated as not told, and
                // both come out null if the diagonal alone is known.
                bool mode_told = f.display_width && f.display_height;
                if (!f.display_diagonal_tenths_inch && !mode_told) break;
                out_.key("value").begin_object();
                out_.key("diagonal_inches");
                if (f.display_diagonal_tenths_inch) out_.tenths(f.display_diagonal_tenths_inch);
                else out_.null();
                told_number("width", mode_told ? f.display_width : 0);
                told_number("height", mode_told ? f.display_height : 0);
                return out_.end_object();
            }
        }
        out_.key("value").null();
    }

    JsonOut out_;
    const JsonOptions& options_;
    const CharDecoder& decode_;
};

}  // namespace

std::string gbk_to_utf8(const Text& text, const CharDecoder& decode) {
    std::string out;
    // A guess that suits double-byte text, where two bytes usually become three; the string still
    // grows if more is needed.
    out.reserve(text.size() + text.size() / 2);
    for (std::size_t pos = 0; pos < text.size();) {
        unsigned char c = static_cast<unsigned char>(text[pos]);
        // ASCII is the same in both encodings, so it skips the decoder.
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++pos;
            continue;
        }
        std::size_t length = gbk::char_length(text, pos);
        // The decoder gets the whole character, one or two bytes. With D6 D0 it should answer
        // U+4E2D, which is written as three bytes. An empty decoder turns each non-ASCII character
        // into U+FFFD.
        std::uint32_t cp = decode ? decode(text.data() + pos, length) : 0;
        // A lone lead byte is never a character, whatever the decoder says.
        if (length == 1 && gbk::is_lead_byte(c)) cp = 0;
        append_utf8(out, cp);
        pos += length;
    }
    return out;
}

std::string json_string(const std::string& utf8) {
    std::string out = "\"";
    out.reserve(utf8.size() + 2);
    for (std::size_t pos = 0; pos < utf8.size();) {
        std::size_t length = 1;
        std::uint32_t cp = next_utf8(utf8, pos, length);
        if (length == 1 && static_cast<unsigned char>(utf8[pos]) >= 0x80) cp = kReplacement;
        switch (cp) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            default:
                if (cp < 0x20 || cp == 0x7F) {
                    char escape[8];
                    std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(cp));
                    // The length tells a replaced bad byte from a genuine U+FFFD in the input,
                    // which is three bytes long and is copied below like other valid text.
                    out += escape;
                } else if (cp == kReplacement && length == 1) {
                    append_utf8(out, cp);
                } else {
                    out.append(utf8, pos, length);
                }
        }
        pos += length;
    }
    return out + "\"";
}

// The writer lives only for this one expression, so the references it holds stay valid and each
// call starts with empty output.
std::string render_json(const Inventory& inventory, const JsonOptions& options, const CharDecoder& decode) {
    return InventoryJson(options, decode).render(inventory);
}

}  // namespace kcreport
