#include "ui/main/wrappingcheckbox.h"

#include <QPainter>
#include <QStyle>
#include <QStyleOptionButton>
#include <algorithm>

namespace dapplex {

WrappingCheckBox::WrappingCheckBox(const QString& text, QWidget* parent)
    : QCheckBox(text, parent) {}

WrappingCheckBox::Placement WrappingCheckBox::StylePlacement(const QSize& size) const {
    QStyleOptionButton option;
    initStyleOption(&option);
    option.rect = QRect(QPoint(0, 0), size);
    const QRect indicator = style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, this);
    return {indicator, indicator.size(),
            style()->subElementRect(QStyle::SE_CheckBoxContents, &option, this)};
}

bool WrappingCheckBox::CaptionFits(const QRect& caption) const {
    // A word wider than the line sticks out to the right, so the width is checked as well.
    const QRect needed = fontMetrics().boundingRect(caption, CaptionFlags, text());
    return needed.width() <= caption.width() && needed.height() <= caption.height();
}

WrappingCheckBox::Placement WrappingCheckBox::PlacementFor(const QSize& size) const {
    const Placement own = StylePlacement(size);
    if (CaptionFits(own.caption) || own.indicator.isEmpty())
        return own;
    // The style's gap between indicator and caption stays; only the indicator gives way, as
    // little as it must, and never below a line of text, where it would stop reading as a box.
    const int gap = own.caption.left() - own.indicator.right() - 1;
    const int smallest = std::min(own.indicator.height(), fontMetrics().height());
    Placement compact = own;
    for (int side = own.indicator.height() - 1; side >= smallest; --side) {
        const double scale = double(side) / own.indicator.height();
        const int width = std::max(1, int(own.indicator.width() * scale + 0.5));
        compact.indicator = QRect(own.indicator.left(), (size.height() - side) / 2, width, side);
        const int captionLeft = compact.indicator.right() + 1 + gap;
        compact.caption =
            QRect(captionLeft, own.caption.top(), size.width() - captionLeft, own.caption.height());
        if (CaptionFits(compact.caption))
            break;
    }
    return compact;
}

QRect WrappingCheckBox::IndicatorRect() const {
    return PlacementFor(size()).indicator;
}

QRect WrappingCheckBox::CaptionRect() const {
    return PlacementFor(size()).caption;
}

int WrappingCheckBox::heightForWidth(int width) const {
    const Placement own = StylePlacement(QSize(width, height()));
    const int caption = fontMetrics().boundingRect(own.caption, CaptionFlags, text()).height();
    return std::max(caption, own.indicator.height());
}

void WrappingCheckBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    const Placement placement = PlacementFor(size());

    // The style draws the indicator at its own size; a smaller place scales the drawing.
    QStyleOptionButton indicator = option;
    indicator.rect = QRect(QPoint(0, 0), placement.drawnAt);
    painter.save();
    painter.translate(placement.indicator.topLeft());
    if (placement.indicator.size() != placement.drawnAt) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(placement.indicator.width()) / placement.drawnAt.width(),
                      double(placement.indicator.height()) / placement.drawnAt.height());
    }
    style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &indicator, &painter, this);
    painter.restore();

    // The caption is drawn here so that it can wrap.
    style()->drawItemText(&painter, placement.caption, CaptionFlags, option.palette, isEnabled(),
                          text(), QPalette::WindowText);
    if (hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        focus.rect = fontMetrics()
                         .boundingRect(placement.caption, CaptionFlags, text())
                         .adjusted(-1, 0, 1, 0);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

bool WrappingCheckBox::hitButton(const QPoint& pos) const {
    return rect().contains(pos);
}

} // namespace dapplex
