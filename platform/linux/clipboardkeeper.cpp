#include "platform/clipboardkeeper.h"

#include "platform/application.h"
#include "platform/linux/detachedprocess.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QStandardPaths>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <wayland-client.h>
#include <xcb/xcb.h>

namespace dapplex {

namespace {

// ---- X11: a clipboard manager, or our helper

// Our helper, which lives beside the program and is never looked for on the PATH.
constexpr char X11KeeperName[] = "dapplex-keep-clipboard";

xcb_window_t SelectionOwner(xcb_connection_t* connection, std::string_view selection) {
    // Only if the name exists: a selection that no client ever named has no owner.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection,
                              xcb_intern_atom(connection, 1,
                                              static_cast<std::uint16_t>(selection.size()),
                                              selection.data()),
                              nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return XCB_WINDOW_NONE;
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom),
                                      nullptr),
        &std::free);
    return owner ? owner->owner : xcb_window_t{XCB_WINDOW_NONE};
}

// A manager that follows the freedesktop clipboard-manager convention owns CLIPBOARD_MANAGER.
// Qt's X11 support asks it to save the clipboard (SAVE_TARGETS) as the program ends, and from
// then on the text is the manager's.
bool ClipboardManagerRunning() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    return connection && SelectionOwner(connection, "CLIPBOARD_MANAGER") != XCB_WINDOW_NONE;
}

bool StartX11Keeper(const QByteArray& text) {
    if (ClipboardManagerRunning())
        return false;
    const QString helper = ApplicationDirectory() + QLatin1Char('/') + QLatin1String(X11KeeperName);
    if (!QFileInfo(helper).isExecutable())
        return false;
    return StartDetached(QFile::encodeName(helper).toStdString(), {}, text.toStdString());
}

// ---- Wayland: wl-copy, where the compositor lets a client without a window own the clipboard

// The wlroots data-control protocol, which wl-copy uses to serve the clipboard without a window.
// Without it wl-copy maps a surface of its own to get the keyboard focus; the desktops that
// lack the protocol (GNOME's) keep the clipboard themselves when its owner ends.
constexpr char DataControlInterface[] = "zwlr_data_control_manager_v1";

void NoteGlobal(void* found, wl_registry*, std::uint32_t, const char* interface, std::uint32_t) {
    if (std::strcmp(interface, DataControlInterface) == 0)
        *static_cast<bool*>(found) = true;
}

void IgnoreRemovedGlobal(void*, wl_registry*, std::uint32_t) {}

bool CompositorOffersDataControl() {
    // A connection of our own, to the compositor Qt uses: only the list of globals is read.
    const std::unique_ptr<wl_display, decltype(&wl_display_disconnect)> display(
        wl_display_connect(nullptr), &wl_display_disconnect);
    if (!display)
        return false;
    static const wl_registry_listener listener{&NoteGlobal, &IgnoreRemovedGlobal};
    bool found = false;
    wl_registry* registry = wl_display_get_registry(display.get());
    wl_registry_add_listener(registry, &listener, &found);
    const bool answered = wl_display_roundtrip(display.get()) >= 0;
    wl_registry_destroy(registry);
    return answered && found;
}

bool StartWaylandKeeper(const QByteArray& text) {
    if (!CompositorOffersDataControl())
        return false;
    const QString wlCopy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
    if (wlCopy.isEmpty())
        return false;
    // Already detached, it need not fork again. The type is named, so that it offers the text
    // as text without running xdg-mime to guess the type from the bytes.
    return StartDetached(QFile::encodeName(wlCopy).toStdString(),
                         {"--foreground", "--type", "text/plain;charset=utf-8"},
                         text.toStdString());
}

} // namespace

bool StartClipboardKeeper(const QByteArray& text) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return StartX11Keeper(text);
    if (platform == QLatin1String("wayland"))
        return StartWaylandKeeper(text);
    return false;
}

} // namespace dapplex
