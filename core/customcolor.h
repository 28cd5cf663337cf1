// The two forms of a color composed from red, green and blue channel values (0 to 255).
#pragma once

#include "core/colors.h"

#include <cstdint>

namespace dapplex {

// "#RRGGBB" with upper-case digits, the form the picker appends to a list. Channels outside
// 0..255 are clamped so the result always keeps its seven characters.
ColorValue FormatCustomColor(int red, int green, int blue);

// The 24-bit color number the toolkit paints with, red in the low byte: r + 256 g + 65536 b.
std::uint32_t PreviewColor(int red, int green, int blue);

} // namespace dapplex
