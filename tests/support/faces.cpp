#include "tests/support/faces.h"

#include <QFontInfo>
#include <QWidget>

namespace dapplex::testing_support {

testing::AssertionResult UsesFace(const QWidget* widget, const char* family, const char* package) {
    const QString used = QFontInfo(widget->font()).family();
    if (used == QLatin1String(family))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "these layout checks are measured in " << family << ", but "
           << widget->objectName().toStdString() << " is drawn in " << used.toStdString()
           << ": install " << package << " (scripts/install-deps.sh does)";
}

} // namespace dapplex::testing_support
