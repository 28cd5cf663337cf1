#include "ui/main/colorlistbox.h"

#include <QMouseEvent>

namespace dapplex {

ColorListBox::ColorListBox(QWidget* parent)
    : QListWidget(parent) {
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemSelectionChanged, this, &ColorListBox::List_SelectionChange);
    connect(this, &QListWidget::itemActivated, this, &ColorListBox::EntryChosen);
}

void ColorListBox::List_SelectionChange() {
    if (!leftPressed_)
        Q_EMIT EntryChosen();
}

namespace {

// Whether the list takes the mouse event: the left button's, or a move with it held or with no
// button at all.
bool OfLeftButton(const QMouseEvent& event) {
    if (event.type() == QEvent::MouseMove)
        return event.buttons() == Qt::NoButton || (event.buttons() & Qt::LeftButton);
    return event.button() == Qt::LeftButton;
}

} // namespace

// Only the left button selects. The others would select the entry under them without a click
// ever being reported, so "Custom Color" could be left chosen without the picker; the list has
// no context menu, so they do nothing here.
bool ColorListBox::viewportEvent(QEvent* event) {
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseMove:
        if (!OfLeftButton(static_cast<const QMouseEvent&>(*event))) {
            event->accept();
            return true;
        }
        break;
    default:
        break;
    }
    return QListWidget::viewportEvent(event);
}

// A double click presses too, so this also covers its second press.
void ColorListBox::mousePressEvent(QMouseEvent* event) {
    leftPressed_ = true;
    QListWidget::mousePressEvent(event);
}

void ColorListBox::mouseMoveEvent(QMouseEvent* event) {
    // A release that never arrived (another window took the pointer) ends the press as well.
    if (event->buttons() == Qt::NoButton)
        leftPressed_ = false;
    QListWidget::mouseMoveEvent(event);
}

void ColorListBox::mouseReleaseEvent(QMouseEvent* event) {
    const bool chose = leftPressed_;
    leftPressed_ = false;
    QListWidget::mouseReleaseEvent(event);
    const QListWidgetItem* item = currentItem();
    if (chose && item && item->isSelected())
        Q_EMIT EntryChosen();
}

} // namespace dapplex
