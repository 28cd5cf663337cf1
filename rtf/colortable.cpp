#include "rtf/colortable.h"

#include "rtf/limits.h"

#include <algorithm>
#include <cstdint>

namespace dapplex::rtf {

void ColorTable::Begin() {
    colors_.clear();
    color_ = {};
    given_ = false;
}

void ColorTable::OnWord(Word word, int param) {
    const auto value = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
    switch (word) {
    case Word::Red:
        color_.red = value;
        break;
    case Word::Green:
        color_.green = value;
        break;
    case Word::Blue:
        color_.blue = value;
        break;
    default:
        return;
    }
    given_ = true;
}

void ColorTable::OnText(std::string_view text) {
    for (const char c : text) {
        if (c != ';') {
            continue;
        }
        if (colors_.size() < MaxColors) {
            colors_.push_back(given_ ? std::optional<Color>(color_) : std::nullopt);
        }
        color_ = {};
        given_ = false;
    }
}

std::optional<Color> ColorTable::At(int index) const {
    if (index >= 0 && std::size_t(index) < colors_.size()) {
        return colors_[std::size_t(index)];
    }
    return std::nullopt;
}

} // namespace dapplex::rtf
