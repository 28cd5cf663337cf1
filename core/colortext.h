// Colors as people type or paste them into the picker's hex field.
#pragma once

#include "core/contrast.h"

#include <optional>
#include <string_view>

namespace dapplex {

// Reads "#RGB", "#RRGGBB", the same without "#", or "rgb(r, g, b)" with each channel a whole
// number from 0 to 255. Letter case does not matter; spaces, tabs and line ends around the text
// (as a paste often brings) and around the numbers of rgb() are ignored. Anything else gives
// nothing: names are not read here (the picker asks the toolkit for those).
std::optional<RgbColor> ReadColorText(std::string_view text);

} // namespace dapplex
