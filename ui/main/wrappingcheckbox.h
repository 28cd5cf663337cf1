// A check box whose caption wraps within its width, as the generator page's narrow box needs.
// QCheckBox itself never wraps, so a long caption would be cut off at the right edge.
//
// The box keeps the size the layout gives it. Where the style's own indicator and spacing leave
// the caption too little room to wrap into that height (Adwaita's indicator is half as wide
// again as Fusion's), the indicator is drawn smaller, down to the height of a line of text,
// until the caption fits; under every other style the box looks as the style draws it.
#pragma once

#include <QCheckBox>

namespace dapplex {

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    // The height the wrapped caption needs at the given width beside the style's own indicator.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

    // Where the indicator and the caption are drawn at the box's present size.
    QRect IndicatorRect() const;
    QRect CaptionRect() const;

    // The flags the caption is drawn with inside CaptionRect().
    static constexpr int CaptionFlags = Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    struct Placement {
        QRect indicator; // where it is drawn
        QSize drawnAt;   // the size the style draws it at, scaled into `indicator`
        QRect caption;
    };
    Placement StylePlacement(const QSize& size) const;
    Placement PlacementFor(const QSize& size) const;
    bool CaptionFits(const QRect& caption) const;
};

} // namespace dapplex
