// The inflater: streams real gzip made (tests/base/gzip_fixtures, made by
// make-fixtures.sh from the same known bytes as here), and damaged or
// hand-made streams, each of which must fail cleanly with its own cause.
#include "base/gzip_inflate.h"
#include "gzip_fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <map>
#include <string>
#include <vector>

namespace gzip {
// GoogleTest names results in its messages.
void PrintTo(Result result, std::ostream* out) { *out << result_name(result); }
}  // namespace gzip

namespace {

using gzip::Result;

const std::size_t kNoLimit = 1 << 24;

// --- The known bytes the fixtures were made from -----------------------------

ByteBuffer lcg_bytes(std::uint32_t seed, std::size_t count) {
    ByteBuffer bytes;
    std::uint32_t x = seed;
    for (std::size_t i = 0; i < count; ++i) {
        x = x * 1103515245u + 12345u;
        bytes.push_back(std::uint8_t(x >> 16));
    }
    return bytes;
}

ByteBuffer numbered_lines(int first, int count) {
    ByteBuffer bytes;
    for (int i = first; i < first + count; ++i) {
        char line[64];
        const int length = std::snprintf(line, sizeof line, "%03d the quick brown fox jumps over the lazy dog\n", i);
        bytes.insert(bytes.end(), line, line + length);
    }
    return bytes;
}

ByteBuffer text(const std::string& s) { return ByteBuffer(s.begin(), s.end()); }

ByteBuffer joined(std::initializer_list<ByteBuffer> parts) {
    ByteBuffer all;
    for (const ByteBuffer& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

struct Fixture {
    const char* name;
    ByteBuffer stream;  // as gzip wrote it
    ByteBuffer known;   // what it was made from
};

template <std::size_t N>
ByteBuffer bytes_of(const std::uint8_t (&array)[N]) {
    return ByteBuffer(array, array + N);
}

const std::vector<Fixture>& fixtures() {
    static const std::vector<Fixture> all = {
        {"empty", bytes_of(kGzip_empty), {}},
        {"fixed", bytes_of(kGzip_fixed), text("hello hello hello, world\n")},
        {"dynamic", bytes_of(kGzip_dynamic), numbered_lines(0, 200)},
        {"stored", bytes_of(kGzip_stored), lcg_bytes(1, 600)},
        {"far_match", bytes_of(kGzip_far_match),
         joined({lcg_bytes(7, 300), ByteBuffer(32000, 'a'), lcg_bytes(7, 300)})},
        {"mixed", bytes_of(kGzip_mixed), joined({numbered_lines(0, 60), lcg_bytes(3, 12000), numbered_lines(60, 60)})},
        {"named", bytes_of(kGzip_named), text("hello hello hello, world\n")},
        {"all_fields", bytes_of(kGzip_all_fields), text("hello hello hello, world\n")},
    };
    return all;
}

const Fixture& fixture(const std::string& name) {
    for (const Fixture& f : fixtures())
        if (name == f.name) return f;
    ADD_FAILURE() << "no fixture " << name;
    return fixtures().front();
}

Result inflate(const ByteBuffer& stream, ByteBuffer& output, std::size_t limit = kNoLimit) {
    return gzip::inflate(stream.data(), stream.size(), limit, output);
}

// --- Streams made by hand ------------------------------------------------------

// Writes bits as deflate packs them: numbers from their lowest bit,
// Huffman codes from their highest.
class BitWriter {
public:
    BitWriter& bits(std::uint32_t value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) put((value >> i) & 1);
        return *this;
    }
    BitWriter& code(std::uint32_t value, unsigned length) {
        for (unsigned i = length; i-- > 0;) put((value >> i) & 1);
        return *this;
    }
    // A symbol of the fixed literal/length code (RFC 1951, 3.2.6).
    BitWriter& fixed_symbol(unsigned symbol) {
        if (symbol < 144) return code(0x30 + symbol, 8);
        if (symbol < 256) return code(0x190 + symbol - 144, 9);
        if (symbol < 280) return code(symbol - 256, 7);
        return code(0xC0 + symbol - 280, 8);
    }
    // A dynamic block's header up to its code-length code: the lengths of
    // that code's symbols as a map, given in the block's order.
    BitWriter& dynamic_header(unsigned literal_lengths, unsigned distances,
                              const std::map<unsigned, unsigned>& code_length_lengths) {
        static const unsigned kOrder[19] = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};
        unsigned count = 4;
        for (unsigned i = 0; i < 19; ++i)
            if (code_length_lengths.count(kOrder[i])) count = std::max(count, i + 1);
        bits(literal_lengths - 257, 5).bits(distances - 1, 5).bits(count - 4, 4);
        for (unsigned i = 0; i < count; ++i) {
            auto found = code_length_lengths.find(kOrder[i]);
            bits(found == code_length_lengths.end() ? 0 : found->second, 3);
        }
        return *this;
    }
    const ByteBuffer& bytes() const { return bytes_; }

private:
    void put(unsigned bit) {
        if (used_ % 8 == 0) bytes_.push_back(0);
        bytes_.back() |= std::uint8_t(bit << (used_ % 8));
        ++used_;
    }
    ByteBuffer bytes_;
    unsigned used_ = 0;
};

// A gzip member around deflate data, its trailer claiming `claimed`.
ByteBuffer member(const ByteBuffer& deflate_data, const ByteBuffer& claimed) {
    ByteBuffer stream = {0x1F, 0x8B, 8, 0, 0, 0, 0, 0, 0, 3};
    stream.insert(stream.end(), deflate_data.begin(), deflate_data.end());
    const std::uint32_t crc = gzip::crc32(claimed.data(), claimed.size());
    const std::uint32_t size = std::uint32_t(claimed.size());
    for (std::uint32_t value : {crc, size})
        for (int shift = 0; shift < 32; shift += 8) stream.push_back(std::uint8_t(value >> shift));
    return stream;
}

// A last fixed block: 'a', then a copy of `length` from `distance` back
// (both codes without extra bits: length 3..10, distance 1..4).
ByteBuffer fixed_copy(unsigned length, unsigned distance) {
    BitWriter w;
    w.bits(1, 1).bits(1, 2).fixed_symbol('a').fixed_symbol(257 + length - 3).code(distance - 1, 5).fixed_symbol(256);
    return member(w.bytes(), ByteBuffer(1 + length, 'a'));
}

// A last dynamic block of 257 literal/length and one distance lengths in
// which only the end of the block has a code (two bits, "00": a set that
// leaves patterns unused), then `data_ones` one bits and the end.
ByteBuffer lone_end_of_block(unsigned data_ones) {
    // Code-length code: 0 -> 00, 2 -> 01, 18 -> 10.
    BitWriter w;
    w.bits(1, 1).bits(2, 2).dynamic_header(257, 1, {{0, 2}, {2, 2}, {18, 2}});
    w.code(2, 2).bits(138 - 11, 7).code(2, 2).bits(118 - 11, 7);  // 256 zeros
    w.code(1, 2).code(0, 2);                                        // 256: 2, the distance: 0
    for (unsigned i = 0; i < data_ones; ++i) w.bits(1, 1);
    w.code(0, 2);
    return member(w.bytes(), {});
}

// --- Tests -------------------------------------------------------------------

TEST(GzipInflate, Crc32HasItsCheckValue) {
    const ByteBuffer digits = text("123456789");
    EXPECT_EQ(gzip::crc32(digits.data(), digits.size()), 0xCBF43926u);
    // Continued in two parts, the same.
    EXPECT_EQ(gzip::crc32(digits.data() + 4, 5, gzip::crc32(digits.data(), 4)), 0xCBF43926u);
}

TEST(GzipInflate, RealGzipStreamsInflateToTheirKnownBytes) {
    for (const Fixture& f : fixtures()) {
        ByteBuffer output = text("left over");
        EXPECT_EQ(inflate(f.stream, output), Result::ok) << f.name;
        EXPECT_EQ(output, f.known) << f.name;
    }
}

TEST(GzipInflate, TheLimitHoldsForEveryWayOutputGrows) {
    // Literals (fixed), copies (far_match: long runs), stored data (stored).
    for (const char* name : {"fixed", "far_match", "stored", "mixed"}) {
        const Fixture& f = fixture(name);
        ByteBuffer output;
        EXPECT_EQ(inflate(f.stream, output, f.known.size()), Result::ok) << name;
        EXPECT_EQ(inflate(f.stream, output, f.known.size() - 1), Result::too_large) << name;
        EXPECT_TRUE(output.empty()) << name;
    }
}

TEST(GzipInflate, EveryCutShortStreamIsTruncated) {
    for (const Fixture& f : fixtures()) {
        // Every length of the small streams; of the large one, a spread of
        // lengths and every one that cuts into the trailer.
        const std::size_t step = std::max<std::size_t>(1, f.stream.size() / 1000);
        for (std::size_t length = 0; length < f.stream.size();
             length += length + 16 >= f.stream.size() ? 1 : step) {
            const ByteBuffer cut(f.stream.begin(), f.stream.begin() + length);
            ByteBuffer output;
            // The limit keeps the trailer's length, read from wherever the
            // cut puts it, from making each try reserve 16 MB.
            ASSERT_EQ(inflate(cut, output, f.known.size()), Result::truncated) << f.name << " cut to " << length;
            ASSERT_TRUE(output.empty());
        }
    }
}

TEST(GzipInflate, HandMadeStreamsInflate) {
    // Copies that overlap what they write, and a code that leaves bit
    // patterns unused: what the damaged cases below are made of works.
    ByteBuffer output;
    EXPECT_EQ(inflate(fixed_copy(10, 1), output), Result::ok);
    EXPECT_EQ(output, ByteBuffer(11, 'a'));
    EXPECT_EQ(inflate(lone_end_of_block(0), output), Result::ok);
    EXPECT_TRUE(output.empty());
}

struct DamageCase {
    const char* name;
    std::function<ByteBuffer()> stream;
    Result expected;
};

// A fixture with `change` applied.
std::function<ByteBuffer()> changed(const char* name, std::function<void(ByteBuffer&)> change) {
    return [name, change] {
        ByteBuffer stream = fixture(name).stream;
        change(stream);
        return stream;
    };
}

std::function<ByteBuffer()> made(std::function<ByteBuffer()> make) { return make; }

std::function<ByteBuffer()> dynamic_block(std::function<void(BitWriter&)> body) {
    return [body] {
        BitWriter w;
        w.bits(1, 1).bits(2, 2);
        body(w);
        return member(w.bytes(), {});
    };
}

class DamagedStream : public ::testing::TestWithParam<DamageCase> {};

TEST_P(DamagedStream, FailsWithItsCauseAndLeavesNoOutput) {
    ByteBuffer output = text("left over");
    EXPECT_EQ(inflate(GetParam().stream(), output), GetParam().expected);
    EXPECT_TRUE(output.empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedStream,
    ::testing::Values(
        // The header.
        DamageCase{"NotGzip", changed("fixed", [](ByteBuffer& s) { s[1] = 0x8C; }), Result::bad_header},
        DamageCase{"NotDeflate", changed("fixed", [](ByteBuffer& s) { s[2] = 7; }), Result::bad_header},
        DamageCase{"ReservedFlag", changed("fixed", [](ByteBuffer& s) { s[3] |= 0x20; }), Result::bad_header},
        DamageCase{"WrongHeaderCrc", changed("all_fields", [](ByteBuffer& s) { s[20] ^= 1; }), Result::bad_header},
        DamageCase{"NameRunsToTheEnd",
                   made([] { return ByteBuffer{0x1F, 0x8B, 8, 8, 0, 0, 0, 0, 0, 3, 'a', 'b'}; }), Result::truncated},
        // The trailer.
        DamageCase{"FlippedCrc", changed("dynamic", [](ByteBuffer& s) { s[s.size() - 6] ^= 0x10; }), Result::bad_crc},
        DamageCase{"WrongLength", changed("dynamic", [](ByteBuffer& s) { s[s.size() - 4] ^= 1; }),
                   Result::bad_length},
        DamageCase{"FlippedStoredByte", changed("stored", [](ByteBuffer& s) { s[100] ^= 0x80; }), Result::bad_crc},
        DamageCase{"BytesAfterTheMember", changed("fixed", [](ByteBuffer& s) { s.push_back(0); }),
                   Result::trailing_bytes},
        DamageCase{"TwoMembers", changed("fixed", [](ByteBuffer& s) { s = joined({s, s}); }),
                   Result::trailing_bytes},
        // Blocks.
        DamageCase{"ReservedBlockType", made([] { return member({0x07, 0x00}, {}); }), Result::bad_block},
        DamageCase{"StoredLengthUnchecked", changed("stored", [](ByteBuffer& s) { s[13] ^= 1; }),
                   Result::bad_block},
        DamageCase{"CopyFromBeforeTheStart", made([] { return fixed_copy(3, 2); }), Result::distance_too_far},
        DamageCase{"CopyFromFarBeforeTheStart", made([] { return fixed_copy(10, 4); }),
                   Result::distance_too_far},
        DamageCase{"FixedLengthSymbol286",
                   made([] {
                       BitWriter w;
                       w.bits(1, 1).bits(1, 2).fixed_symbol('a').fixed_symbol(286);
                       return member(w.bytes(), {});
                   }),
                   Result::bad_code},
        DamageCase{"FixedDistanceSymbol30",
                   made([] {
                       BitWriter w;
                       w.bits(1, 1).bits(1, 2).fixed_symbol('a').fixed_symbol(257).code(30, 5);
                       return member(w.bytes(), {});
                   }),
                   Result::bad_code},
        // Dynamic blocks' code lengths.
        DamageCase{"TooManyLiteralLengths",
                   dynamic_block([](BitWriter& w) { w.dynamic_header(287, 1, {{0, 1}, {18, 1}}); }),
                   Result::bad_block},
        DamageCase{"TooManyDistances",
                   dynamic_block([](BitWriter& w) { w.dynamic_header(257, 31, {{0, 1}, {18, 1}}); }),
                   Result::bad_block},
        DamageCase{"OverSubscribedCodeLengthCode",
                   dynamic_block([](BitWriter& w) {
                       // Three codes of one bit; read as 0 -> 0, 2 -> 1, what
                       // follows would make an empty block.
                       w.dynamic_header(257, 1, {{0, 1}, {2, 1}, {18, 1}});
                       for (int i = 0; i < 256; ++i) w.code(0, 1);
                       w.code(1, 1).code(0, 1).code(0, 2);
                   }),
                   Result::bad_block},
        DamageCase{"RepeatWithNothingBefore",
                   dynamic_block([](BitWriter& w) { w.dynamic_header(257, 1, {{0, 1}, {16, 1}}).code(1, 1); }),
                   Result::bad_block},
        DamageCase{"RepeatPastTheLastLength",
                   dynamic_block([](BitWriter& w) {
                       // 0 -> 00, 2 -> 01, 18 -> 10. Of 258 lengths: 256
                       // zeros, a 2, then 11 zeros where one is left; taken
                       // as given, an empty block would follow.
                       w.dynamic_header(257, 1, {{0, 2}, {2, 2}, {18, 2}});
                       w.code(2, 2).bits(138 - 11, 7).code(2, 2).bits(118 - 11, 7).code(1, 2);
                       w.code(2, 2).bits(0, 7).code(0, 2);
                   }),
                   Result::bad_block},
        DamageCase{"NoEndOfBlockCode",
                   dynamic_block([](BitWriter& w) {
                       w.dynamic_header(257, 1, {{0, 1}, {18, 1}});
                       w.code(1, 1).bits(127, 7).code(1, 1).bits(120 - 11, 7);  // all 258 lengths zero
                   }),
                   Result::bad_block},
        DamageCase{"BitsNoCodeHas", made([] { return lone_end_of_block(15); }), Result::bad_code}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
