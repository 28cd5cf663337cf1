/*
 * Tests the path from a color text to a contrast verdict: ParseColorValue gives channels,
 * RelativeLuminance weighs them, ContrastRatio compares two colors, and RateNormalText,
 * VerdictText and FormatContrastRatio turn the ratio into words and digits. The ratio rows go
 * through the parser first, while verdicts and printed ratios are tested on plain numbers. Verdict
 * and printed ratio must agree near a threshold, so both tables hold values just below one.
 */
#include "core/contrast.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

namespace dapplex {
namespace {

// ---- parsing a color value -----------------------------------------------------------------

struct ParseCase {
    const char* name;
    std::string value;
    // Empty for a value that has no channels, which is a normal result and not an error, so
    // callers have to test for it before use.
    std::optional<RgbColor> expected;
};

// Rows print as their names in test listings.
void PrintTo(const ParseCase& row, std::ostream* out) {
    *out << row.name;
}

class ParseColorValueTest : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseColorValueTest, GivesChannelsOnlyForSixHexDigits) {
    EXPECT_EQ(ParseColorValue(GetParam().value), GetParam().expected);
}

// Stricter than ReadColorText: the # is required, three digits are refused and blanks are not
// skipped. The text x#y, which ResolveColorEntry lets through, has no channels here. In #0A10FF
// the pairs 0A, 10 and FF give 10, 16 and 255. The row with the plus sign matters if digits are
// read by a number parser that accepts signs, since +F is as long as a proper pair.
INSTANTIATE_TEST_SUITE_P(
    Values, ParseColorValueTest,
    testing::Values(ParseCase{"Black", "#000000", RgbColor{0, 0, 0}},
                    ParseCase{"White", "#FFFFFF", RgbColor{255, 255, 255}},
                    ParseCase{"ChannelsInOrder", "#0A10FF", RgbColor{10, 16, 255}},
                    ParseCase{"LowerCaseDigits", "#a62a2a", RgbColor{166, 42, 42}},
                    ParseCase{"MixedCaseDigits", "#fF7f00", RgbColor{255, 127, 0}},
                    ParseCase{"Empty", "", std::nullopt}, ParseCase{"HashAlone", "#", std::nullopt},
                    ParseCase{"VerbatimEntryWithHashInside", "x#y", std::nullopt},
                    ParseCase{"NoHash", "FF0000", std::nullopt},
                    ParseCase{"ShortForm", "#F00", std::nullopt},
                    ParseCase{"OneDigitTooMany", "#FF00000", std::nullopt},
                    ParseCase{"NotHexDigit", "#FF00G0", std::nullopt},
                    ParseCase{"LeadingBlank", " #FF0000", std::nullopt},
                    ParseCase{"TrailingBlank", "#FF0000 ", std::nullopt},
                    ParseCase{"HashNotFirst", "0#FF0000", std::nullopt},
                    ParseCase{"SignInsideDigits", "#+F0000", std::nullopt}),
    [](const testing::TestParamInfo<ParseCase>& info) { return info.param.name; });

// ---- contrast ratios -----------------------------------------------------------------------

// Expected values worked out by hand from the published definition:
//   c = v / 255; lin = c <= 0.04045 ? c / 12.92 : ((c + 0.055) / 1.055) ^ 2.4
//   L = 0.2126 R + 0.7152 G + 0.0722 B;  ratio = (Llighter + 0.05) / (Ldarker + 0.05)
struct RatioCase {
    const char* name;
    std::string first;
    std::string second;
    double ratio;
    // 1e-9 where the formula gives a whole number, 0.001 where the expected ratio is written with
    // three decimals.
    double tolerance;
};

// Rows print as their names in test listings.
void PrintTo(const RatioCase& row, std::ostream* out) {
    *out << row.name;
}

class ContrastRatioTest : public testing::TestWithParam<RatioCase> {};

TEST_P(ContrastRatioTest, MatchesThePublishedFormulaInEitherOrder) {
    const RatioCase& c = GetParam();
    const auto first = ParseColorValue(c.first);
    const auto second = ParseColorValue(c.second);
    // Both optionals are dereferenced below, which is undefined for an empty one, so a value that
    // does not parse has to end the row.
    ASSERT_TRUE(first && second);
    EXPECT_NEAR(ContrastRatio(*first, *second), c.ratio, c.tolerance);
    // The lighter color belongs in the numerator whichever argument it is. Without that, black and
    // white would give 0.05 / 1.05 in one order and 21 in the other.
    EXPECT_DOUBLE_EQ(ContrastRatio(*first, *second), ContrastRatio(*second, *first));
}

// The rows cover both ends of the range from 1 to 21, pure channels, mixed channels and a value on
// the linear segment. The two grays differ by a single step per channel, yet 4.478 and 4.542 fall
// on either side of the AA limit of 4.5.
INSTANTIATE_TEST_SUITE_P(
    Pairs, ContrastRatioTest,
    testing::Values(
        // 1.05 / 0.05
        RatioCase{"BlackOnWhiteIsTheMaximum", "#000000", "#FFFFFF", 21.0, 1e-9},
        RatioCase{"WhiteOnWhiteIsTheMinimum", "#FFFFFF", "#FFFFFF", 1.0, 1e-9},
        RatioCase{"SameMidColorIsOne", "#A62A2A", "#A62A2A", 1.0, 1e-9},
        // 0x77 = 119: c = 0.46667, lin = (0.52167 / 1.055) ^ 2.4 = 0.18447; 1.05 / 0.23447
        RatioCase{"Gray77OnWhiteJustMissesAA", "#777777", "#FFFFFF", 4.478, 0.001},
        // 0x76 = 118: lin = 0.18116; 1.05 / 0.23116
        RatioCase{"Gray76OnWhiteJustReachesAA", "#767676", "#FFFFFF", 4.542, 0.001},
        // L = 0.2126 exactly; 1.05 / 0.2626
        RatioCase{"RedOnWhite", "#FF0000", "#FFFFFF", 3.998, 0.001},
        // L = 0.0722 exactly; 1.05 / 0.1222
        RatioCase{"BlueOnWhite", "#0000FF", "#FFFFFF", 8.592, 0.001},
        // L = 0.2126 + 0.7152 = 0.9278; 1.05 / 0.9778
        RatioCase{"YellowOnWhite", "#FFFF00", "#FFFFFF", 1.074, 0.001},
        // 0xA6 = 166: lin 0.38133; 0x2A = 42: lin 0.02315; L = 0.09930; 1.05 / 0.14930
        RatioCase{"BrownOnWhite", "#A62A2A", "#FFFFFF", 7.033, 0.001},
        // 0x7F = 127: lin 0.21223; L = 0.2126 + 0.7152 * 0.21223 = 0.36439; 0.41439 / 0.05
        RatioCase{"OrangeOnBlack", "#FF7F00", "#000000", 8.288, 0.001},
        // 0.2626 / 0.1222
        RatioCase{"RedAgainstBlue", "#FF0000", "#0000FF", 2.149, 0.001},
        // 0x0A = 10: c = 0.03922 is under the threshold, lin = c / 12.92 = 0.003035;
        // 1.05 / 0.053035
        RatioCase{"DarkChannelUsesTheLinearSegment", "#0A0A0A", "#FFFFFF", 19.798, 0.001}),
    [](const testing::TestParamInfo<RatioCase>& info) { return info.param.name; });

TEST(RelativeLuminanceTest, EndsAndChannelWeights) {
    EXPECT_DOUBLE_EQ(RelativeLuminance({0, 0, 0}), 0.0);
    // The weights 0.2126, 0.7152 and 0.0722 add up to 1, so white comes out at 1 and each pure
    // channel at its own weight. The tolerance only absorbs floating-point rounding; distinct
    // weights also expose swapped channels.
    EXPECT_NEAR(RelativeLuminance({255, 255, 255}), 1.0, 1e-12);
    EXPECT_NEAR(RelativeLuminance({255, 0, 0}), 0.2126, 1e-12);
    EXPECT_NEAR(RelativeLuminance({0, 255, 0}), 0.7152, 1e-12);
    EXPECT_NEAR(RelativeLuminance({0, 0, 255}), 0.0722, 1e-12);
}

// ---- verdicts ------------------------------------------------------------------------------

struct VerdictCase {
    const char* name;
    double ratio;
    ContrastVerdict verdict;
    std::string text;
};

// Rows print as their names in test listings.
void PrintTo(const VerdictCase& row, std::ostream* out) {
    *out << row.name;
}

class RateNormalTextTest : public testing::TestWithParam<VerdictCase> {};

TEST_P(RateNormalTextTest, RatesAtTheThresholds) {
    EXPECT_EQ(RateNormalText(GetParam().ratio), GetParam().verdict);
    EXPECT_EQ(VerdictText(RateNormalText(GetParam().ratio)), GetParam().text);
}

// A limit belongs to the better verdict: 3.0, 4.5 and 7.0 already earn large text only, AA and
// AAA, while the value 0.001 below each stays one step lower.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, RateNormalTextTest,
    testing::Values(VerdictCase{"NoContrast", 1.0, ContrastVerdict::Low, "low"},
                    VerdictCase{"JustBelowThree", 2.999, ContrastVerdict::Low, "low"},
                    VerdictCase{"Three", 3.0, ContrastVerdict::LargeTextOnly, "large text only"},
                    VerdictCase{"JustBelowFourAndAHalf", 4.499, ContrastVerdict::LargeTextOnly,
                                "large text only"},
                    VerdictCase{"FourAndAHalf", 4.5, ContrastVerdict::AA, "AA"},
                    VerdictCase{"JustBelowSeven", 6.999, ContrastVerdict::AA, "AA"},
                    VerdictCase{"Seven", 7.0, ContrastVerdict::AAA, "AAA"},
                    VerdictCase{"Maximum", 21.0, ContrastVerdict::AAA, "AAA"}),
    [](const testing::TestParamInfo<VerdictCase>& info) { return info.param.name; });

