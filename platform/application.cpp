#include "platform/application.h"

#include "platform/twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace dapplex {

namespace {

QScreen* ScreenOf(const QWidget* window) {
    QScreen* screen = window ? window->screen() : nullptr;
    return screen ? screen : QGuiApplication::primaryScreen();
}

} // namespace

QString ApplicationDirectory() {
    return QCoreApplication::applicationDirPath();
}

QSizeF ScreenSizeInTwips(const QWidget* window) {
    const QScreen* screen = ScreenOf(window);
    if (!screen)
        return {};
    const QSize size = screen->geometry().size();
    return {PixelsToTwips(size.width()), PixelsToTwips(size.height())};
}

void CenterOnScreen(QWidget& window) {
    const QScreen* screen = ScreenOf(&window);
    if (!screen)
        return;
    // Before the first show the window manager has not framed the window yet, so its outer
    // size is its own size; afterwards frameGeometry() includes the frame.
    const QSizeF screenSize = ScreenSizeInTwips(&window);
    const QSize outer = window.frameGeometry().size();
    const float top = static_cast<float>(screenSize.height() - PixelsToTwips(outer.height())) / 2;
    const float left = static_cast<float>(screenSize.width() - PixelsToTwips(outer.width())) / 2;
    const QPoint origin = screen->geometry().topLeft();
    window.move(origin.x() + TwipsToPixels(static_cast<int>(left)),
                origin.y() + TwipsToPixels(static_cast<int>(top)));
}

} // namespace dapplex
