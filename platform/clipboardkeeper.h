// What keeps the clipboard's text once the program has ended, where the desktop would lose it
// with the program. Each system has its own, chosen when the program is built.
#pragma once

class QByteArray;

namespace dapplex {

// Starts, detached from the program, whatever serves the text (UTF-8) on the clipboard after
// the program has ended, if this desktop needs it and has it. False when nothing was started:
// the system or a clipboard manager keeps the clipboard, or no tool for it is installed.
bool StartClipboardKeeper(const QByteArray& text);

} // namespace dapplex