// This plain test can share its suite name with the fixture above because the rows run as
// Boundaries/RateNormalTextTest, which googletest treats as a separate suite.
TEST(RateNormalTextTest, Gray77IsNotRoundedUpToAA) {
    // Rounded to one decimal, 4.478 would become 4.5 and earn AA. The rating therefore has to work
    // on the full ratio, never on the displayed one.
    const double ratio = ContrastRatio(*ParseColorValue("#777777"), *ParseColorValue("#FFFFFF"));
    EXPECT_EQ(RateNormalText(ratio), ContrastVerdict::LargeTextOnly);
}

struct FormatCase {
    const char* name;
    double ratio;
    std::string text;
};

// Rows print as their names in test listings.
void PrintTo(const FormatCase& row, std::ostream* out) {
    *out << row.name;
}

class FormatContrastRatioTest : public testing::TestWithParam<FormatCase> {};

TEST_P(FormatContrastRatioTest, CutsToOneDecimal) {
    EXPECT_EQ(FormatContrastRatio(GetParam().ratio), GetParam().text);
}

// Ratios below 10 keep one decimal, cut and not rounded: 3.998 gives 3.9:1. From 10 on only the
// whole part stays, so 19.798 gives 19:1. Cutting keeps the text in line with the verdict:
// 4.4999999 rates as large text only, and a printed 4.5:1 would contradict that.
INSTANTIATE_TEST_SUITE_P(
    Ratios, FormatContrastRatioTest,
    testing::Values(FormatCase{"MaximumIsWhole", 21.0, "21:1"},
                    FormatCase{"FromTenTheTenthIsCut", 19.798, "19:1"},
                    FormatCase{"JustBelowTenKeepsItsTenth", 9.99, "9.9:1"},
                    FormatCase{"OneKeepsItsTenth", 1.0, "1.0:1"},
                    FormatCase{"NearlyEqualColors", 1.074, "1.0:1"},
                    FormatCase{"JustBelowAAIsNotRoundedUp", 4.478, "4.4:1"},
                    FormatCase{"JustAboveAA", 4.542, "4.5:1"},
                    FormatCase{"JustBelowWholeStaysBelow", 3.998, "3.9:1"},
                    FormatCase{"ExactThreshold", 4.5, "4.5:1"},
                    FormatCase{"HairBelowThresholdAgreesWithVerdict", 4.4999999, "4.4:1"},
                    FormatCase{"BlueOnWhite", 8.592, "8.5:1"}),
    [](const testing::TestParamInfo<FormatCase>& info) { return info.param.name; });

} // namespace
} // namespace dapplex
