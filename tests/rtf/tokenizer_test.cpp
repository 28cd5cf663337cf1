#include "rtf/tokenizer.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>

namespace dapplex::rtf {
namespace {

struct ParameterCase {
    const char* name;
    std::string text;
    std::size_t consumed;
    std::int32_t value;
};

void PrintTo(const ParameterCase& row, std::ostream* out) {
    *out << row.name;
}

class ParameterTest : public testing::TestWithParam<ParameterCase> {};

TEST_P(ParameterTest, ParsesSignedAndSaturates) {
    std::int32_t value = -7;
    EXPECT_EQ(ParseParameter(GetParam().text, value), GetParam().consumed);
    if (GetParam().consumed > 0) {
        EXPECT_EQ(value, GetParam().value);
    }
}

constexpr std::int32_t Largest = std::numeric_limits<std::int32_t>::max();
constexpr std::int32_t Smallest = std::numeric_limits<std::int32_t>::min();

INSTANTIATE_TEST_SUITE_P(
    Parameters, ParameterTest,
    testing::Values(ParameterCase{"Positive", "720x", 3, 720},
                    ParameterCase{"Negative", "-3913?", 5, -3913}, ParameterCase{"Zero", "0", 1, 0},
                    ParameterCase{"LargestFits", "2147483647", 10, Largest},
                    ParameterCase{"SmallestFits", "-2147483648", 11, Smallest},
                    ParameterCase{"OneTooLargeSaturates", "2147483648", 10, Largest},
                    ParameterCase{"OneTooSmallSaturates", "-2147483649", 11, Smallest},
                    ParameterCase{"SixtyFourBitOverflowSaturates", "99999999999999999999999999", 26,
                                  Largest},
                    ParameterCase{"LoneMinusIsNoNumber", "-x", 0, 0},
                    ParameterCase{"LettersAreNoNumber", "abc", 0, 0},
                    ParameterCase{"EmptyIsNoNumber", "", 0, 0}),
    [](const testing::TestParamInfo<ParameterCase>& info) { return info.param.name; });

TEST(TokenizerTest, SplitsWordsSymbolsHexAndText) {
    Tokenizer tokens(R"({\b1 x\'e9\~\bin2 {}y})");
    EXPECT_EQ(tokens.Next().kind, TokenKind::GroupOpen);
    Token word = tokens.Next();
    EXPECT_EQ(word.kind, TokenKind::Word);
    EXPECT_EQ(word.text, "b");
    EXPECT_TRUE(word.hasParam);
    EXPECT_EQ(word.param, 1);
    Token text = tokens.Next();
    EXPECT_EQ(text.kind, TokenKind::Text);
    EXPECT_EQ(text.text, "x"); // the space after \b1 was its delimiter
    Token hex = tokens.Next();
    EXPECT_EQ(hex.kind, TokenKind::HexByte);
    EXPECT_EQ(hex.param, 0xe9);
    EXPECT_EQ(tokens.Next().symbol, '~');
    Token binary = tokens.Next();
    EXPECT_EQ(binary.kind, TokenKind::Binary);
    EXPECT_EQ(binary.text, "{}");
    EXPECT_EQ(tokens.Next().text, "y");
    EXPECT_EQ(tokens.Next().kind, TokenKind::GroupClose);
    EXPECT_EQ(tokens.Next().kind, TokenKind::End);
    EXPECT_EQ(tokens.Problem(), TokenProblem::None);
}

TEST(TokenizerTest, BinaryLongerThanInputStopsAtTheEnd) {
    Tokenizer tokens("\\bin999999 abc");
    const Token binary = tokens.Next();
    EXPECT_EQ(binary.kind, TokenKind::Binary);
    EXPECT_EQ(binary.text, "abc");
    EXPECT_EQ(tokens.Next().kind, TokenKind::End);
    EXPECT_EQ(tokens.Problem(), TokenProblem::BinaryPastEnd);
}

TEST(TokenizerTest, BinaryDataStartsRightAfterDigitsWithoutDelimiter) {
    Tokenizer tokens("\\bin2\x89Pz");
    EXPECT_EQ(tokens.Next().text, "\x89P");
    EXPECT_EQ(tokens.Next().text, "z");
}

TEST(TokenizerTest, InvalidHexIsReportedAndReadPast) {
    Tokenizer tokens("\\'g1x");
    EXPECT_EQ(tokens.Next().kind, TokenKind::Symbol);
    EXPECT_EQ(tokens.Next().text, "g1x");
    EXPECT_EQ(tokens.Problem(), TokenProblem::InvalidHex);
    EXPECT_EQ(tokens.ProblemOffset(), 0u);
}

} // namespace
} // namespace dapplex::rtf
