#include "document/linkpolicy.h"

#include <QString>
#include <QUrl>

namespace dapplex {

bool IsOpenableLink(const QUrl& url) {
    const QString scheme = url.scheme();
    return url.isValid() && (scheme == QLatin1String("http") || scheme == QLatin1String("https") ||
                             scheme == QLatin1String("mailto"));
}

} // namespace dapplex
