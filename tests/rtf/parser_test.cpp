// The reader without Qt: what it reports to a sink, and how it comes through hostile input.
#include "rtf/parser.h"

#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace dapplex::rtf {
namespace {

// Keeps the text as UTF-16 with '\n' for paragraph ends and '|' for cell ends, and counts the
// rest.
class RecordingSink : public Sink {
public:
    void Font(int, std::u16string_view, FontFamily) override { ++fonts; }
    void Text(std::u16string_view t, const CharFormat& format, std::string_view) override {
        text.append(t);
        last = format;
    }
    void Image(const Picture& picture, const CharFormat&, std::string_view) override {
        ++images;
        imageBytes += picture.data.size();
        text.push_back(u'#');
    }
    void ParagraphEnd(const ParagraphFormat&) override { text.push_back(u'\n'); }
    void RowStart(const RowFormat&) override { ++rows; }
    void CellEnd(const ParagraphFormat&) override { text.push_back(u'|'); }
    void RowEnd() override {}
    void TableEnd() override { ++tables; }
    void DocumentEnd(const ParagraphFormat&) override { ++ends; }

    std::u16string text;
    CharFormat last;
    int fonts = 0;
    int images = 0;
    std::size_t imageBytes = 0;
    int rows = 0;
    int tables = 0;
    int ends = 0;
};

TEST(RtfParserTest, ReportsTablesAsRowsAndCells) {
    RecordingSink sink;
    Parse(R"({\rtf1\trowd\cellx100\cellx200\intbl a\cell b\cell\row\pard after})", sink);
    EXPECT_EQ(sink.text, u"a|b|after");
    EXPECT_EQ(sink.rows, 1);
    EXPECT_EQ(sink.tables, 1);
}

TEST(RtfParserTest, StopsAtTheCharacterLimitAndSaysSo) {
    RecordingSink sink;
    ParseOptions options;
    options.maxCharacters = 5;
    const ParseResult result = Parse(R"({\rtf1 abc\par defgh\par ij})", sink, options);
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(sink.text, u"abc\nd");
    EXPECT_EQ(sink.ends, 1);
}

TEST(RtfParserTest, DocumentThatFitsIsNotCutShort) {
    RecordingSink sink;
    ParseOptions options;
    options.maxCharacters = 3;
    EXPECT_FALSE(Parse(R"({\rtf1 abc})", sink, options).cutShort);
}

// ---- Hostile input: each must end, report what it met and never crash. A reader that is not
// linear in its input would hold the test to its time limit.

struct HostileCase {
    const char* name;
    // Some inputs are megabytes; each is made only when its own row runs.
    std::function<std::string()> input;
    Problem problem;
    std::u16string text; // what is still shown
};

void PrintTo(const HostileCase& row, std::ostream* out) {
    *out << row.name;
}

std::string Repeat(const std::string& piece, std::size_t times) {
    std::string out;
    out.reserve(piece.size() * times);
    for (std::size_t i = 0; i < times; ++i) {
        out += piece;
    }
    return out;
}

std::function<std::string()> Literal(std::string input) {
    return [input = std::move(input)] {
        return input;
    };
}

// A PNG signature and header claiming 1,000,000 x 1,000,000 pixels.
const std::string HugePngHex = "89504e470d0a1a0a0000000d49484452000f4240000f424008060000001d";

class RtfHostileInputTest : public testing::TestWithParam<HostileCase> {};

TEST_P(RtfHostileInputTest, EndsCleanly) {
    RecordingSink sink;
    const ParseResult result = Parse(GetParam().input(), sink);
    EXPECT_EQ(result.problem, GetParam().problem);
    EXPECT_EQ(sink.text, GetParam().text);
    EXPECT_EQ(sink.ends, GetParam().problem == Problem::NotRtf ? 0 : 1);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, RtfHostileInputTest,
    testing::Values(
        HostileCase{"MissingFinalBrace", Literal(R"({\rtf1 abc)"), Problem::MissingBrace, u"abc"},
        HostileCase{"TruncatedInsideAWord", Literal(R"({\rtf1 ab\par cd\b)"), Problem::MissingBrace,
                    u"ab\ncd"},
        HostileCase{"TruncatedAfterBackslash", Literal("{\\rtf1 ab\\"), Problem::MissingBrace,
                    u"ab"},
        HostileCase{"TruncatedInsideHex", Literal(R"({\rtf1 ab\'4)"), Problem::MissingBrace,
                    u"ab4"},
        HostileCase{"ExtraClosingBraces", Literal(R"({\rtf1 a}}}}b)"), Problem::None, u"a"},
        HostileCase{"OnlyOpenBraces", [] { return Repeat("{", 1'000'000); }, Problem::NotRtf, u""},
        HostileCase{"MillionOpenBracesInDocument",
                    [] { return "{\\rtf1 a" + Repeat("{", 1'000'000) + "b"; }, Problem::TooDeep,
                    u"a"},
        HostileCase{
            "DeepButClosedNesting",
            [] { return "{\\rtf1 a" + Repeat("{", 100'000) + "x" + Repeat("}", 100'000) + "b}"; },
            Problem::TooDeep, u"ab"},
        HostileCase{"MillionBalancedGroups",
                    [] { return "{\\rtf1 " + Repeat("{\\b x}", 200'000) + "}"; }, Problem::None,
                    std::u16string(200'000, u'x')},
        HostileCase{
            "OverflowingParameters",
            Literal(R"({\rtf1\fs99999999999999\li-99999999999\uc4294967297 \u99999999999 a})"),
            Problem::None, u"\uFFFF"},
        HostileCase{"OverflowingFontAndColor",
                    Literal(R"({\rtf1{\colortbl;\red999999999999;}\cf2147483648\f-2147483649 a})"),
                    Problem::None, u"a"},
        HostileCase{"BinaryLongerThanFile", Literal(R"({\rtf1 a{\pict\pngblip\bin2000000000 xy}})"),
                    Problem::BinaryPastEnd, u"a"},
        HostileCase{"NegativeBinaryLength", Literal(R"({\rtf1 a\bin-5 b})"), Problem::None, u"ab"},
        HostileCase{"InvalidHex", Literal(R"({\rtf1 a\'zz\'4g b})"), Problem::InvalidHex,
                    u"azz4g b"},
        HostileCase{"NulBytes", Literal(std::string("{\\rtf1 a\0b\0\0}", 13)), Problem::None,
                    u"a b  "},
        HostileCase{"NulInsideControlWord", Literal(std::string("{\\rtf1 \\b\0x}", 12)),
                    Problem::None, u" x"},
        HostileCase{"HugeDimensionPicture",
                    [] {
                        return "{\\rtf1 {\\pict\\pngblip\\picw1000000\\pich1000000 " + HugePngHex +
                               "}}";
                    },
                    Problem::None, u"#"},
        HostileCase{"EndlessPictureHex",
                    [] { return "{\\rtf1 {\\pict\\pngblip " + Repeat("ab", 2'000'000); },
                    Problem::MissingBrace, u""},
        HostileCase{"NotRtfAtAll", Literal("Just some text\n"), Problem::NotRtf, u""},
        HostileCase{"BinaryGarbage", Literal(std::string("\x89PNG\r\n\x1a\n\0\0", 10)),
                    Problem::NotRtf, u""},
        HostileCase{"NestedFieldsWithoutEnd",
                    [] { return "{\\rtf1 " + Repeat("{\\field{\\*\\fldinst HYPERLINK x", 10'000); },
                    Problem::MissingBrace, u""},
        HostileCase{"RepeatedFieldWordInOneGroup",
                    [] { return "{\\rtf1 {" + Repeat("\\field", 100'000) + " a}}"; }, Problem::None,
                    u"a"},
        HostileCase{"ManyFonts",
                    [] {
                        return "{\\rtf1{\\fonttbl" + Repeat("{\\f1\\fcharset128 x;}", 100'000) +
                               "}\\f1 a}";
                    },
                    Problem::None, u"a"},
        HostileCase{"LongFontNameWithoutSemicolon",
                    [] { return "{\\rtf1{\\fonttbl{\\f0 " + Repeat("n", 1'000'000) + "}}a}"; },
                    Problem::None, u"a"},
        HostileCase{"LongFieldInstruction",
                    [] {
                        return "{\\rtf1{\\field{\\*\\fldinst " + Repeat("HYPERLINK ", 100'000) +
                               "}{\\fldrslt r}}}";
                    },
                    Problem::None, u"r"},
        HostileCase{"UnicodeSkipLargerThanGroup", Literal(R"({\rtf1 {\uc1000000000 \u65 abc}d})"),
                    Problem::None, u"Ad"},
        HostileCase{"LeadByteAtEndOfGroup", Literal(R"({\rtf1\ansicpg932 {\'82}x})"), Problem::None,
                    u"x"}),
    [](const testing::TestParamInfo<HostileCase>& info) { return info.param.name; });

// A picture is collected up to MaxPictureBytes and dropped past it, whatever its data holds.
TEST(RtfPictureLimitTest, PictureOfTheLimitIsReportedAndOneBytePastItIsDropped) {
    for (const std::size_t size : {MaxPictureBytes, MaxPictureBytes + 1}) {
        SCOPED_TRACE(size);
        const std::string document = "{\\rtf1 a{\\pict\\pngblip\\bin" + std::to_string(size) + " " +
                                     std::string(size, '\x89') + "}b}";
        RecordingSink sink;
        EXPECT_EQ(Parse(document, sink).problem, Problem::None);
        const bool kept = size <= MaxPictureBytes;
        EXPECT_EQ(sink.images, kept ? 1 : 0);
        EXPECT_EQ(sink.imageBytes, kept ? size : 0u);
        EXPECT_EQ(sink.text, kept ? u"a#b" : u"ab");
    }
}

TEST(RtfHostileInputTest, VeryLargeDocumentIsCutAtTheLimit) {
    const std::string document =
        "{\\rtf1 " + Repeat("Lorem ipsum dolor sit amet\\par ", 400'000) + "}";
    RecordingSink sink;
    const ParseResult result = Parse(document, sink);
    EXPECT_TRUE(result.cutShort);
    EXPECT_EQ(result.characters, DefaultMaxShownCharacters);
    EXPECT_EQ(sink.text.size(), DefaultMaxShownCharacters);
    EXPECT_EQ(sink.text.substr(0, 27), u"Lorem ipsum dolor sit amet\n");
    EXPECT_EQ(sink.ends, 1);
}

} // namespace
} // namespace dapplex::rtf
