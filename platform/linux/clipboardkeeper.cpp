#include "platform/clipboardkeeper.h"

#include "platform/application.h"
#include "platform/linux/detachedprocess.h"
#include "platform/linux/keeper/keeperanswer.h"
#include "platform/linux/xcbevent.h"
#include "platform/linux/xcbreply.h"
#include "platform/linux/xcbselectionowner.h"

#include <QByteArray>
#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>
#include <wayland-client.h>
#include <xcb/xcb.h>
// Last: Xlib's macros (None, Bool, Status) would clash with the names above.
#include <X11/Xlib.h>

namespace dapplex {

namespace {

// How long the program waits, as it ends, for what keeps the text to say it holds it: so that
// the clipboard is never empty in between, and still well within the second in which a shell
// expects a program that was told to end to have ended. Normally it answers within a few
// milliseconds.
constexpr int KeeperAnswerMilliseconds = 1000;

// How long Qt may take to see that it no longer owns a selection it has been told it lost.
constexpr int LetGoMilliseconds = 250;

// ---- X11: our helper, which takes the clipboard over from the program's window

// Our helper, which lives beside the program and is never looked for on the PATH.
constexpr char X11KeeperName[] = "dapplex-keep-clipboard";

// Qt's connection to the X server, and the name of the display it connected to (its -display
// option, or DISPLAY), which is where whatever the program starts must connect too.
struct QtDisplay {
    xcb_connection_t* connection = nullptr;
    QByteArray name;
};

std::optional<QtDisplay> QtsDisplay() {
    const auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection() || !x11->display())
        return std::nullopt;
    return QtDisplay{x11->connection(), QByteArray(XDisplayString(x11->display()))};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    const auto reply =
        Owned(&xcb_intern_atom_reply, connection,
              xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

// Runs the event loop, in which Qt answers the keeper's question to the program's window, until
// the keeper has written its answer, or has ended without one, or the time is up.
std::optional<char> AwaitAnswer(const Descriptor& answer) {
    QEventLoop loop;
    QSocketNotifier notifier(answer.Get(), QSocketNotifier::Read);
    std::optional<char> byte;
    QObject::connect(&notifier, &QSocketNotifier::activated, &loop, [&] {
        char got = 0;
        ssize_t count;
        do {
            count = ::read(answer.Get(), &got, 1);
        } while (count < 0 && errno == EINTR);
        if (count == 1)
            byte = got;
        loop.quit();
    });
    QTimer::singleShot(KeeperAnswerMilliseconds, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    return byte;
}

HandOver HandOverOnX11(const QtDisplay& display, xcb_window_t programWindow,
                       const QByteArray& text) {
    const QString helper = ApplicationDirectory() + QLatin1Char('/') + QLatin1String(X11KeeperName);
    if (!QFileInfo(helper).isExecutable())
        return HandOver::NotStarted;
    std::array<char, 16> window{};
    std::snprintf(window.data(), window.size(), "0x%x", programWindow);
    Descriptor answer;
    if (!StartDetached(QFile::encodeName(helper).toStdString(),
                       {display.name.toStdString(), window.data()}, text.toStdString(), &answer))
        return HandOver::NotStarted;
    const std::optional<char> answered = AwaitAnswer(answer);
    if (answered == static_cast<char>(KeeperAnswer::Kept))
        return HandOver::Kept;
    // Without an answer, the keeper had nothing to keep if another program copied meanwhile.
    if (answered == static_cast<char>(KeeperAnswer::CopiedSince) ||
        (!answered && !QGuiApplication::clipboard()->ownsClipboard()))
        return HandOver::CopiedSince;
    return HandOver::Failed;
}

// The server's time now, on a connection of our own to the display: a property change on a
// window of ours brings it.
std::optional<xcb_timestamp_t> ServerTime(xcb_connection_t* connection) {
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    const xcb_window_t window = xcb_generate_id(connection);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection, XCB_COPY_FROM_PARENT, window, screen->root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const XcbReply<xcb_generic_event_t> owned(event, &std::free);
        // Neither request has a reply: an error of either is claimed here.
        if (event->response_type == 0)
            return std::nullopt;
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<const xcb_property_notify_event_t*>(event)->time;
    }
    return std::nullopt;
}

// Qt's X11 clipboard, as it closes, asks a clipboard manager to save whatever it still thinks it
// owns, and waits up to 5 s for an answer that some managers (xfce4-clipman) never give. It
// learns that it lost a selection only from a SelectionClear later than its own time, and the
// keeper's take, made with that very time, does not give it one; nor does PRIMARY, which no
// manager saves, go anywhere before the program's window does. So it is told, with a
// SelectionClear of the server's present time sent to its window: the server's ownership is
// untouched, and nothing newer than the program's copy is lost.
void LetGoOfSelections(const QtDisplay& display, xcb_window_t programWindow, bool clipboardToo) {
    QClipboard* clipboard = QGuiApplication::clipboard();
    std::vector<xcb_atom_t> selections;
    if (clipboardToo && clipboard->ownsClipboard())
        selections.push_back(Atom(display.connection, "CLIPBOARD"));
    if (clipboard->ownsSelection()) {
        selections.push_back(XCB_ATOM_PRIMARY);
        if (programWindow == XCB_WINDOW_NONE)
            programWindow = SelectionOwner(display.connection, XCB_ATOM_PRIMARY);
    }
    if (selections.empty() || programWindow == XCB_WINDOW_NONE)
        return;

    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> own(
        xcb_connect(display.name.constData(), nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(own.get()))
        return;
    const std::optional<xcb_timestamp_t> now = ServerTime(own.get());
    if (!now)
        return;
    for (const xcb_atom_t selection : selections) {
        xcb_selection_clear_event_t clear{};
        clear.response_type = XCB_SELECTION_CLEAR;
        clear.time = *now;
        clear.owner = programWindow;
        clear.selection = selection;
        // Done before Qt is waited for; a window that has gone needs no telling.
        Succeeded(own.get(), SendEvent(own.get(), programWindow, clear));
    }
    const QDeadlineTimer deadline(LetGoMilliseconds);
    while ((clipboard->ownsClipboard() && clipboardToo) || clipboard->ownsSelection()) {
        if (deadline.hasExpired())
            break;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(1);
    }
}

HandOver EndX11Clipboard(const QByteArray& text) {
    const std::optional<QtDisplay> display = QtsDisplay();
    if (!display)
        return HandOver::NotStarted;
    xcb_window_t programWindow = XCB_WINDOW_NONE;
    HandOver handOver = HandOver::NotStarted;
    if (!text.isEmpty()) {
        programWindow = SelectionOwner(display->connection, "CLIPBOARD");
        handOver = programWindow == XCB_WINDOW_NONE ? HandOver::CopiedSince
                                                    : HandOverOnX11(*display, programWindow, text);
    }
    // Where no keeper could be started, Qt's own hand-over to a clipboard manager is all there
    // is for the text.
    LetGoOfSelections(*display, programWindow, handOver != HandOver::NotStarted);
    return handOver;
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

HandOver EndWaylandClipboard(const QByteArray& text) {
    // An argument ends at a NUL byte, and the text goes to wl-copy as one.
    if (text.isEmpty() || text.contains('\0') || !CompositorOffersDataControl())
        return HandOver::NotStarted;
    const QString wlCopy = QStandardPaths::findExecutable(QStringLiteral("wl-copy"));
    if (wlCopy.isEmpty())
        return HandOver::NotStarted;
    // Already detached, it need not fork again. The type is named, so that it offers the text
    // as text without running xdg-mime to guess the type from the bytes. The text goes as an
    // argument: read from its input, wl-copy keeps it in a file under /tmp and, once another
    // program has copied, becomes an `rm` of that file, which outlives the copy by as long as
    // a busy machine takes to start a program.
    if (!StartDetached(
            QFile::encodeName(wlCopy).toStdString(),
            {"--foreground", "--type", "text/plain;charset=utf-8", "--", text.toStdString()}, {}))
        return HandOver::NotStarted;
    // wl-copy says nothing; that it holds the text shows as the program's own copy being
    // replaced.
    QClipboard* clipboard = QGuiApplication::clipboard();
    const QDeadlineTimer deadline(KeeperAnswerMilliseconds);
    while (clipboard->ownsClipboard()) {
        if (deadline.hasExpired())
            return HandOver::Failed;
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(2);
    }
    return HandOver::Kept;
}

} // namespace

HandOver EndClipboard(const QByteArray& text) {
    const QString platform = QGuiApplication::platformName();
    if (platform == QLatin1String("xcb"))
        return EndX11Clipboard(text);
    if (platform == QLatin1String("wayland"))
        return EndWaylandClipboard(text);
    return HandOver::NotStarted;
}

} // namespace dapplex
