// Draws a list's entries as the style does, except that an entry too wide for the style's
// margins beside it is not cut short ("Custom Co..."): the margins give way, down to a pixel
// on either side, for as much as the entry needs. Windows' and Adwaita's margins and scroll
// bars leave the color lists' longest entry a few pixels too little.
#pragma once

#include <QStyledItemDelegate>

namespace dapplex {

class WholeEntryDelegate : public QStyledItemDelegate {
    Q_OBJECT

public:
    using QStyledItemDelegate::QStyledItemDelegate;

    // No wider than the list shows, where the entry fits that with narrower margins.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace dapplex
