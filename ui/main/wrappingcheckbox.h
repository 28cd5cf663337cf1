// A check box whose caption wraps within its width, as the generator page's narrow box needs.
// QCheckBox itself never wraps, so a long caption would be cut off at the right edge.
#pragma once

#include <QCheckBox>

namespace dapplex {

class WrappingCheckBox : public QCheckBox {
    Q_OBJECT

public:
    explicit WrappingCheckBox(const QString& text, QWidget* parent = nullptr);

    // The height the wrapped caption needs at the given width.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool hitButton(const QPoint& pos) const override;

private:
    QRect CaptionRect() const;
    QRect CaptionRectFor(int width) const;
};

} // namespace dapplex
