// Which list the picker's OK appends to, by its ColorListId (1 to 4). Any other value, such as
// the 0 it starts with, names no list. The main window sets it just before it shows the picker.
#pragma once

#include <cstdint>

namespace dapplex {

inline std::int16_t CustomColorTarget = 0;

} // namespace dapplex
