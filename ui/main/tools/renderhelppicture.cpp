// Renders the help page's picture: the main window with the generator page in front, inside a
// window frame with its title bar, at three quarters of its size. The help page's question
// marks are placed over this picture, so run it again whenever the generator page changes:
//
//     render_help_picture assets/help/generator.png
//     render_help_picture assets/help/generator@2x.png
//
// A name ending in "@2x" asks for the picture that screens of twice the usual pixel density
// show: the window is then rendered at that density, so its text and lines are as sharp as
// the real window's around it, not the small picture blown up.
#include "platform/messagebox.h"
#include "ui/main/form1.h"
#include "ui/main/helppicture.h"

#include <QApplication>
#include <QFontMetrics>
#include <QImage>
#include <QListWidget>
#include <QPainter>
#include <QPen>
#include <QRegularExpression>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionFrame>
#include <QStyleOptionTitleBar>
#include <QTabWidget>
#include <cstdio>
#include <utility>

namespace {

// The picture is three quarters of the framed window. The frame is sized so that client area,
// border and title bar scale by the same factor in both directions.
constexpr QSize PictureSize = dapplex::HelpPictureSize;
constexpr int BorderWidth = 4;
constexpr int TitleBarHeight = 19;

QSize FramedSize(const QSize& client) {
    return {client.width() + 2 * BorderWidth, client.height() + TitleBarHeight + BorderWidth};
}

// The help page writes a "Custom Color" marker in small type over the last row of each list
// in the picture. Each list is scrolled so that its own "Custom Color" entry lies under the
// marker, and that row is left blank in the picture: the marker's own text stands in for it,
// since two renderings of the same words never coincide to the pixel on every display.
void AlignCustomColorRows(dapplex::Form1& form) {
    const QWidget* help = form.Page(2);
    const auto* image = help->findChild<QWidget*>(QStringLiteral("Image1"));
    const QSize framed = FramedSize(form.size());
    const double scaleX = double(PictureSize.width()) / framed.width();
    const double scaleY = double(PictureSize.height()) / framed.height();
    const std::pair<int, const char*> markers[] = {
        {1, "Label12"}, {2, "Label15"}, {3, "Label17"}, {4, "Label19"}};
    for (const auto& [listId, name] : markers) {
        QListWidget* list = form.List(listId);
        const auto* marker = help->findChild<QWidget*>(QString::fromLatin1(name));
        const QList<QListWidgetItem*> entries =
            list->findItems(QStringLiteral("Custom Color"), Qt::MatchExactly);
        if (!marker || entries.isEmpty()) {
            std::fprintf(stderr, "no \"Custom Color\" marker or entry for list %d\n", listId);
            continue;
        }
        // The marker's baseline, from the help page's pixels to the window's.
        const QPoint onPicture =
            marker->mapTo(help, QPoint(0, QFontMetrics(marker->font()).ascent())) - image->pos();
        const QPoint inWindow(qRound(onPicture.x() / scaleX) - BorderWidth,
                              qRound(onPicture.y() / scaleY) - TitleBarHeight);
        const int markerBaseline = list->viewport()->mapFrom(&form, inWindow).y();

        list->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
        list->scrollToBottom();
        const QFontMetrics metrics(list->font());
        const QRect row = list->visualItemRect(entries.first());
        const int rowBaseline =
            row.top() + (row.height() - metrics.height()) / 2 + metrics.ascent();
        QScrollBar* scroll = list->verticalScrollBar();
        scroll->setValue(scroll->value() - (markerBaseline - rowBaseline));
        entries.first()->setText(QString());
    }
}

QImage GrabGeneratorPage(dapplex::Form1& form) {
    form.findChild<QTabWidget*>(QStringLiteral("TabStrip1"))->setCurrentIndex(1);
    form.show();
    QApplication::processEvents();
    AlignCustomColorRows(form);
    // A focus frame in the picture would look like a selection the user has to make.
    if (QWidget* focus = QApplication::focusWidget())
        focus->clearFocus();
    return form.grab().toImage();
}

// The style's own close glyph turns into a grey dot at this size, so the cross is drawn here.
void DrawCloseButton(QPainter& painter, const QWidget& window, const QRect& titleBar) {
    const int side = titleBar.height() - 4;
    const QRect button(titleBar.right() - side - 2, titleBar.top() + 2, side, side);
    QStyleOptionButton option;
    option.initFrom(&window);
    option.rect = button;
    option.state |= QStyle::State_Raised | QStyle::State_Active;
    window.style()->drawPrimitive(QStyle::PE_PanelButtonCommand, &option, &painter, &window);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(window.palette().color(QPalette::ButtonText), 1.6));
    const QRectF cross = QRectF(button).adjusted(4.5, 4.5, -4.5, -4.5);
    painter.drawLine(cross.topLeft(), cross.bottomRight());
    painter.drawLine(cross.topRight(), cross.bottomLeft());
    painter.restore();
}

