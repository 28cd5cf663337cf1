// How the rich-text view looks to assistive technology: a document (AT-SPI's document frame)
// whose text is the shown document's, one character for each place the caret can stand, with a
// line end at every paragraph and table cell boundary and a space where a picture stands; so
// reading by character, word, line and paragraph, and selecting, follow the caret. Every call
// costs in proportion to what it asks for (a block or two, a range of text), never to the
// document's length, so a screen reader cannot hold the window on an enormous document.
#pragma once

#include <QAccessibleWidget>

class QTextBlock;
class QTextDocument;

namespace dapplex {

class RichTextView;

class RichTextAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit RichTextAccessible(RichTextView* view);

    // For QAccessible::installFactory: the interface of a RichTextView.
    static QAccessibleInterface* Create(const QString& className, QObject* object);

    void* interface_cast(QAccessible::InterfaceType type) override;
    QAccessible::State state() const override;

    // QAccessibleTextInterface
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override;
    int selectionCount() const override;
    void addSelection(int startOffset, int endOffset) override;
    void removeSelection(int selectionIndex) override;
    void setSelection(int selectionIndex, int startOffset, int endOffset) override;
    int cursorPosition() const override;
    void setCursorPosition(int position) override;
    QString text(int startOffset, int endOffset) const override;
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                             int* startOffset, int* endOffset) const override;
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                            int* startOffset, int* endOffset) const override;
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType, int* startOffset,
                         int* endOffset) const override;
    int characterCount() const override;
    QRect characterRect(int offset) const override;
    int offsetAtPoint(const QPoint& point) const override;
    void scrollToSubstring(int startIndex, int endIndex) override;
    QString attributes(int offset, int* startOffset, int* endOffset) const override;

    using QAccessibleWidget::text;

private:
    RichTextView* View() const;
    QTextDocument* Document() const;
    // The range, in document offsets, of the unit of boundaryType that holds offset.
    std::pair<int, int> UnitAt(int offset, QAccessible::TextBoundaryType boundaryType) const;
};

// The accessible text of block: its characters, then the line end that stands for its boundary.
QString AccessibleBlockText(const QTextBlock& block);

} // namespace dapplex
