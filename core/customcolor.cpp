#include "core/customcolor.h"

#include <algorithm>

namespace dapplex {

namespace {

std::uint32_t Channel(int value) {
    return static_cast<std::uint32_t>(std::clamp(value, 0, 255));
}

} // namespace

ColorValue FormatCustomColor(int red, int green, int blue) {
    static constexpr char Digits[] = "0123456789ABCDEF";
    ColorValue text = "#";
    for (const std::uint32_t channel : {Channel(red), Channel(green), Channel(blue)}) {
        text += Digits[channel >> 4];
        text += Digits[channel & 0xF];
    }
    return text;
}

std::uint32_t PreviewColor(int red, int green, int blue) {
    return Channel(red) + 256u * Channel(green) + 65536u * Channel(blue);
}

} // namespace dapplex
