#include "rtf/tokenizer.h"
#include "tests/support/tricklesource.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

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

// ---- Read a piece at a time

// The tokens, each as a line of text, with a run of text, and the data of one \bin, taken as
// one token however many it came in.
std::vector<std::string> Tokens(Tokenizer& tokens) {
    std::vector<std::string> lines;
    TokenKind last = TokenKind::End;
    std::string joined; // the text or data of the run going on
    const auto finishRun = [&] {
        if (last == TokenKind::Text || last == TokenKind::Binary) {
            lines.push_back((last == TokenKind::Text ? "text " : "data ") + joined);
        }
        joined.clear();
    };
    for (Token token = tokens.Next(); token.kind != TokenKind::End; token = tokens.Next()) {
        const bool goesOn = (token.kind == TokenKind::Text && last == TokenKind::Text) ||
                            (token.kind == TokenKind::Binary && token.goesOn);
        if (!goesOn) {
            finishRun();
        }
        last = token.kind;
        if (token.kind == TokenKind::Text || token.kind == TokenKind::Binary) {
            joined += token.text;
            continue;
        }
        lines.push_back(std::to_string(int(token.kind)) + " at " + std::to_string(token.offset) +
                        ": " + std::string(token.text) + " " + std::to_string(int(token.symbol)) +
                        " " + (token.hasParam ? std::to_string(token.param) : "-"));
    }
    finishRun();
    lines.push_back("problem " + std::to_string(int(tokens.Problem())) + " at " +
                    std::to_string(tokens.ProblemOffset()));
    return lines;
}

struct StreamCase {
    const char* name;
    std::string input;
};

void PrintTo(const StreamCase& row, std::ostream* out) {
    *out << row.name;
}

class TokenizerStreamTest : public testing::TestWithParam<StreamCase> {};

TEST_P(TokenizerStreamTest, ReadsAPieceAtATimeAsAllAtOnce) {
    Tokenizer whole(GetParam().input);
    const std::vector<std::string> expected = Tokens(whole);
    for (const std::size_t piece : {std::size_t(1), std::size_t(3), std::size_t(64 * 1024)}) {
        testing_support::TrickleSource source(GetParam().input, piece);
        Tokenizer pieces(source);
        EXPECT_EQ(Tokens(pieces), expected) << "in pieces of " << piece;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, TokenizerStreamTest,
    testing::Values(StreamCase{"WordsSymbolsHexAndText", R"({\b1 x\'e9\~\bin2 {}y})"},
                    StreamCase{"ParametersAndDelimiters",
                               "{\\fs-24 a\\li2147483648 b\\uc0\\u-3913?c}"},
                    // Long inputs are appended to their start: a literal + a temporary string draws
                    // a false -Wrestrict from GCC 12 at -O3 (the Windows build's optimization).
                    StreamCase{"LongWordIsCutAndReadPast",
                               std::string("{\\").append(100'000, 'x').append("123 after}")},
                    StreamCase{"LongRunOfText", std::string("{").append(200'000, 'a').append("}")},
                    StreamCase{"BinaryInPieces",
                               std::string("{\\bin70000 ").append(70'000, '\x89').append("z}")},
                    StreamCase{"BinaryPastTheEnd", "\\bin999999 abc"},
                    StreamCase{"InvalidHexAtTheEnd", "{a\\'g"},
                    StreamCase{"BackslashAtTheEnd", "{a\\"}),
    [](const testing::TestParamInfo<StreamCase>& info) { return info.param.name; });

} // namespace
} // namespace dapplex::rtf
