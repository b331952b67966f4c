// Which pixels of text drawn on the magenta key are mixtures of the text and
// the key, and how much text they hold.
#include "skin/controls/key_fringe.h"

#include <gtest/gtest.h>

namespace {

constexpr std::uint32_t kKey = 0xFF00FF;

TEST(KeyFringe, MixturesOfTextAndKeyGiveTheirCoverage) {
    const struct {
        std::uint32_t pixel, text;
        int coverage;  // 0: no mixture
    } cases[] = {
        {0x800080, 0x000000, 127},  // half black over magenta
        {0x400040, 0x000000, 191},
        {0xF000F0, 0x000000, 15},
        {0x000000, 0x000000, 0},    // the full text colour is text, kept as drawn
        {0xFF00FF, 0x000000, 0},    // the key itself
        {0x808080, 0x000000, 0},    // grey lines: green is no mixture of 0 and 0
        {0x3399FF, 0x000000, 0},    // a selection's blue
        {0x7F007F, 0x000080, 0},    // not dark blue text's mixture: its blue would be 0xBF
        {0x7F00BF, 0x000080, 128},  // ... which this is
        {0x9000F0, 0x000000, 0},    // red and blue tell different coverages
        {0x840380, 0x000000, 127},  // a few units off still counts
    };
    for (const auto& c : cases)
        EXPECT_EQ(skin::key_fringe_coverage(c.pixel, kKey, c.text), c.coverage) << std::hex << c.pixel;
}

TEST(KeyFringe, TextTooLikeTheKeyIsNeverAFringe) {
    EXPECT_EQ(skin::key_fringe_coverage(0xF010F0, kKey, 0xE020E0), 0);
}

TEST(KeyFringe, CoverageLaysTheTextOverTheBackground) {
    EXPECT_EQ(skin::over(0x000000, 127, 0xFFFFFF), 0x808080u);
    EXPECT_EQ(skin::over(0x000000, 0, 0xA0C0E0), 0xA0C0E0u);
    EXPECT_EQ(skin::over(0x102030, 255, 0xA0C0E0), 0x102030u);
}

}  // namespace
