// Window icons from the program's resources, in every size the resources hold.
#pragma once

#include <QIcon>
#include <QString>

namespace dapplex {

// The icon made of ":/icons/<name>-16.png", -32, -48 and -64, those that exist; a null icon
// when there are none, so the window keeps the desktop's default.
QIcon WindowIcon(const QString& name);

} // namespace dapplex
