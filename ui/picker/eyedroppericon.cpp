#include "ui/picker/eyedroppericon.h"

#include <QPainter>
#include <QPen>
#include <QPixmap>

namespace dapplex {

namespace {

constexpr int IconSize = 16;

// Drawn on a 16 by 16 grid: a bulb at the top right, a collar below it, and the tube down to the
// tip at the bottom left, where the color is taken.
QPixmap Eyedropper(const QColor& ink, qreal scale) {
    QPixmap pixmap(qRound(IconSize * scale), qRound(IconSize * scale));
    pixmap.setDevicePixelRatio(scale);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(ink);
    painter.setPen(Qt::NoPen);
    painter.drawEllipse(QPointF(12.0, 4.0), 2.8, 2.8);
    painter.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(7.6, 5.4), QPointF(10.6, 8.4));
    painter.setPen(QPen(ink, 1.6, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(9.0, 7.0), QPointF(3.2, 12.8));
    painter.setPen(QPen(ink, 1.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(3.2, 12.8), QPointF(1.8, 14.2));
    return pixmap;
}

} // namespace

QIcon EyedropperIcon(const QColor& ink, const QColor& disabledInk) {
    QIcon icon;
    for (const qreal scale : {1.0, 2.0, 3.0}) {
        icon.addPixmap(Eyedropper(ink, scale), QIcon::Normal);
        icon.addPixmap(Eyedropper(disabledInk, scale), QIcon::Disabled);
    }
    return icon;
}

} // namespace dapplex
