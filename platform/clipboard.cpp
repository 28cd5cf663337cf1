#include "platform/clipboard.h"

#include "platform/clipboardkeeper.h"

#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QtGlobal>
#include <utility>

namespace dapplex {

namespace {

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
    QClipboard* clipboard = QGuiApplication::clipboard();
    // A copy made elsewhere a moment ago may still wait in the queue to tell the clipboard so.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    const bool stillOurs = !text.isEmpty() && clipboard->ownsClipboard() &&
                           clipboard->text(QClipboard::Clipboard) == text;
    if (EndClipboard(stillOurs ? text.toUtf8() : QByteArray()) == HandOver::Failed)
        qWarning("%s", qPrintable(QCoreApplication::translate(
                           "dapplex::Clipboard", "The tag could not be kept on the clipboard "
                                                 "after the end of the program.")));
}

ClipboardHandler SetClipboardHandler(ClipboardHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

} // namespace dapplex
