#include "core/colors.h"

#include <algorithm>

namespace dapplex {

namespace {

// Only ASCII letters can ever match a table key, so a byte-wise fold is exact here and leaves
// UTF-8 sequences untouched.
std::string LowerAscii(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](unsigned char c) {
        return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    });
    return lowered;
}

} // namespace

std::optional<ColorValue> ResolveColorEntry(std::string_view entry) {
    const std::string lowered = LowerAscii(entry);
    for (const NamedColor& row : NamedColorTable) {
        if (lowered == row.key)
            return ColorValue(row.value);
    }
    if (entry.find('#') != std::string_view::npos)
        return ColorValue(entry);
    return std::nullopt;
}

} // namespace dapplex
