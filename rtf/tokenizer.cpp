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
    // One past the largest magnitude; more digits cannot bring the value back in range.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (magnitude <= limit) {
            magnitude = magnitude * 10 + (text[i] - '0');
        }
    }
    magnitude = std::min(magnitude, limit);
    if (negative) {
        value = static_cast<std::int32_t>(-magnitude);
    } else {
        value = static_cast<std::int32_t>(
            std::min<std::int64_t>(magnitude, std::numeric_limits<std::int32_t>::max()));
    }
    return i;
}

void Tokenizer::Note(TokenProblem problem, std::size_t offset) {
    if (problem_ == TokenProblem::None) {
        problem_ = problem;
        problemOffset_ = offset;
    }
}

Token Tokenizer::Next() {
    while (pos_ < input_.size()) {
        const std::size_t start = pos_;
        const char c = input_[pos_];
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
        std::size_t end = pos_ + 1;
        const std::size_t last = std::min(input_.size(), pos_ + MaxTextTokenBytes);
        while (end < last && !EndsText(input_[end])) {
            ++end;
        }
        pos_ = end;
        return Token{TokenKind::Text, input_.substr(start, end - start), 0, false, 0, start};
    }
    return Token{TokenKind::End, {}, 0, false, 0, pos_};
}

Token Tokenizer::ReadControl(std::size_t start) {
    ++pos_; // the backslash
    if (pos_ >= input_.size()) {
        return Token{TokenKind::End, {}, 0, false, 0, start};
    }
    const char c = input_[pos_];
    if (!IsLetter(c)) {
        ++pos_;
        if (c == '\'') {
            const int high = pos_ < input_.size() ? HexValue(input_[pos_]) : -1;
            const int low = pos_ + 1 < input_.size() ? HexValue(input_[pos_ + 1]) : -1;
            if (high < 0 || low < 0) {
                // Not a byte: reported as a symbol nobody uses, and what follows is read as
                // ordinary input.
                Note(TokenProblem::InvalidHex, start);
                return Token{TokenKind::Symbol, {}, '\'', false, 0, start};
            }
            pos_ += 2;
            return Token{TokenKind::HexByte, {}, 0, true, high * 16 + low, start};
        }
        return Token{TokenKind::Symbol, {}, c, false, 0, start};
    }
    std::size_t end = pos_;
    while (end < input_.size() && IsLetter(input_[end])) {
        ++end;
    }
    std::string_view name = input_.substr(pos_, std::min(end - pos_, MaxControlWordLength));
    pos_ = end;
    Token token{TokenKind::Word, name, 0, false, 0, start};
    const std::size_t digits = ParseParameter(input_.substr(pos_), token.param);
    if (digits > 0) {
        token.hasParam = true;
        pos_ += digits;
    }
    if (pos_ < input_.size() && input_[pos_] == ' ') {
        ++pos_; // the delimiter belongs to the word
    }
    if (name == "bin") {
        std::size_t length = token.hasParam && token.param > 0 ? std::size_t(token.param) : 0;
        const std::size_t left = input_.size() - pos_;
        if (length > left) {
            Note(TokenProblem::BinaryPastEnd, start);
            length = left;
        }
        Token data{TokenKind::Binary, input_.substr(pos_, length), 0, false, 0, start};
        pos_ += length;
        return data;
    }
    return token;
}

} // namespace dapplex::rtf
