#include "platform/windowicon.h"

#include <QPixmap>

namespace dapplex {

QIcon WindowIcon(const QString& name) {
    QIcon icon;
    for (const int size : {16, 32, 48, 64}) {
        const QPixmap image(QStringLiteral(":/icons/%1-%2.png").arg(name).arg(size));
        if (!image.isNull())
            icon.addPixmap(image);
    }
    return icon;
}

} // namespace dapplex
