// Image1's picture of the generator page, in the pixel density of the screen it is shown on.
#pragma once

#include <QPixmap>
#include <QSize>

namespace dapplex {

// The picture's size on the page, in the window's (logical) pixels.
inline constexpr QSize HelpPictureSize(350, 208);

// The picture for a screen of the given device pixel ratio, always HelpPictureSize on the
// page: the plain picture on ordinary screens, the double-density one above them, so the
// picture is as sharp as the window around it.
QPixmap HelpPicture(qreal devicePixelRatio);

} // namespace dapplex
