#include "rtf/tokenizer.h"

#include "rtf/limits.h"

#include <algorithm>
#include <limits>

namespace dapplex::rtf {

namespace {

bool IsLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

bool EndsText(char c) {
    return c == '\\' || c == '{' || c == '}' || c == '\r' || c == '\n' || c == '\0';
}

// A run of literal text longer than this comes as several tokens, so that whoever reads the
// tokens (and may be asked to stop) is never long inside one: a picture's hex digits can run on
// for megabytes.
constexpr std::size_t MaxTextTokenBytes = 64 * 1024;

// What is read from a source at a time.
constexpr std::size_t SourcePieceBytes = 64 * 1024;

// A parameter's value from its digits' magnitude (at most one past the largest int32), clamped
// to the 32-bit limits.
std::int32_t Saturated(std::int64_t magnitude, bool negative) {
    if (negative) {
        return static_cast<std::int32_t>(-magnitude);
    }
    return static_cast<std::int32_t>(
        std::min<std::int64_t>(magnitude, std::numeric_limits<std::int32_t>::max()));
}

// One past the largest magnitude; more digits cannot bring the value back in range.
constexpr std::int64_t MagnitudeLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;

void AddDigit(std::int64_t& magnitude, char digit) {
    if (magnitude <= MagnitudeLimit) {
        magnitude = magnitude * 10 + (digit - '0');
    }
}

} // namespace

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::size_t ParseParameter(std::string_view text, std::int32_t& value) {
    std::size_t i = 0;
    const bool negative = !text.empty() && text[0] == '-';
    if (negative) {
        i = 1;
    }
    if (i >= text.size() || !IsDigit(text[i])) {
        return 0;
    }
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        AddDigit(magnitude, text[i]);
    }
    value = Saturated(std::min(magnitude, MagnitudeLimit), negative);
    return i;
}

void Tokenizer::Note(TokenProblem problem, std::size_t offset) {
    if (problem_ == TokenProblem::None) {
        problem_ = problem;
        problemOffset_ = offset;
    }
}

// Makes at least count bytes from pos_ on available in window_, reading from the source as
// needed and dropping what has been tokenized; false when the input ends first. Any token read
// before is no longer valid after a call that read.
bool Tokenizer::Fill(std::size_t count) {
    if (window_.size() - pos_ >= count) {
        return true;
    }
    if (source_ == nullptr || ended_) {
        return false;
    }
    buffer_.erase(0, pos_);
    base_ += pos_;
    pos_ = 0;
    while (buffer_.size() < count && !ended_) {
        const std::size_t had = buffer_.size();
        buffer_.resize(had + SourcePieceBytes);
        const std::size_t read = source_->Read(buffer_.data() + had, SourcePieceBytes);
        buffer_.resize(had + read);
        ended_ = read == 0;
    }
    window_ = buffer_;
    return buffer_.size() >= count;
}

// The byte at pos_ + at, if the input reaches that far.
bool Tokenizer::Peek(std::size_t at, char& c) {
    if (!Fill(at + 1)) {
        return false;
    }
    c = window_[pos_ + at];
    return true;
}

Token Tokenizer::Next() {
    if (binaryLeft_ > 0) {
        return ReadBinary();
    }
    while (Fill(1)) {
        const std::size_t start = Offset();
        const char c = window_[pos_];
        switch (c) {
        case '{':
            ++pos_;
            return Token{TokenKind::GroupOpen, {}, 0, false, 0, start};
        case '}':
            ++pos_;
            return Token{TokenKind::GroupClose, {}, 0, false, 0, start};
        case '\\':
            return ReadControl(start);
        case '\r':
        case '\n':
            ++pos_; // line ends in the source are never text
            continue;
        case '\0':
            // A NUL inside the text stands where a character was; show it as a space.
            ++pos_;
            return Token{TokenKind::Text, " ", 0, false, 0, start};
        default:
            break;
        }
        // As far as the bytes at hand reach: the rest of the run comes as the next token.
        std::size_t end = pos_ + 1;
        const std::size_t last = std::min(window_.size(), pos_ + MaxTextTokenBytes);
        while (end < last && !EndsText(window_[end])) {
            ++end;
        }
        const std::string_view text = window_.substr(pos_, end - pos_);
        pos_ = end;
        return Token{TokenKind::Text, text, 0, false, 0, start};
    }
    return Token{TokenKind::End, {}, 0, false, 0, Offset()};
}

Token Tokenizer::ReadControl(std::size_t start) {
    ++pos_; // the backslash
    char c = 0;
    if (!Peek(0, c)) {
        return Token{TokenKind::End, {}, 0, false, 0, start};
    }
    if (!IsLetter(c)) {
        ++pos_;
        if (c == '\'') {
            char high = 0;
            char low = 0;
            const int highValue = Peek(0, high) ? HexValue(high) : -1;
            const int lowValue = Peek(1, low) ? HexValue(low) : -1;
            if (highValue < 0 || lowValue < 0) {
                // Not a byte: reported as a symbol nobody uses, and what follows is read as
                // ordinary input.
                Note(TokenProblem::InvalidHex, start);
                return Token{TokenKind::Symbol, {}, '\'', false, 0, start};
            }
            pos_ += 2;
            return Token{TokenKind::HexByte, {}, 0, true, highValue * 16 + lowValue, start};
        }
        return Token{TokenKind::Symbol, {}, c, false, 0, start};
    }
    // The name's first letters make the word; the rest of a run of letters is read past.
    word_.clear();
    while (Peek(0, c) && IsLetter(c)) {
        if (word_.size() < MaxControlWordLength) {
            word_.push_back(c);
        }
        ++pos_;
    }
    Token token{TokenKind::Word, word_, 0, false, 0, start};
    char next = 0;
    const bool negative = Peek(0, c) && c == '-' && Peek(1, next) && IsDigit(next);
    if (negative) {
        ++pos_;
    }
    if (Peek(0, c) && IsDigit(c)) {
        std::int64_t magnitude = 0;
        while (Peek(0, c) && IsDigit(c)) {
            AddDigit(magnitude, c);
            ++pos_;
        }
        token.hasParam = true;
        token.param = Saturated(std::min(magnitude, MagnitudeLimit), negative);
    }
    if (Peek(0, c) && c == ' ') {
        ++pos_; // the delimiter belongs to the word
    }
    if (word_ == "bin") {
        binaryLeft_ = token.hasParam && token.param > 0 ? std::size_t(token.param) : 0;
        binaryStart_ = start;
        Token data = ReadBinary();
        data.goesOn = false;
        return data;
    }
    return token;
}

// The next piece of the data \bin announced: as much of it as is at hand.
Token Tokenizer::ReadBinary() {
    if (binaryLeft_ > 0 && !Fill(1)) {
        // The data ran past the end of the input.
        Note(TokenProblem::BinaryPastEnd, binaryStart_);
        binaryLeft_ = 0;
        return Token{TokenKind::Binary, {}, 0, false, 0, binaryStart_, true};
    }
    const std::size_t length = std::min(binaryLeft_, window_.size() - pos_);
    Token data{TokenKind::Binary, window_.substr(pos_, length), 0, false, 0, binaryStart_, true};
    pos_ += length;
    binaryLeft_ -= length;
    if (binaryLeft_ > 0 && source_ == nullptr) {
        // All of the input is at hand: the data ran past its end.
        Note(TokenProblem::BinaryPastEnd, binaryStart_);
        binaryLeft_ = 0;
    }
    return data;
}

} // namespace dapplex::rtf
