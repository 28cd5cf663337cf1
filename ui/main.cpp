#include "platform/clipboard.h"
#include "ui/main/form1.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dapplex"));
    // Lets Wayland desktops match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.dapplex.Dapplex"));
    dapplex::Form1 form1;
    form1.show();
    const int status = QApplication::exec();
    dapplex::KeepClipboardAfterExit();
    return status;
}
