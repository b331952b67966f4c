// A strict JSON reader (RFC 8259) for the tests: the whole text must be one
// value, strings valid UTF-8 without raw control characters, numbers in
// JSON's grammar. Header only, plain C++.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace json_check {

// One JSON value of any kind; `kind` tells which of the other fields were filled in.
struct Value {
    enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    std::string text;  // String: the decoded UTF-8; Number: as written
    std::vector<Value> items;
    std::map<std::string, Value> members;

    // A missing key gives a shared Null value, so lookups can be chained, as in v["a"]["b"],
    // without a check at each step. A key whose value is null looks the same here; has() tells
    // them apart.
    const Value& operator[](const std::string& key) const {
        static const Value missing;
        auto it = members.find(key);
        return it == members.end() ? missing : it->second;
    }
    bool has(const std::string& key) const { return members.count(key) != 0; }
    // Converts on demand from the text as written. std::stod throws when there is no number to
    // convert, as with a Null or an Object.
    double number() const { return std::stod(text); }
};

// A recursive descent reader over one position, pos_. Each value method starts on the value's
// first character and, on success, leaves pos_ just behind its last; on failure it returns false
// with error_ set, and its callers stop at once. One Reader serves for one read().
class Reader {
public:
    explicit Reader(const std::string& text) : s_(text) {}

