#include "core/colors.h"

#include <gtest/gtest.h>
#include <optional>
#include <ostream>
#include <string>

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

TEST(ColorEntryNamesTest, NamedEntriesResolveThroughTheTableInOrder) {
    for (std::size_t i = 0; i < NamedColorTable.size(); ++i) {
        SCOPED_TRACE(std::string(ColorEntryNames[i]));
        EXPECT_EQ(ResolveColorEntry(ColorEntryNames[i]), std::string(NamedColorTable[i].value));
    }
    EXPECT_EQ(ColorEntryNames.back(), "Custom Color");
    EXPECT_EQ(ResolveColorEntry(ColorEntryNames.back()), std::nullopt);
}

} // namespace
} // namespace dapplex
