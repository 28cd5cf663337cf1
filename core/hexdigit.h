// Hexadecimal digits, as color values and typed colors write them.
#pragma once

namespace dapplex {

// The value of one digit, either letter case, or -1 for any other character.
constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

} // namespace dapplex
