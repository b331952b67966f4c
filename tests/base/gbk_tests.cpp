// The code page 936 rules at the edges of the lead and trail byte ranges.
#include "base/gbk.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct CutCase {
    const char* name;
    std::string text;
    std::size_t max_bytes;
    std::string expected;
};

TEST(Gbk, CharLengthFollowsTheLeadAndTrailRanges) {
    const struct {
        std::string text;
        std::size_t length;
    } cases[] = {
        {"\x81\x40", 2},  // lowest lead, lowest trail
        {"\xFE\xFE", 2},  // highest lead, highest trail
        {"\x80\x40", 1},  // 0x80 leads nothing
        {"\xFF\x40", 1},  // neither does 0xFF
        {"\x81\x3F", 1},  // below the trail range
        {"\x81\x7F", 1},  // the one hole in the trail range
        {"\x81\xFF", 1},  // above it
        {"\x81", 1},      // lead byte at the end of the text
        {"A\x81", 1},
    };
    for (const auto& c : cases) EXPECT_EQ(gbk::char_length(c.text, 0), c.length) << testing::PrintToString(c.text);
    EXPECT_EQ(gbk::char_length("a\xB0\xA1", 1), 2u);
}

TEST(Gbk, CutNeverEndsInsideADoubleByteCharacter) {
    const CutCase cases[] = {
        {"empty", "", 5, ""},
        {"zero limit", "ab", 0, ""},
        {"limit past the end", "a\xB0\xA1", 10, "a\xB0\xA1"},
        {"character fits exactly", "a\xB0\xA1" "b", 3, "a\xB0\xA1"},
        {"character would straddle the limit", "a\xB0\xA1" "b", 2, "a"},
        {"trail byte that is an ASCII letter", "\xB0\x41" "B", 1, ""},
        {"lead byte before an invalid trail is a byte of its own", "\x81\x30" "1", 1, "\x81"},
        {"lone lead byte at the end stays", "ab\x81", 3, "ab\x81"},
        {"0xFF is a byte of its own", "\xFF\xB0\xA1", 2, "\xFF"},
    };
    for (const auto& c : cases) EXPECT_EQ(gbk::cut(c.text, c.max_bytes), c.expected) << c.name;
}

}  // namespace
