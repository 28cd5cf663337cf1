#include "ui/main/helppicture.h"

#include <QString>
#include <QtGlobal>

namespace dapplex {

QPixmap HelpPicture(qreal devicePixelRatio) {
    if (devicePixelRatio <= 1.0)
        return QPixmap(QStringLiteral(":/help/generator.png"));
    QPixmap sharp(QStringLiteral(":/help/generator@2x.png"));
    // A label draws its pixmap unsmoothed, so at any other ratio (150 % is common) the picture
    // is resampled here once, smoothly, to the screen's own pixels.
    if (!qFuzzyCompare(devicePixelRatio, 2.0))
        sharp = sharp.scaled(HelpPictureSize * devicePixelRatio, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    sharp.setDevicePixelRatio(devicePixelRatio);
    return sharp;
}

} // namespace dapplex
