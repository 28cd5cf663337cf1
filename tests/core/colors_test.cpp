/*
 * Pins how the text of a color entry becomes a color value, and what the list of entry names
 * holds. ResolveColorEntry is run over a table in which an empty optional means that the text
 * names no color. The list is compared as a whole, so count, spelling and order are fixed
 * together.
 */
#include "core/colors.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace dapplex {
namespace {

struct ResolveCase {
    const char* name;
    std::string entry;
    std::optional<std::string> expected;
};

// Failures and test listings name the row, not its bytes.
void PrintTo(const ResolveCase& row, std::ostream* out) {
    *out << row.name;
}

class ResolveColorEntryTest : public testing::TestWithParam<ResolveCase> {};

TEST_P(ResolveColorEntryTest, ResolvesEntryText) {
    EXPECT_EQ(ResolveColorEntry(GetParam().entry), GetParam().expected);
}

// A # anywhere makes the text pass through unchanged, so x#y resolves to x#y with no check of its
// digits. Other text must match a color name in full, ignoring ASCII case: wHiTe gives #FFFFFF,
// but a blank at either end gives nothing. The last literal is split because \x89D would be read
// as one longer hex escape.
INSTANTIATE_TEST_SUITE_P(
    Entries, ResolveColorEntryTest,
    testing::Values(
        ResolveCase{"RedAsListed", "Red", "#FF0000"}, ResolveCase{"RedUpperCase", "RED", "#FF0000"},
        ResolveCase{"RedLowerCase", "red", "#FF0000"},
        ResolveCase{"OrangeIsNotCssOrange", "Orange", "#FF7F00"},
        ResolveCase{"Yellow", "Yellow", "#FFFF00"}, ResolveCase{"Blue", "Blue", "#0000FF"},
        ResolveCase{"PurpleIsMagenta", "Purple", "#FF00FF"},
        ResolveCase{"Black", "Black", "#000000"}, ResolveCase{"Brown", "Brown", "#A62A2A"},
        ResolveCase{"WhiteMixedCase", "wHiTe", "#FFFFFF"},
        ResolveCase{"LeadingBlankIsNotTrimmed", " red", std::nullopt},
        ResolveCase{"TrailingBlankIsNotTrimmed", "Red ", std::nullopt},
        ResolveCase{"CustomColorEntryNamesNoColor", "Custom Color", std::nullopt},
        ResolveCase{"EmptyTextIsNoSelection", "", std::nullopt},
        ResolveCase{"UnknownName", "Green", std::nullopt},
        ResolveCase{"CustomValueVerbatim", "#0A10FF", "#0A10FF"},
        ResolveCase{"CustomValueKeepsLowerCase", "#0a10ff", "#0a10ff"},
        ResolveCase{"HashAnywhereIsVerbatim", "x#y", "x#y"},
        ResolveCase{"HashAloneIsVerbatim", "#", "#"},
        ResolveCase{"NonAsciiIsNotFolded",
                    "R\xC3\x89"
                    "D",
                    std::nullopt}),
    [](const testing::TestParamInfo<ResolveCase>& info) { return info.param.name; });

TEST(ColorEntryNamesTest, ListsStartWithTheEightNamesAndCustomColorInOrder) {
    const std::vector<std::string_view> names(ColorEntryNames.begin(), ColorEntryNames.end());
    // Custom Color is the ninth entry although it resolves to no color, so code that resolves each
    // listed name must expect an empty result for it.
    EXPECT_EQ(names, (std::vector<std::string_view>{"Red", "Orange", "Yellow", "Blue", "Purple",
                                                    "Black", "Brown", "White", "Custom Color"}));
    EXPECT_EQ(CustomColorEntry, "Custom Color");
}

} // namespace
} // namespace dapplex
