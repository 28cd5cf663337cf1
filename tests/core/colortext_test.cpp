/*
 * Fixes which written color forms ReadColorText accepts and which it turns away. One suite
 * compares the channels read from hex and rgb() texts; the other expects an empty optional, mostly
 * for near misses of those same forms. A change to the accepted syntax therefore usually concerns
 * both tables.
 */
#include "core/colortext.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string_view>

namespace dapplex {
namespace {

struct ReadCase {
    const char* name;
    std::string_view text;
    RgbColor color;
};

// googletest finds this through argument-dependent lookup, so it has to stay in the namespace of
// ReadCase; otherwise a failure would show the row's bytes instead of its name.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadColorTextTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadColorTextTest, ReadsTheColor) {
    // An empty optional never equals a color, so a text that is rejected by mistake fails here
    // without a separate check.
    EXPECT_EQ(ReadColorText(GetParam().text), GetParam().color);
}

// Hex pairs are read as red, green, blue: 3A, 7F, C1 give 58, 127, 193. Of three digits each is
// doubled, so fc1 stands for FFCC11. Blanks, tabs and line ends around the text are skipped, as
// are spaces around the numbers inside rgb(). Leading zeros stay decimal: 058 is 58, not an octal
// number.
INSTANTIATE_TEST_SUITE_P(
    ValidForms, ReadColorTextTest,
    testing::Values(ReadCase{"SixDigits", "#3A7FC1", {58, 127, 193}},
                    ReadCase{"SixDigitsLowerCase", "#3a7fc1", {58, 127, 193}},
                    ReadCase{"SixDigitsMixedCase", "#3a7Fc1", {58, 127, 193}},
                    ReadCase{"SixDigitsBare", "3A7FC1", {58, 127, 193}},
                    ReadCase{"ThreeDigitsEachDoubled", "#3A7", {0x33, 0xAA, 0x77}},
                    ReadCase{"ThreeDigitsBare", "fc1", {0xFF, 0xCC, 0x11}},
                    ReadCase{"Black", "#000000", {0, 0, 0}},
                    ReadCase{"White", "#FFF", {255, 255, 255}},
                    // A bare text of hex letters is a color, not a word.
                    ReadCase{"BareHexLettersOnly", "add", {0xAA, 0xDD, 0xDD}},
                    ReadCase{"SpacesAndLineEndAroundAPaste", "  #3A7FC1\r\n", {58, 127, 193}},
                    ReadCase{"TabBeforeBare", "\t3a7fc1", {58, 127, 193}},
                    ReadCase{"RgbWithSpaces", "rgb(58, 127, 193)", {58, 127, 193}},
                    ReadCase{"RgbWithoutSpaces", "rgb(58,127,193)", {58, 127, 193}},
                    ReadCase{"RgbUpperCase", "RGB(58, 127, 193)", {58, 127, 193}},
                    ReadCase{
                        "RgbSpacesEverywhereInside", "rgb(  58 ,127 ,  193  )", {58, 127, 193}},
                    ReadCase{"RgbExtremes", "rgb(0, 255, 0)", {0, 255, 0}},
                    ReadCase{"RgbLeadingZeros", "rgb(058, 007, 000)", {58, 7, 0}},
                    ReadCase{"RgbAroundSpaces", " rgb(1, 2, 3) ", {1, 2, 3}}),
    [](const testing::TestParamInfo<ReadCase>& info) { return info.param.name; });

struct RejectCase {
    const char* name;
    std::string_view text;
};

void PrintTo(const RejectCase& row, std::ostream* out) {
    *out << row.name;
}

class RejectColorTextTest : public testing::TestWithParam<RejectCase> {};

TEST_P(RejectColorTextTest, GivesNothing) {
    EXPECT_EQ(ReadColorText(GetParam().text), std::nullopt);
}

// Hex forms need exactly three or six digits, so those with alpha are refused. The word orange has
// six letters, but o is no hex digit. A channel takes at most three decimal digits: 058 is read,
// while 0255 is refused although its value would fit. 4294967297 is 2^32 + 1, which would wrap to
// the valid channel 1 in 32 bits.
INSTANTIATE_TEST_SUITE_P(
    RejectedForms, RejectColorTextTest,
    testing::Values(
        RejectCase{"Empty", ""}, RejectCase{"OnlySpaces", "   "}, RejectCase{"HashAlone", "#"},
        RejectCase{"OneDigit", "#3"}, RejectCase{"FourDigits", "#3A7F"},
        RejectCase{"FiveDigits", "#3A7FC"}, RejectCase{"SevenDigits", "#3A7FC10"},
        RejectCase{"EightDigitsWithAlpha", "#3A7FC1FF"}, RejectCase{"NotAHexDigit", "#3A7FG1"},
        RejectCase{"TwoHashes", "##3A7FC1"}, RejectCase{"SpaceInside", "#3A 7FC1"},
        RejectCase{"HashAfterDigits", "3A7FC1#"}, RejectCase{"BareFourDigits", "3A7F"},
        // Names are for the toolkit's list, not read here.
        RejectCase{"Name", "tomato"}, RejectCase{"NameOfSixLetters", "orange"},
        RejectCase{"RgbChannelAbove255", "rgb(256, 0, 0)"},
        RejectCase{"RgbNegative", "rgb(-1, 0, 0)"}, RejectCase{"RgbPlusSign", "rgb(+1, 0, 0)"},
        RejectCase{"RgbFourDigits", "rgb(0255, 0, 0)"}, RejectCase{"RgbFraction", "rgb(1.5, 0, 0)"},
        RejectCase{"RgbPercent", "rgb(50%, 0, 0)"}, RejectCase{"RgbTwoChannels", "rgb(1, 2)"},
        RejectCase{"RgbFourChannels", "rgb(1, 2, 3, 4)"},
        RejectCase{"RgbEmptyChannel", "rgb(1, , 3)"}, RejectCase{"RgbUnclosed", "rgb(1, 2, 3"},
        RejectCase{"RgbTextAfter", "rgb(1, 2, 3)x"},
        RejectCase{"RgbSpacesWithoutCommas", "rgb(1 2 3)"},
        RejectCase{"RgbSpaceBeforeParenthesis", "rgb (1, 2, 3)"},
        RejectCase{"Rgba", "rgba(1, 2, 3, 1)"}, RejectCase{"RgbEmpty", "rgb()"},
        // Long runs of digits must not overflow into a valid channel.
        RejectCase{"RgbManyDigits", "rgb(4294967297, 0, 0)"}),
    [](const testing::TestParamInfo<RejectCase>& info) { return info.param.name; });

} // namespace
} // namespace dapplex
