#include "ui/main/wholeentrydelegate.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QStyle>
#include <algorithm>

namespace dapplex {

namespace {

// What is left of a margin at the least, so the text never touches the list's edge.
constexpr int LeastMargin = 1;

int TextWidth(const QStyleOptionViewItem& option) {
    return option.fontMetrics.horizontalAdvance(option.text);
}

} // namespace

QSize WholeEntryDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const {
    QSize hint = QStyledItemDelegate::sizeHint(option, index);
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    if (!view)
        return hint;
    const int shown = view->viewport()->width();
    if (hint.width() > shown) {
        QStyleOptionViewItem entry = option;
        initStyleOption(&entry, index);
        hint.setWidth(std::max(shown, TextWidth(entry) + 2 * LeastMargin));
    }
    return hint;
}

void WholeEntryDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const {
    QStyleOptionViewItem entry = option;
    initStyleOption(&entry, index);
    // What the style asks for is the text and its margins on either side; a narrower row would
    // have the text cut short.
    const int wanted = QStyledItemDelegate::sizeHint(option, index).width();
    const int missing = wanted - entry.rect.width();
    if (missing > 0) {
        // The row is widened past both its ends by what it lacks, as far as the margins can
        // give; the list cuts off only the widened background.
        const int give = std::max(0, (wanted - TextWidth(entry)) / 2 - LeastMargin);
        const int left = std::min((missing + 1) / 2, give);
        const int right = std::min(missing - left, give);
        entry.rect.adjust(-left, 0, right, 0);
    }
    const QStyle* style = entry.widget ? entry.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &entry, painter, entry.widget);
}

} // namespace dapplex
