// The frame on Windows: the system draws it from the window's style, and Qt knows it from the
// moment the window is created.
#include "platform/windowframe.h"

#include <QWidget>
#include <QWindow>

namespace dapplex {

WindowFrame FrameBeforeShowing(QWidget& window) {
    window.winId();
    return {window.windowHandle()->frameMargins(), true};
}

} // namespace dapplex