// Drawn at the client picture's pixel density, in the window's own (logical) coordinates.
QImage FrameWindow(const QWidget& window, const QImage& client) {
    const qreal ratio = client.devicePixelRatio();
    QImage framed(FramedSize(window.size()) * ratio, QImage::Format_ARGB32_Premultiplied);
    framed.setDevicePixelRatio(ratio);
    QStyle* style = window.style();
    const QPalette& palette = window.palette();
    QPainter painter(&framed);
    painter.fillRect(QRect(QPoint(0, 0), FramedSize(window.size())), palette.window());

    QStyleOptionFrame frame;
    frame.initFrom(&window);
    frame.rect = QRect(QPoint(0, 0), FramedSize(window.size()));
    frame.lineWidth = BorderWidth;
    frame.state |= QStyle::State_Active;
    style->drawPrimitive(QStyle::PE_FrameWindow, &frame, &painter, &window);

    QStyleOptionTitleBar bar;
    bar.initFrom(&window);
    bar.rect = QRect(1, 1, frame.rect.width() - 2, TitleBarHeight - 1);
    bar.text = window.windowTitle();
    bar.titleBarFlags = Qt::Window | Qt::WindowTitleHint;
    bar.titleBarState = Qt::WindowActive;
    bar.subControls = QStyle::SC_TitleBarLabel;
    bar.activeSubControls = QStyle::SC_None;
    bar.state |= QStyle::State_Active | QStyle::State_Enabled;
    painter.setFont(window.font());
    style->drawComplexControl(QStyle::CC_TitleBar, &bar, &painter, &window);
    DrawCloseButton(painter, window, bar.rect);

    painter.drawImage(QPoint(BorderWidth, TitleBarHeight), client);
    return framed;
}

// The pixel density a picture's name asks for: N for "name@Nx.png", else 1.
int DensityOfName(const char* path) {
    static const QRegularExpression suffix(QStringLiteral("@([1-9])x\\.[^./]+$"));
    const QRegularExpressionMatch match = suffix.match(QString::fromLocal8Bit(path));
    return match.hasMatch() ? match.captured(1).toInt() : 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s OUTPUT.png | OUTPUT@2x.png\n", argv[0]);
        return 2;
    }
    const int density = DensityOfName(argv[1]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The density has to be settled before the application meets its screen; a scale the
    // developer's own session sets would give the picture the wrong size.
    qputenv("QT_SCALE_FACTOR", QByteArray::number(density));
    qunsetenv("QT_SCREEN_SCALE_FACTORS");
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Dapplex"));
    // Nothing may wait for a click here.
    dapplex::SetMessageHandler([](QWidget*, const QString& text) {
        std::fprintf(stderr, "message: %s\n", qPrintable(text));
    });

    dapplex::Form1 form;
    const QImage client = GrabGeneratorPage(form);
    if (!qFuzzyCompare(client.devicePixelRatio(), qreal(density))) {
        std::fprintf(stderr, "%s: the window was drawn at a pixel ratio of %g, not %d\n", argv[0],
                     client.devicePixelRatio(), density);
        return 1;
    }
    const QImage framed = FrameWindow(form, client);
    QImage picture =
        framed.scaled(PictureSize * density, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
            .convertToFormat(QImage::Format_RGB888);
    picture.setDevicePixelRatio(1.0);
    const QString output = QString::fromLocal8Bit(argv[1]);
    if (!picture.save(output, "PNG")) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[1]);
        return 1;
    }
    std::printf("%s: %dx%d from a %dx%d window\n", argv[1], picture.width(), picture.height(),
                framed.width(), framed.height());
    return 0;
}
