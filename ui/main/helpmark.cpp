#include "ui/main/helpmark.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <algorithm>

namespace dapplex {

HelpMark::HelpMark(const QString& subject, QWidget* parent)
    : QAbstractButton(parent) {
    setText(QStringLiteral("?"));
    setAccessibleName(subject);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
}

QSize HelpMark::sizeHint() const {
    const QFontMetrics metrics(font());
    // Some faces draw a glyph past its advance; the box must hold the ink as well.
    const QRect ink = metrics.boundingRect(text());
    const int width =
        std::max(metrics.horizontalAdvance(text()), ink.right() + 1) - std::min(0, ink.left());
    return {width, metrics.height()};
}

void HelpMark::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(palette().color(QPalette::WindowText));
    const QFontMetrics metrics(font());
    const int left = -std::min(0, metrics.boundingRect(text()).left());
    painter.drawText(QPoint(left, metrics.ascent()), text());
    if (hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.backgroundColor = palette().color(QPalette::Window);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, this);
    }
}

void HelpMark::keyPressEvent(QKeyEvent* event) {
    // QAbstractButton answers only Space; a label that acts on a click should take Enter too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier) {
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

} // namespace dapplex
