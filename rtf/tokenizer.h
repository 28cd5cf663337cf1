// Splits RTF bytes into tokens: group braces, control words with their parameter, control
// symbols, \'hh bytes, runs of literal text and the raw data of \bin. The bytes come all at once
// or from a source, a piece at a time; either way a token is valid until the next is read.
#pragma once

#include "rtf/source.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace dapplex::rtf {

enum class TokenKind : std::uint8_t {
    End,
    GroupOpen,
    GroupClose,
    Word,    // \name with an optional signed parameter
    Symbol,  // \ followed by one non-letter; the character is in symbol
    HexByte, // \'hh; the byte is in param
    Text,    // literal bytes, never containing '\', '{', '}', CR, LF or NUL; a long run of text
             // comes as several tokens
    Binary,  // the bytes that \binN announced, already taken out of the input, in one token or
             // (from a source) several, each but the first marked as going on
};

struct Token {
    TokenKind kind = TokenKind::End;
    std::string_view text; // Word: the name; Text and Binary: the bytes
    char symbol = 0;
    bool hasParam = false;
    std::int32_t param = 0;
    std::size_t offset = 0; // where the token starts in the input
    bool goesOn = false;    // Binary: more of the data of the token before
};

// Things in the input that are not well-formed but that reading goes past.
enum class TokenProblem : std::uint8_t { None, InvalidHex, BinaryPastEnd };

class Tokenizer {
public:
    explicit Tokenizer(std::string_view input)
        : window_(input) {}
    // Reads source as it goes, holding no more of it than a token needs.
    explicit Tokenizer(ByteSource& source)
        : source_(&source) {}

    Token Next();

    // Where the next token starts in the input.
    std::size_t Offset() const { return base_ + pos_; }
    // The first problem met so far and where.
    TokenProblem Problem() const { return problem_; }
    std::size_t ProblemOffset() const { return problemOffset_; }

private:
    bool Fill(std::size_t count);
    bool Peek(std::size_t at, char& c);
    Token ReadControl(std::size_t start);
    Token ReadBinary();
    void Note(TokenProblem problem, std::size_t offset);

    ByteSource* source_ = nullptr;
    std::string buffer_;          // what has been read from the source and not yet tokenized
    std::string_view window_;     // the bytes at hand: all of the input, or buffer_
    std::size_t base_ = 0;        // where window_ starts in the input
    std::size_t pos_ = 0;         // in window_
    bool ended_ = false;          // the source has no more
    std::string word_;            // the name of the last control word read
    std::size_t binaryLeft_ = 0;  // bytes of \bin data still to come
    std::size_t binaryStart_ = 0; // where the \bin that announced them starts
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
