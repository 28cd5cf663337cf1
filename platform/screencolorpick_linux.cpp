// Linux: X11 lets the program read the screen itself; everywhere else (Wayland above all) only
// the desktop may, through its portal on the session bus.
#include "platform/portalcolorpick.h"
#include "platform/screencolorpick.h"
#include "platform/x11colorpick.h"

#include <QGuiApplication>

namespace dapplex {

std::unique_ptr<ScreenColorPick> ScreenColorPickForDesktop() {
    // The offscreen platform has an X11 interface too, without a connection.
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (xcb_connection_t* connection = x11 ? x11->connection() : nullptr)
        return std::make_unique<X11ColorPick>(connection);
    return std::make_unique<PortalColorPick>(QDBusConnection::sessionBus());
}

} // namespace dapplex
