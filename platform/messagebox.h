// Every message the program shows goes through ShowMessage: modal, one OK button, no icon, the
// application title as caption, the text shown exactly as it stands (never as rich text).
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace dapplex {

void ShowMessage(QWidget* parent, const QString& text);

// Tests install a handler to record messages instead of running a modal loop; an empty
// handler restores the real message box. Returns the handler that was installed before.
using MessageHandler = std::function<void(QWidget* parent, const QString& text)>;
MessageHandler SetMessageHandler(MessageHandler handler);

} // namespace dapplex
