/*
 * Tests how chosen colors are rated as a page: text, link and visited link against the background,
 * and the two link colors against each other. PreviewChoices holds resolved values or nothing,
 * RatePage turns it into a PageRating, and ExpectSample compares one sample of that rating. One
 * table checks colors, ratios and verdicts, a second one the sentences in description. A missing,
 * unreadable or picture background takes away the ratios against it, but not the sample colors or
 * the link comparison.
 */
#include "core/pagerating.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace dapplex {
namespace {

constexpr RgbColor Black{0, 0, 0};
constexpr RgbColor White{255, 255, 255};
constexpr RgbColor Red{255, 0, 0};
constexpr RgbColor Blue{0, 0, 255};
constexpr RgbColor Yellow{255, 255, 0};
// Full red plus full blue, the value that the entry name Purple resolves to. Against pure red its
// ratio is only (0.2848 + 0.05) / (0.2126 + 0.05) = 1.275, which makes the pair useful for links
// that look alike.
constexpr RgbColor Purple{255, 0, 255};
constexpr RgbColor Brown{166, 42, 42};

// ---- resolving the entries -----------------------------------------------------------------

TEST(PreviewChoicesTest, FromEntriesResolvesEachListAsGenerateDoes) {
    // The entries go in as followed, unfollowed, background, text. A name becomes its value and a
    // # text keeps its lower case, while Custom Color and an empty text both end as an empty
    // optional, so later code cannot tell those two apart.
    const PreviewChoices choices =
        PreviewChoices::FromEntries("Red", "#0a10ff", "Custom Color", "", true);
    EXPECT_EQ(choices.followed, "#FF0000");
    EXPECT_EQ(choices.unfollowed, "#0a10ff");
    EXPECT_EQ(choices.background, std::nullopt);
    EXPECT_EQ(choices.text, std::nullopt);
    EXPECT_TRUE(choices.graphicBackground);
}

// ---- colors, ratios and verdicts -----------------------------------------------------------

// A sample as rated: its color, and its ratio and verdict against the background, where there
// are any. Ratios are worked out by hand as in contrast_test.cpp.
struct ExpectedSample {
    // The rows use three states: {} for a sample without a color, {Blue} for a color that is not
    // rated, and {Blue, 8.592, AAA} for a rated one. A row that gives a ratio must give its
    // verdict too, because ExpectSample then compares both.
    std::optional<RgbColor> color{};
    std::optional<double> ratio{};
    std::optional<ContrastVerdict> verdict{};
};

struct RatingCase {
    const char* name;
    // Rows set this by field name. A color left out counts as not chosen, and a flag left out
    // means no picture background.
    PreviewChoices choices;
    ExpectedSample text;
    ExpectedSample link;
    ExpectedSample visited;
    // The color to paint, empty when there is none: with a picture background, with no choice, or
    // with an entry such as x#y that has no channels.
    std::optional<RgbColor> background;
    // Independent of the background, so it is expected even with a picture; it is empty unless
    // both link colors have channels.
    std::optional<double> linksRatio;
    // True when linksRatio lies under the alike limit, which the last two rows place between 1.497
    // and 1.512. Without a ratio it is false.
    bool linksAlike;
};

// Rows print as their names in test listings.
void PrintTo(const RatingCase& row, std::ostream* out) {
    *out << row.name;
}

void ExpectSample(const SampleRating& actual, const ExpectedSample& expected, const char* sample) {
    // Adds the sample's name to each failure message. The three calls share the same assertion
    // lines, so the messages would otherwise not say directly which sample went wrong.
    SCOPED_TRACE(sample);
    EXPECT_EQ(actual.color, expected.color);
    // Either both sides have a ratio or neither has. A mismatch must end the function, since
    // actual.onBackground is dereferenced below. It ends only this helper: the test still goes on
    // to the next sample.
    ASSERT_EQ(actual.onBackground.has_value(), expected.ratio.has_value());
    if (!expected.ratio)
        return;
    EXPECT_NEAR(actual.onBackground->ratio, *expected.ratio, 0.001);
    EXPECT_EQ(actual.onBackground->verdict, expected.verdict);
}

class RatePageTest : public testing::TestWithParam<RatingCase> {};

TEST_P(RatePageTest, RatesEachSampleAndTheLinks) {
    const RatingCase& c = GetParam();
    // One call yields the whole rating, so the samples, the painted background and the link
    // comparison in a row come from the same choices.
    const PageRating rating = RatePage(c.choices);
    ExpectSample(rating.text, c.text, "text");
    ExpectSample(rating.link, c.link, "link");
    ExpectSample(rating.visited, c.visited, "visited link");
    EXPECT_EQ(rating.background, c.background);
    // Presence is settled before the value is read, as in ExpectSample, so an empty optional is
    // never dereferenced.
    ASSERT_EQ(rating.linksRatio.has_value(), c.linksRatio.has_value());
    if (c.linksRatio) {
        EXPECT_NEAR(*rating.linksRatio, *c.linksRatio, 0.001);
    }
    EXPECT_EQ(rating.linksAlike, c.linksAlike);
}

using enum ContrastVerdict;

// White on brown reaches 1.05 / 0.1493 = 7.033, but blue on brown only 0.1493 / 0.1222 = 1.222: a
// good text color says nothing about the links. With the picture flag a chosen #FFFFFF is neither
// kept as background nor used for ratios, yet the links still compare at 2.149. A text such as a#b
// loses only its own sample, while x#y as background takes the ratios from the others.
INSTANTIATE_TEST_SUITE_P(
    Choices, RatePageTest,
    testing::Values(
        RatingCase{"BlackTextOnWhite",
                   {.followed = "#FF0000",
                    .unfollowed = "#0000FF",
                    .background = "#FFFFFF",
                    .text = "#000000"},
                   {Black, 21.0, AAA},
                   {Blue, 8.592, AAA},
                   {Red, 3.998, LargeTextOnly},
                   White,
                   2.149,
                   false},
        RatingCase{"YellowTextOnWhiteIsLow",
                   {.background = "#FFFFFF", .text = "#FFFF00"},
                   {Yellow, 1.074, Low},
                   {},
                   {},
                   White,
                   std::nullopt,
                   false},
        RatingCase{"Gray77TextIsNotRoundedUpToAA",
                   {.background = "#FFFFFF", .text = "#777777"},
                   {RgbColor{0x77, 0x77, 0x77}, 4.478, LargeTextOnly},
                   {},
                   {},
                   White,
                   std::nullopt,
                   false},
        RatingCase{"WhiteTextOnBrownIsAAAButItsLinksAreLow",
                   {.followed = "#FF0000",
                    .unfollowed = "#0000FF",
                    .background = "#A62A2A",
                    .text = "#FFFFFF"},
                   {White, 7.033, AAA},
                   {Blue, 1.222, Low},
                   {Red, 1.759, Low},
                   Brown,
                   2.149,
                   false},
        RatingCase{"PictureBackgroundIsNeitherPaintedNorRatedAgainst",
                   {.followed = "#FF0000",
                    .unfollowed = "#0000FF",
                    .background = "#FFFFFF",
                    .text = "#000000",
                    .graphicBackground = true},
                   {Black},
                   {Blue},
                   {Red},
                   std::nullopt,
                   2.149,
                   false},
        RatingCase{"PictureBackgroundStillComparesTheLinks",
                   {.followed = "#FF00FF", .unfollowed = "#FF0000", .graphicBackground = true},
                   {},
                   {Red},
                   {Purple},
                   std::nullopt,
                   1.275,
                   true},
        RatingCase{"NothingChosen", {}, {}, {}, {}, std::nullopt, std::nullopt, false},
        RatingCase{"VerbatimBackgroundRatesNothing",
                   {.background = "x#y", .text = "#000000"},
                   {Black},
                   {},
                   {},
                   std::nullopt,
                   std::nullopt,
                   false},
        RatingCase{"VerbatimTextHasNoColor",
                   {.unfollowed = "#0000FF", .background = "#FFFFFF", .text = "a#b"},
                   {},
                   {Blue, 8.592, AAA},
                   {},
                   White,
                   std::nullopt,
                   false},
        RatingCase{"LowerCaseDigitsArePainted",
                   {.followed = "#FF0000", .unfollowed = "#0a10ff", .background = "#FFFFFF"},
                   {},
                   {RgbColor{0x0A, 0x10, 0xFF}, 8.297, AAA},
                   {Red, 3.998, LargeTextOnly},
                   White,
                   2.075,
                   false},
        RatingCase{"SameLinkColorsLookAlike",
                   {.followed = "#0000FF", .unfollowed = "#0000FF"},
                   {},
                   {Blue},
                   {Blue},
                   std::nullopt,
                   1.0,
                   true},
        // 0xD2 = 210: lin 0.64448; 1.05 / 0.69448. 0xD3 = 211: lin 0.65141; 1.05 / 0.70141.
        RatingCase{"LinksJustAboveTheAlikeLimitDiffer",
                   {.followed = "#FFFFFF", .unfollowed = "#D2D2D2"},
                   {},
                   {RgbColor{0xD2, 0xD2, 0xD2}},
                   {White},
                   std::nullopt,
                   1.512,
                   false},
        RatingCase{"LinksJustBelowTheAlikeLimitLookAlike",
                   {.followed = "#FFFFFF", .unfollowed = "#D3D3D3"},
                   {},
                   {RgbColor{0xD3, 0xD3, 0xD3}},
                   {White},
                   std::nullopt,
                   1.497,
                   true}),
    [](const testing::TestParamInfo<RatingCase>& info) { return info.param.name; });

// ---- the sentences for the tooltip and for screen readers ----------------------------------

struct DescriptionCase {
    const char* name;
    PreviewChoices choices;
    // The sentences in the order in which they are shown; a sample or comparison that does not
    // apply has no empty line in its place.
    std::vector<std::string> lines;
};

// Rows print as their names in test listings.
void PrintTo(const DescriptionCase& row, std::ostream* out) {
    *out << row.name;
}

class RatePageDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(RatePageDescriptionTest, TellsTheRatiosLineByLine) {
    // Comparing whole vectors checks number, order and wording together, so a superfluous sentence
    // fails just as a missing one does.
    EXPECT_EQ(RatePage(GetParam().choices).description, GetParam().lines);
}

// Lines run in the order text, link, visited link, links compared. Without a usable background,
// one line about it replaces the three sample lines, even for samples that are not chosen. The
// last line needs both link colors and changes its wording when they are alike. Ratios are cut as
// in FormatContrastRatio: red on black is 0.2626 / 0.05 = 5.252 and reads 5.2:1, purple on black
// is 6.696 and reads 6.6:1.
INSTANTIATE_TEST_SUITE_P(
    Choices, RatePageDescriptionTest,
    testing::Values(
        DescriptionCase{"EverySampleRated",
                        {.followed = "#FF0000",
                         .unfollowed = "#0000FF",
                         .background = "#FFFFFF",
                         .text = "#000000"},
                        {"Text on background 21:1, AAA.", "Link on background 8.5:1, AAA.",
                         "Visited link on background 3.9:1, large text only.",
                         "Link against visited link 2.1:1."}},
        DescriptionCase{"PictureRatesOnlyTheLinks",
                        {.followed = "#FF0000",
                         .unfollowed = "#0000FF",
                         .background = "#FFFFFF",
                         .text = "#000000",
                         .graphicBackground = true},
                        {"Picture background: text and links are not rated against it.",
                         "Link against visited link 2.1:1."}},
        DescriptionCase{"LinksHardToTellApart",
                        {.followed = "#FF00FF",
                         .unfollowed = "#FF0000",
                         .background = "#000000",
                         .text = "#FFFFFF"},
                        {"Text on background 21:1, AAA.", "Link on background 5.2:1, AA.",
                         "Visited link on background 6.6:1, AA.",
                         "Link and visited link are hard to tell apart (1.2:1)."}},
        DescriptionCase{
            "MissingChoicesAreNamed",
            {.unfollowed = "#0000FF", .background = "#FFFFFF"},
            {"Text: not chosen.", "Link on background 8.5:1, AAA.", "Visited link: not chosen."}},
        DescriptionCase{"NoBackground",
                        {.followed = "#FF0000", .unfollowed = "#0000FF", .text = "#000000"},
                        {"Background: not chosen, so nothing is rated against it.",
                         "Link against visited link 2.1:1."}},
        DescriptionCase{"VerbatimEntriesAreQuoted",
                        {.followed = "#FF0000",
                         .unfollowed = "a#b",
                         .background = "#FFFFFF",
                         .text = "#000000"},
                        {"Text on background 21:1, AAA.", "Link: a#b cannot be shown or rated.",
                         "Visited link on background 3.9:1, large text only."}},
        DescriptionCase{"VerbatimBackground",
                        {.background = "x#y"},
                        {"Background: x#y cannot be shown or rated."}},
        // Escaping is the widget's business; the sentence keeps the entry as the list shows it.
        DescriptionCase{"MarkupInAnEntryIsQuotedUnchanged",
                        {.background = "<b>#</b>"},
                        {"Background: <b>#</b> cannot be shown or rated."}},
        DescriptionCase{
            "NothingChosen", {}, {"Background: not chosen, so nothing is rated against it."}}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

} // namespace
} // namespace dapplex