    // The value, or nothing with error() telling where reading stopped.
    std::optional<Value> read() {
        Value value;
        skip();
        if (!value_at(value, 0)) return std::nullopt;
        skip();
        // A complete value is not enough: "1 2" fails here at byte 2.
        if (pos_ != s_.size()) return fail("text after the value");
        return value;
    }
    const std::string& error() const { return error_; }

private:
    std::nullopt_t fail(const char* why) {
        // The first reason is kept, so a later failure cannot replace the place where reading
        // really stopped.
        if (error_.empty()) error_ = std::string(why) + " at byte " + std::to_string(pos_);
        return std::nullopt;
    }
    bool failed(const char* why) {
        fail(why);
        return false;
    }
    void skip() {
        while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n' || s_[pos_] == '\r')) ++pos_;
    }
    bool literal(const char* word) {
        std::string w = word;
        // When fewer characters are left than the word has, the comparison is unequal, so "tru"
        // fails without a length check.
        if (s_.compare(pos_, w.size(), w) != 0) return failed("bad literal");
        pos_ += w.size();
        return true;
    }
    bool value_at(Value& v, int depth) {
        // Bounds the recursion, and with it the stack. The outermost value has depth 0, so arrays
        // can nest 65 deep.
        if (depth > 64) return failed("nesting too deep");
        if (pos_ >= s_.size()) return failed("value missing");
        char c = s_[pos_];
        if (c == '{') return object(v, depth);
        if (c == '[') return array(v, depth);
        if (c == '"') {
            v.kind = Value::String;
            return string(v.text);
        }
        if (c == 't') { v.kind = Value::Bool; v.boolean = true; return literal("true"); }
        if (c == 'f') { v.kind = Value::Bool; return literal("false"); }
        if (c == 'n') { v.kind = Value::Null; return literal("null"); }
        // Any other character is tried as a number, so a stray one is reported as "bad number".
        v.kind = Value::Number;
        return number(v.text);
    }
    bool object(Value& v, int depth) {
        v.kind = Value::Object;
        ++pos_;
        skip();
        // The empty object is settled before the loop. After a comma the loop insists on a key,
        // which refuses {"a":1,}.
        if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
        for (;;) {
            skip();
            if (pos_ >= s_.size() || s_[pos_] != '"') return failed("key expected");
            std::string key;
            if (!string(key)) return false;
            if (v.members.count(key)) return failed("duplicate key");
            skip();
            if (pos_ >= s_.size() || s_[pos_] != ':') return failed("':' expected");
            ++pos_;
            skip();
            if (!value_at(v.members[key], depth + 1)) return false;
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < s_.size() && s_[pos_] == '}') return ++pos_, true;
            return failed("',' or '}' expected");
        }
    }
    bool array(Value& v, int depth) {
        v.kind = Value::Array;
        ++pos_;
        skip();
        if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
        for (;;) {
            skip();
            // The item is read in place. Nested values append to their own vectors, so this
            // reference stays valid until the call returns.
            v.items.emplace_back();
            if (!value_at(v.items.back(), depth + 1)) return false;
            skip();
            if (pos_ < s_.size() && s_[pos_] == ',') { ++pos_; continue; }
            if (pos_ < s_.size() && s_[pos_] == ']') return ++pos_, true;
            return failed("',' or ']' expected");
        }
    }
    // Only checks the grammar and copies the characters, so no precision is lost: "1.50" stays
    // "1.50".
    bool number(std::string& out) {
        std::size_t start = pos_;
        auto digits = [&] {
            std::size_t from = pos_;
            while (pos_ < s_.size() && s_[pos_] >= '0' && s_[pos_] <= '9') ++pos_;
            return pos_ > from;
        };
        if (pos_ < s_.size() && s_[pos_] == '-') ++pos_;
        // A leading zero stands alone: "012" ends after the 0, and the caller then refuses the
        // "12".
        if (pos_ < s_.size() && s_[pos_] == '0') ++pos_;
        else if (!digits()) return failed("bad number");
        if (pos_ < s_.size() && s_[pos_] == '.') { ++pos_; if (!digits()) return failed("bad fraction"); }
        if (pos_ < s_.size() && (s_[pos_] == 'e' || s_[pos_] == 'E')) {
            ++pos_;
            if (pos_ < s_.size() && (s_[pos_] == '+' || s_[pos_] == '-')) ++pos_;
            if (!digits()) return failed("bad exponent");
        }
        out = s_.substr(start, pos_ - start);
        return true;
    }
    // Spreads the code point over one to four bytes: U+00E9 becomes C3 A9. string() has ruled out
    // surrogates before calling.
    static void put_utf8(std::string& out, std::uint32_t cp) {
        if (cp < 0x80) out += char(cp);
        else if (cp < 0x800) { out += char(0xC0 | (cp >> 6)); out += char(0x80 | (cp & 0x3F)); }
        else if (cp < 0x10000) { out += char(0xE0 | (cp >> 12)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
        else { out += char(0xF0 | (cp >> 18)); out += char(0x80 | ((cp >> 12) & 0x3F)); out += char(0x80 | ((cp >> 6) & 0x3F)); out += char(0x80 | (cp & 0x3F)); }
    }
    // Takes exactly four digits and leaves pos_ behind them. The length check comes first, so the
    // loop can index freely.
    bool hex4(std::uint32_t& cp) {
        if (pos_ + 4 > s_.size()) return failed("short \\u escape");
        cp = 0;
        for (int i = 0; i < 4; ++i) {
            char h = s_[pos_++];
            cp <<= 4;
            if (h >= '0' && h <= '9') cp |= h - '0';
            else if (h >= 'a' && h <= 'f') cp |= h - 'a' + 10;
            else if (h >= 'A' && h <= 'F') cp |= h - 'A' + 10;
            else return failed("bad \\u escape");
        }
        return true;
    }
    // Appends the decoded text to `out`. Escapes are translated, other characters are checked as
    // UTF-8 and copied byte for byte.
    bool string(std::string& out) {
        ++pos_;  // opening quote
        for (;;) {
            if (pos_ >= s_.size()) return failed("unterminated string");
            unsigned char c = static_cast<unsigned char>(s_[pos_]);
            if (c == '"') { ++pos_; return true; }
            if (c < 0x20) return failed("raw control character in string");
            if (c == '\\') {
                if (++pos_ >= s_.size()) return failed("bad escape");
                char e = s_[pos_++];
                switch (e) {
                    case '"': out += '"'; break;
                    case '\\': out += '\\'; break;
                    case '/': out += '/'; break;
                    case 'b': out += '\b'; break;
                    case 'f': out += '\f'; break;
                    case 'n': out += '\n'; break;
                    case 'r': out += '\r'; break;
                    case 't': out += '\t'; break;
                    case 'u': {
                        std::uint32_t cp;
                        if (!hex4(cp)) return false;
                        // A high surrogate counts only with a low one escaped right after it.
                        if (cp >= 0xD800 && cp <= 0xDBFF) {
                            std::uint32_t low;
                            if (s_.compare(pos_, 2, "\\u") != 0) return failed("lone surrogate");
                            pos_ += 2;
                            if (!hex4(low) || low < 0xDC00 || low > 0xDFFF) return failed("bad surrogate pair");
                            cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
                            return failed("lone surrogate");
                        }
                        put_utf8(out, cp);
                        break;
                    }
                    default: return failed("bad escape");
                }
                continue;
            }
            // UTF-8: shortest form, no surrogates, at most U+10FFFF.
            std::size_t need = c < 0x80 ? 0 : c >= 0xC2 && c <= 0xDF ? 1 : c >= 0xE0 && c <= 0xEF ? 2 : c >= 0xF0 && c <= 0xF4 ? 3 : 9;
            // 9 marks bytes that cannot start a character: continuation bytes, 0xC0 and 0xC1, and
            // those from 0xF5 up. Without 0xC0 and 0xC1 no two-byte form can be overlong, so the
            // check further down leaves that length out.
            if (need == 9) return failed("invalid UTF-8 lead byte");
            if (pos_ + need >= s_.size()) return failed("cut UTF-8 sequence");
            // Strips the length bits from the lead byte: the mask is 0x1F, 0x0F or 0x07 for one,
            // two or three bytes to follow.
            std::uint32_t cp = need ? c & (0x3F >> need) : c;
            for (std::size_t i = 1; i <= need; ++i) {
                unsigned char t = static_cast<unsigned char>(s_[pos_ + i]);
                if ((t & 0xC0) != 0x80) return failed("invalid UTF-8 continuation");
                cp = (cp << 6) | (t & 0x3F);
            }
            // The lead byte alone does not settle these: E0 80 80 is overlong, ED A0 80 is the
            // surrogate U+D800, and F4 90 80 80 is 0x110000, past the last code point.
            if ((need == 2 && cp < 0x800) || (need == 3 && (cp < 0x10000 || cp > 0x10FFFF)) ||
                (cp >= 0xD800 && cp <= 0xDFFF)) {
                return failed("overlong or surrogate UTF-8");
            }
            out.append(s_, pos_, need + 1);
            pos_ += need + 1;
        }
    }

    // A reference and not a copy, so the text has to outlive the Reader.
    const std::string& s_;
    std::size_t pos_ = 0;
    std::string error_;
};

// Reads the whole text in one call. `error` is written only on failure, so on success it keeps
// what it held; the returned value has its own copies and does not depend on `text`.
inline std::optional<Value> parse(const std::string& text, std::string* error = nullptr) {
    Reader reader(text);
    auto value = reader.read();
    if (!value && error) *error = reader.error();
    return value;
}

}  // namespace json_check
