// CI runs set CI (to "true"); there a check that cannot run fails instead of being skipped.
#pragma once

#include <QByteArray>
#include <QtGlobal>

namespace dapplex::testing_support {

inline bool RunningUnderCi() {
    const QByteArray ci = qgetenv("CI");
    return !ci.isEmpty() && ci != "false" && ci != "0";
}

} // namespace dapplex::testing_support
