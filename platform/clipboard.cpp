#include "platform/clipboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <utility>

namespace dapplex {

namespace {

ClipboardHandler& InstalledHandler() {
    static ClipboardHandler handler;
    return handler;
}

} // namespace

void SetClipboardText(const QString& text) {
    if (const ClipboardHandler& handler = InstalledHandler()) {
        handler(text);
        return;
    }
    QGuiApplication::clipboard()->setText(text, QClipboard::Clipboard);
}

ClipboardHandler SetClipboardHandler(ClipboardHandler handler) {
    return std::exchange(InstalledHandler(), std::move(handler));
}

} // namespace dapplex
