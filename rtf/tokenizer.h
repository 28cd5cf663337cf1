// Splits RTF bytes into tokens: group braces, control words with their parameter, control
// symbols, \'hh bytes, runs of literal text and the raw data of \bin.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace dapplex::rtf {

enum class TokenKind : std::uint8_t {
    End,
    GroupOpen,
    GroupClose,
    Word,    // \name with an optional signed parameter
    Symbol,  // \ followed by one non-letter; the character is in symbol
    HexByte, // \'hh; the byte is in param
    Text,    // literal bytes, never containing '\', '{', '}', CR, LF or NUL
    Binary,  // the bytes that \binN announced, already taken out of the input
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text; // Word: the name; Text and Binary: the bytes
    char symbol = 0;
    bool hasParam = false;
    std::int32_t param = 0;
    std::size_t offset = 0; // where the token starts in the input
};

// Things in the input that are not well-formed but that reading goes past.
enum class TokenProblem : std::uint8_t { None, InvalidHex, BinaryPastEnd };

class Tokenizer {
public:
    explicit Tokenizer(std::string_view input)
        : input_(input) {}

    Token Next();

    std::size_t Offset() const { return pos_; }
    // The first problem met so far and where.
    TokenProblem Problem() const { return problem_; }
    std::size_t ProblemOffset() const { return problemOffset_; }

private:
    Token ReadControl(std::size_t start);
    void Note(TokenProblem problem, std::size_t offset);

    std::string_view input_;
    std::size_t pos_ = 0;
    TokenProblem problem_ = TokenProblem::None;
    std::size_t problemOffset_ = 0;
};

// Parses an optionally negative decimal number the way control word parameters are written,
// saturating at the 32-bit limits instead of overflowing. Returns the characters consumed (0 if
// there is no number at the start of text).
std::size_t ParseParameter(std::string_view text, std::int32_t& value);

// The value of one hexadecimal digit of either case, or -1 for any other character.
int HexValue(char c);

} // namespace dapplex::rtf
