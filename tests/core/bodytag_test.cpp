/*
 * Checks how four color choices and a picture-background flag become a BODY tag, a confirmation
 * and a failure text. Generate turns a row's Choices into one GenerateBodyTag call, and two
 * parameterized suites split the outcomes: success fills tag and confirmation and leaves failure
 * empty, failure does the reverse. FormatBodyTag, which takes finished color values, is tested on
 * its own at the end. Texts are compared whole, so a changed space or a reordered attribute breaks
 * a row.
 */
#include "core/bodytag.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace dapplex {
namespace {

// Rows fill this by position: followed link, unfollowed link, background, text. A row that stops
// after four strings leaves graphicBackground false.
struct Choices {
    std::string followed, unfollowed, background, text;
    bool graphicBackground = false;
};

// The four strings share one type, so a swapped pair would still compile; this one call fixes the
// order for both suites.
BodyTagResult Generate(const Choices& c) {
    return GenerateBodyTag(c.followed, c.unfollowed, c.background, c.text, c.graphicBackground);
}

struct TagCase {
    // Becomes part of the test's name through the lambda that ends the list, so it must be unique
    // in its suite and hold only letters, digits or underscores.
    const char* name;
    Choices choices;
    std::string tag;
};

// Failures and test listings name the row, not its bytes.
void PrintTo(const TagCase& row, std::ostream* out) {
    *out << row.name;
}

class GenerateBodyTagSuccessTest : public testing::TestWithParam<TagCase> {};

TEST_P(GenerateBodyTagSuccessTest, BuildsExactTagAndConfirmation) {
    const BodyTagResult result = Generate(GetParam().choices);
    // Ends the row on a failed call and prints the reason, as the comparisons below would then
    // only add noise.
    ASSERT_TRUE(result.ok) << result.failure;
    EXPECT_EQ(result.tag, GetParam().tag);
    EXPECT_EQ(result.confirmation, GetParam().tag + "   has been placed on the cliboard.");
    EXPECT_EQ(result.failure, "");
}

// The colors in a row differ, so a value under the wrong attribute shows: in the first row Red
// goes to VLink and Blue to Link. With the flag set, BGCOLOR is absent whatever the background
// holds, even Custom Color, which without the flag counts as no choice.
INSTANTIATE_TEST_SUITE_P(
    Tags, GenerateBodyTagSuccessTest,
    testing::Values(TagCase{"TypicalRequest",
                            {"Red", "Blue", "White", "Black"},
                            "<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>"},
                    TagCase{"TextAndFollowedAreNotSwapped",
                            {"Red", "Yellow", "Black", "Blue"},
                            "<BODY BGCOLOR=#000000 TEXT=#0000FF VLink=#FF0000 Link=#FFFF00>"},
                    TagCase{"NamesIgnoreCase",
                            {"red", "BLUE", "WHITE", "bLaCk"},
                            "<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>"},
                    TagCase{"CustomBackgroundVerbatim",
                            {"Red", "Blue", "#0A10FF", "Black"},
                            "<BODY BGCOLOR=#0A10FF TEXT=#000000 VLink=#FF0000 Link=#0000FF>"},
                    TagCase{"GraphicBackgroundLeavesBgcolorOut",
                            {"Red", "Blue", "", "Black", true},
                            "<BODY TEXT=#000000 VLink=#FF0000 Link=#0000FF>"},
                    TagCase{"GraphicBackgroundIgnoresBackgroundSelection",
                            {"Red", "Blue", "White", "Black", true},
                            "<BODY TEXT=#000000 VLink=#FF0000 Link=#0000FF>"},
                    TagCase{"GraphicBackgroundIgnoresCustomColorEntry",
                            {"Orange", "Purple", "Custom Color", "Brown", true},
                            "<BODY TEXT=#A62A2A VLink=#FF7F00 Link=#FF00FF>"}),
    [](const testing::TestParamInfo<TagCase>& info) { return info.param.name; });

struct MissingCase {
    const char* name;
    Choices choices;
    std::string_view message; // word for word, as the user reads it
};

void PrintTo(const MissingCase& row, std::ostream* out) {
    *out << row.name;
}

class GenerateBodyTagFailureTest : public testing::TestWithParam<MissingCase> {};

TEST_P(GenerateBodyTagFailureTest, NamesFirstMissingChoiceOnly) {
    const BodyTagResult result = Generate(GetParam().choices);
    EXPECT_FALSE(result.ok);
    EXPECT_EQ(result.failure, GetParam().message);
    // A failed call hands out no partial tag, even where three of the four choices were good.
    EXPECT_EQ(result.tag, "");
    EXPECT_EQ(result.confirmation, "");
}

// The choices are checked in the order followed, unfollowed, background, text, and the first gap
// decides the message. The flag takes the background out of that order: Red, Blue, empty, empty
// reports the text color with it and the background without it.
INSTANTIATE_TEST_SUITE_P(
    Missing, GenerateBodyTagFailureTest,
    testing::Values(
        MissingCase{"NothingSelected", {"", "", "", ""}, "Please select a followed link color."},
        MissingCase{"NothingSelectedGraphic",
                    {"", "", "", "", true},
                    "Please select a followed link color."},
        MissingCase{"FollowedCustomColorEntry",
                    {"Custom Color", "Blue", "White", "Black"},
                    "Please select a followed link color."},
        MissingCase{
            "Unfollowed", {"Red", "", "White", "Black"}, "Please select an unfollowed link color."},
        MissingCase{"UnfollowedBeforeBackgroundAndText",
                    {"Red", "Custom Color", "", ""},
                    "Please select an unfollowed link color."},
        MissingCase{"Background",
                    {"Red", "Blue", "", "Black"},
                    "Please select a background color or check the box."},
        MissingCase{"BackgroundCustomColorEntry",
                    {"Red", "Blue", "Custom Color", "Black"},
                    "Please select a background color or check the box."},
        MissingCase{"BackgroundBeforeText",
                    {"Red", "Blue", "", ""},
                    "Please select a background color or check the box."},
        MissingCase{"Text", {"Red", "Blue", "White", ""}, "Please select a text color."},
        MissingCase{"TextWithGraphicBackground",
                    {"Red", "Blue", "", "", true},
                    "Please select a text color."}),
    [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

// The arguments follow the order of the tag, not that of Choices; the digits 1 to 4 show which one
// lands where.
TEST(FormatBodyTagTest, TakesValuesInBackgroundTextFollowedUnfollowedOrder) {
    EXPECT_EQ(FormatBodyTag("#111111", "#222222", "#333333", "#444444"),
              "<BODY BGCOLOR=#111111 TEXT=#222222 VLink=#333333 Link=#444444>");
    // An empty background drops the attribute together with its leading space, so one blank is
    // left after BODY.
    EXPECT_EQ(FormatBodyTag("", "#222222", "#333333", "#444444"),
              "<BODY TEXT=#222222 VLink=#333333 Link=#444444>");
}

} // namespace
} // namespace dapplex
