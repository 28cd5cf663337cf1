/*
 * Checks that three channel numbers become both a #RRGGBB text and a packed preview number. Table
 * rows fix single values, byte order and clamping; a loop then checks the form of the text over a
 * wide range of channels. The loop also passes each text to ResolveColorEntry, which must give it
 * back unchanged.
 */
#include "core/customcolor.h"

#include <cctype>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace dapplex {
namespace {

struct ChannelCase {
    const char* name;
    int red, green, blue;
    std::string text;
    std::uint32_t number;
};

// Failures and test listings name the row, not its bytes.
void PrintTo(const ChannelCase& row, std::ostream* out) {
    *out << row.name;
}

class CustomColorTest : public testing::TestWithParam<ChannelCase> {};

TEST_P(CustomColorTest, FormatsTextAndPreviewNumber) {
    const ChannelCase& c = GetParam();
    EXPECT_EQ(FormatCustomColor(c.red, c.green, c.blue), c.text);
    EXPECT_EQ(PreviewColor(c.red, c.green, c.blue), c.number);
}

// The text puts red first, the number puts it in the low byte: 255, 127, 0 is #FF7F00 but 255 +
// 256 * 127 = 32767, or 0x007FFF. Channels outside 0 to 255 are clamped and not wrapped, so 300
// counts as 255.
INSTANTIATE_TEST_SUITE_P(
    Channels, CustomColorTest,
    testing::Values(ChannelCase{"AllZero", 0, 0, 0, "#000000", 0},
                    ChannelCase{"AllFull", 255, 255, 255, "#FFFFFF", 0xFFFFFF},
                    ChannelCase{"Orange", 255, 127, 0, "#FF7F00", 255 + 256 * 127},
                    ChannelCase{"LeadingZeroAndUpperCase", 10, 0, 255, "#0A00FF", 10 + 255 * 65536},
                    ChannelCase{"RedIsLowByte", 255, 0, 0, "#FF0000", 255},
                    ChannelCase{"BlueIsHighByte", 0, 0, 255, "#0000FF", 255 * 65536},
                    ChannelCase{"BelowRangeClamps", -5, 0, 0, "#000000", 0},
                    ChannelCase{"AboveRangeClamps", 0, 300, 0, "#00FF00", 255 * 256}),
    [](const testing::TestParamInfo<ChannelCase>& info) { return info.param.name; });

TEST(CustomColorTest, EveryValueIsSevenUpperCaseCharactersAndResolvesToItself) {
    for (int value = 0; value <= 255; ++value) {
        // The channels take different courses, for example 20, 235, 10 for #14EB0A. Blue only
        // reaches 127 here; the table covers 255.
        const ColorValue text = FormatCustomColor(value, 255 - value, value / 2);
        ASSERT_EQ(text.size(), 7u) << text;
        ASSERT_EQ(text[0], '#');
        // The cast is needed because isxdigit is undefined for a negative char; islower is reached
        // only for hex digits.
        for (char c : text.substr(1))
            ASSERT_TRUE(std::isxdigit(static_cast<unsigned char>(c)) && !std::islower(c)) << text;
        ASSERT_EQ(ResolveColorEntry(text), text);
    }
}

} // namespace
} // namespace dapplex
