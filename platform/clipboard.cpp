#include "platform/clipboard.h"

#include "platform/clipboardkeeper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <utility>

namespace dapplex {

namespace {

// How long the program waits, as it ends, for the keeper to take the clipboard over: so that
// the clipboard is never empty in between, and still well within the second in which a shell
// expects a program that was told to end to have ended.
constexpr int KeeperTakeOverMilliseconds = 500;

ClipboardHandler& InstalledHandler() {
    static ClipboardHandler handler;
    return handler;
}

// What the program last put on the system clipboard.
QString& WrittenText() {
    static QString text;
    return text;
}

} // namespace

void SetClipboardText(const QString& text) {
    if (const ClipboardHandler& handler = InstalledHandler()) {
        handler(text);
        return;
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
    WrittenText() = text;
}

void KeepClipboardAfterExit() {
    const QString& text = WrittenText();
    if (text.isEmpty())
        return;
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A copy made elsewhere a moment ago may still wait in the queue to tell the clipboard so.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    if (!clipboard->ownsClipboard() || clipboard->text(QClipboard::Clipboard) != text)
        return;
    if (!StartClipboardKeeper(text.toUtf8()))
        return;
    const QDeadlineTimer deadline(KeeperTakeOverMilliseconds);
    while (clipboard->ownsClipboard() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        QThread::msleep(5);
    }
}

ClipboardHandler SetClipboardHandler(ClipboardHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

} // namespace dapplex
