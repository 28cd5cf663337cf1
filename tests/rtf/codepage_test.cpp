// The code pages a document's bytes are read in, through the system's own converter (iconv on
// Linux, MultiByteToWideChar on Windows): the characters both systems agree on, lead and trail
// bytes, and bytes a code page leaves undefined.
#include "rtf/codepage.h"

#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace dapplex::rtf {
namespace {

std::u16string DecodeAll(CodePage& page, std::string_view bytes) {
    std::u16string text;
    for (const char byte : bytes) {
        page.Decode(static_cast<unsigned char>(byte), text);
    }
    return text;
}

struct DecodeCase {
    const char* name;
    int number;
    std::string_view bytes;
    std::u16string_view text;
};

void PrintTo(const DecodeCase& c, std::ostream* os) {
    *os << c.name;
}

class CodePageDecodeTest : public testing::TestWithParam<DecodeCase> {};

TEST_P(CodePageDecodeTest, GivesTheCharacters) {
    CodePage page(GetParam().number);
    EXPECT_EQ(page.Number(), GetParam().number);
    EXPECT_EQ(DecodeAll(page, GetParam().bytes), GetParam().text);
    EXPECT_FALSE(page.Waiting());
}

INSTANTIATE_TEST_SUITE_P(
    Pages, CodePageDecodeTest,
    testing::Values(
        DecodeCase{"WesternEuroAndAccent", 1252, "\x80\xe9", u"\u20AC\u00E9"},
        DecodeCase{"WesternUndefinedByte", 1252, "\x81", u"\uFFFD"},
        DecodeCase{"CentralEuropean", 1250, "\x8a\xe8", u"\u0160\u010D"},
        DecodeCase{"Cyrillic", 1251, "\xcf\xf0\xe8", u"\u041F\u0440\u0438"},
        DecodeCase{"Greek", 1253, "\xc1\xe2", u"\u0391\u03B2"},
        DecodeCase{"GreekUndefinedByte", 1253, "\xaa", u"\uFFFD"},
        DecodeCase{"Turkish", 1254, "\xd0\xfd", u"\u011E\u0131"},
        // Regression: the last letter was held back for a combining mark and never given.
        DecodeCase{"HebrewLetters", 1255, "\xe0\xe1", u"\u05D0\u05D1"},
        DecodeCase{"Arabic", 1256, "\xc7\xe1", u"\u0627\u0644"},
        DecodeCase{"Baltic", 1257, "\xc0\xe8", u"\u0104\u010D"},
        DecodeCase{"VietnameseLetters", 1258, "\xc3\xfd", u"\u0102\u01B0"},
        DecodeCase{"ThaiLetter", 874, "\xa1", u"\u0E01"},
        DecodeCase{"ThaiUndefinedByte", 874, "\x81", u"\uFFFD"},
        DecodeCase{"DosUnitedStates", 437, "\x82\xb0", u"\u00E9\u2591"},
        DecodeCase{"DosWesternEurope", 850, "\x9b\xd5", u"\u00F8\u0131"},
        DecodeCase{"MacintoshRoman", 10000, "\x8a\xd0", u"\u00E4\u2013"},
        DecodeCase{"ShiftJisPairs", 932, "\x82\xa0\x83\x41", u"\u3042\u30A2"},
        DecodeCase{"ShiftJisHalfWidthKatakanaIsOneByte", 932, "\xb1", u"\uFF71"},
        DecodeCase{"SimplifiedChinese", 936, "\xc4\xe3\xba\xc3", u"\u4F60\u597D"},
        DecodeCase{"Korean", 949, "\xb0\xa1", u"\uAC00"},
        DecodeCase{"TraditionalChinese", 950, "\xa4\x40", u"\u4E00"},
        DecodeCase{"KoreanJohab", 1361, "\x88\x61", u"\uAC00"},
        DecodeCase{"AsciiBetweenPairs", 936, "a\xc4\xe3z", u"a\u4F60z"},
        // The trail byte is taken with its lead byte even when the pair means nothing.
        DecodeCase{"LeadByteWithInvalidTrail", 932, "\x82\x20x", u"\uFFFDx"}),
    [](const testing::TestParamInfo<DecodeCase>& info) { return info.param.name; });

TEST(CodePageTest, LeadByteWaitsForItsTrailByte) {
    CodePage page(932);
    std::u16string text;
    page.Decode(0x82, text);
    EXPECT_TRUE(text.empty());
    EXPECT_TRUE(page.Waiting());
    page.Decode(0xa0, text);
    EXPECT_EQ(text, u"\u3042");
    EXPECT_FALSE(page.Waiting());
}

TEST(CodePageTest, ResetForgetsAWaitingLeadByte) {
    CodePage page(936);
    std::u16string text;
    page.Decode(0xc4, text);
    page.Reset();
    EXPECT_FALSE(page.Waiting());
    page.Decode('a', text);
    EXPECT_EQ(text, u"a");
}

TEST(CodePageTest, UnknownNumbersReadAsWestern) {
    for (const int number : {0, -1, 1234, 65001}) {
        CodePage page(number);
        EXPECT_EQ(page.Number(), WesternCodePage) << number;
        EXPECT_EQ(DecodeAll(page, "\x80"), u"\u20AC") << number;
    }
}

TEST(CodePagesTest, ZeroStandsForTheDocumentsCodePage) {
    CodePages pages;
    EXPECT_EQ(pages.For(0).Number(), WesternCodePage);
    pages.SetDocument(1251);
    EXPECT_EQ(pages.For(0).Number(), 1251);
    EXPECT_EQ(&pages.For(0), &pages.For(1251));
    EXPECT_EQ(pages.For(932).Number(), 932);
}

} // namespace
} // namespace dapplex::rtf
