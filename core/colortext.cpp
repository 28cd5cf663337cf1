#include "core/colortext.h"

#include "core/hexdigit.h"

#include <array>
#include <cstddef>

namespace dapplex {

namespace {

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Three digits stand for six, each one doubled: "3A7" is "33AA77".
std::optional<RgbColor> ReadHex(std::string_view digits) {
    if (digits.size() != 3 && digits.size() != 6)
        return std::nullopt;
    const std::size_t width = digits.size() / 3;
    std::array<std::uint8_t, 3> channels{};
    for (std::size_t channel = 0; channel < 3; ++channel) {
        int value = 0;
        for (std::size_t index = 0; index < 2; ++index) {
            const int digit = HexDigit(digits[channel * width + (width == 1 ? 0 : index)]);
            if (digit < 0)
                return std::nullopt;
            value = value * 16 + digit;
        }
        channels[channel] = static_cast<std::uint8_t>(value);
    }
    return RgbColor{channels[0], channels[1], channels[2]};
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
    if (text.size() < prefix.size())
        return false;
    for (std::size_t index = 0; index < prefix.size(); ++index) {
        const char c = text[index];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[index])
            return false;
    }
    return true;
}

// One channel of rgb(): spaces, one to three digits up to 255, spaces, then the separator.
// Signs, fractions and percentages are not channel values here.
std::optional<std::uint8_t> ReadChannel(std::string_view& rest, char separator) {
    rest = Trimmed(rest);
    int value = 0;
    std::size_t digits = 0;
    while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9') {
        if (++digits > 3)
            return std::nullopt;
        value = value * 10 + (rest[digits - 1] - '0');
    }
    if (digits == 0 || value > 255)
        return std::nullopt;
    rest = Trimmed(rest.substr(digits));
    if (rest.empty() || rest.front() != separator)
        return std::nullopt;
    rest.remove_prefix(1);
    return static_cast<std::uint8_t>(value);
}

std::optional<RgbColor> ReadRgbFunction(std::string_view text) {
    constexpr std::string_view Opening = "rgb(";
    if (!StartsWithNoCase(text, Opening))
        return std::nullopt;
    std::string_view rest = text.substr(Opening.size());
    const auto red = ReadChannel(rest, ',');
    const auto green = red ? ReadChannel(rest, ',') : std::nullopt;
    const auto blue = green ? ReadChannel(rest, ')') : std::nullopt;
    if (!blue || !rest.empty())
        return std::nullopt;
    return RgbColor{*red, *green, *blue};
}

} // namespace

std::optional<RgbColor> ReadColorText(std::string_view text) {
    text = Trimmed(text);
    if (!text.empty() && text.front() == '#')
        return ReadHex(text.substr(1));
    if (const auto color = ReadRgbFunction(text))
        return color;
    return ReadHex(text);
}

} // namespace dapplex
