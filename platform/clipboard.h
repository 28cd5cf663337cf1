// The program only ever writes plain text to the clipboard.
#pragma once

#include <QString>
#include <functional>

namespace dapplex {

void SetClipboardText(const QString& text);

// Tests install a handler to observe what would be written; an empty handler restores the
// system clipboard. Returns the handler that was installed before.
using ClipboardHandler = std::function<void(const QString& text)>;
ClipboardHandler SetClipboardHandler(ClipboardHandler handler);

} // namespace dapplex
