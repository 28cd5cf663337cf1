// A red question mark on the help page's picture. It looks like a bare label, but it is a
// button underneath, so it takes the keyboard focus, answers Space and Enter, and presents
// itself to assistive technology as something to press.
#pragma once

#include <QAbstractButton>

namespace dapplex {

class HelpMark : public QAbstractButton {
    Q_OBJECT

public:
    // `subject` names what the mark explains, for screen readers ("Help on the link colors").
    HelpMark(const QString& subject, QWidget* parent);

    // Just the text's own box, so nothing of the picture behind it is hidden.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace dapplex
