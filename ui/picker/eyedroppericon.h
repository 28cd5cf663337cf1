// The pick button's eyedropper, drawn rather than taken from an icon theme (many desktops have
// none with one), in the ink of the palette it sits in so it reads under dark schemes too.
#pragma once

#include <QColor>
#include <QIcon>

namespace dapplex {

// At 16 logical pixels, with sharp images for screens of up to three times the density.
QIcon EyedropperIcon(const QColor& ink, const QColor& disabledInk);

} // namespace dapplex
