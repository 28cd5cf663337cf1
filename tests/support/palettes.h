// The desktop palettes the windows are checked under besides a style's own.
#pragma once

#include <QPalette>

namespace dapplex::testing_support {

// A dark scheme as desktops give one: the colours of qt6ct's "darker".
QPalette DarkPalette();

} // namespace dapplex::testing_support
