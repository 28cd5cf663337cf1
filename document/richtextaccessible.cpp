#include "document/richtextaccessible.h"

#include "document/richtextview.h"

#include <QAbstractTextDocumentLayout>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <algorithm>
#include <utility>

namespace dapplex {

namespace {

// What a character of a block's text reads as: a line end for a line break (a block's text
// holds no other boundary: paragraphs and table cells are blocks of their own), a space for a
// picture (it has nothing to say) and for a no-break space, as plain text gives them.
QChar Readable(QChar c) {
    switch (c.unicode()) {
    case 0x2028: // line separator
        return u'\n';
    case 0xFFFC: // a picture
    case 0x00A0:
        return u' ';
    default:
        return c;
    }
}

QString ColorText(const QColor& color) {
    return QStringLiteral("rgb(%1,%2,%3)").arg(color.red()).arg(color.green()).arg(color.blue());
}

// The names assistive technology reads fonts by must not hold the separators of the format.
QString Clean(QString text) {
    text.replace(u';', u' ').replace(u':', u' ');
    return text.trimmed();
}

} // namespace

QString AccessibleBlockText(const QTextBlock& block) {
    QString text = block.text();
    for (QChar& c : text) {
        c = Readable(c);
    }
    text.append(u'\n');
    return text;
}

RichTextAccessible::RichTextAccessible(RichTextView* view)
    : QAccessibleWidget(view, QAccessible::Document) {}

QAccessibleInterface* RichTextAccessible::Create(const QString&, QObject* object) {
    if (auto* view = qobject_cast<RichTextView*>(object))
        return new RichTextAccessible(view);
    return nullptr;
}

RichTextView* RichTextAccessible::View() const {
    return static_cast<RichTextView*>(widget());
}

QTextDocument* RichTextAccessible::Document() const {
    return View()->document();
}

void* RichTextAccessible::interface_cast(QAccessible::InterfaceType type) {
    if (type == QAccessible::TextInterface)
        return static_cast<QAccessibleTextInterface*>(this);
    return QAccessibleWidget::interface_cast(type);
}

QAccessible::State RichTextAccessible::state() const {
    QAccessible::State state = QAccessibleWidget::state();
    state.busy = View()->LoadState() == RichTextView::State::Loading;
    state.readOnly = true;
    state.multiLine = true;
    state.selectableText = true;
    return state;
}

// ---- Caret and selection: the view's own

void RichTextAccessible::selection(int selectionIndex, int* startOffset, int* endOffset) const {
    const QTextCursor cursor = View()->textCursor();
    if (selectionIndex != 0 || !cursor.hasSelection()) {
        *startOffset = *endOffset = -1;
        return;
    }
    *startOffset = cursor.selectionStart();
    *endOffset = cursor.selectionEnd();
}

int RichTextAccessible::selectionCount() const {
    return View()->textCursor().hasSelection() ? 1 : 0;
}

void RichTextAccessible::addSelection(int startOffset, int endOffset) {
    setSelection(0, startOffset, endOffset);
}

void RichTextAccessible::removeSelection(int selectionIndex) {
    if (selectionIndex != 0)
        return;
    QTextCursor cursor = View()->textCursor();
    cursor.clearSelection();
    View()->setTextCursor(cursor);
}

void RichTextAccessible::setSelection(int selectionIndex, int startOffset, int endOffset) {
    if (selectionIndex != 0)
        return;
    const int count = characterCount();
    QTextCursor cursor(Document());
    cursor.setPosition(std::clamp(startOffset, 0, count));
    cursor.setPosition(std::clamp(endOffset, 0, count), QTextCursor::KeepAnchor);
    View()->setTextCursor(cursor);
}

int RichTextAccessible::cursorPosition() const {
    return View()->textCursor().position();
}

void RichTextAccessible::setCursorPosition(int position) {
    QTextCursor cursor(Document());
    cursor.setPosition(std::clamp(position, 0, characterCount()));
    View()->setTextCursor(cursor);
}

// ---- Text

int RichTextAccessible::characterCount() const {
    // The document's last block ends without a boundary of its own.
    return std::max(0, Document()->characterCount() - 1);
}

QString RichTextAccessible::text(int startOffset, int endOffset) const {
    const int count = characterCount();
    startOffset = std::clamp(startOffset, 0, count);
    endOffset = std::clamp(endOffset, startOffset, count);
    QString text;
    text.reserve(endOffset - startOffset);
    for (QTextBlock block = Document()->findBlock(startOffset);
         block.isValid() && block.position() < endOffset; block = block.next()) {
        const QString blockText = AccessibleBlockText(block);
        const int from = std::max(startOffset - block.position(), 0);
        const int to = std::min(endOffset - block.position(), int(blockText.size()));
        text.append(QStringView(blockText).mid(from, to - from));
    }
    return text;
}

std::pair<int, int> RichTextAccessible::UnitAt(int offset,
                                               QAccessible::TextBoundaryType boundaryType) const {
    const int count = characterCount();
    if (count == 0)
        return {0, 0};
    offset = std::clamp(offset, 0, count - 1);
    const QTextBlock block = Document()->findBlock(offset);
    const int start = block.position();
    const int local = offset - start;
    const QString text = AccessibleBlockText(block);
    const int end = std::min(start + int(text.size()), count);

    QTextBoundaryFinder::BoundaryType finderType = QTextBoundaryFinder::Grapheme;
    switch (boundaryType) {
    case QAccessible::CharBoundary:
        finderType = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        finderType = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        finderType = QTextBoundaryFinder::Sentence;
        break;
    case QAccessible::ParagraphBoundary:
        return {start, end};
    case QAccessible::NoBoundary:
        return {0, count};
    case QAccessible::LineBoundary: {
        // The lines of the block as laid out; a block not laid out yet reads as one line.
        const QTextLayout* layout = block.layout();
        if (layout == nullptr || layout->lineCount() == 0)
            return {start, end};
        const QTextLine line = layout->lineForTextPosition(std::min(local, int(text.size()) - 1));
        if (!line.isValid())
            return {start, end};
        const bool last = line.lineNumber() == layout->lineCount() - 1;
        return {start + line.textStart(),
                last ? end : start + line.textStart() + line.textLength()};
    }
    }
    QTextBoundaryFinder finder(finderType, text);
    if (finderType == QTextBoundaryFinder::Word) {
        // A word reaches from its start to the start of the next, the spaces after it included,
        // as screen readers count words (AT-SPI's WORD_START): so each word ends where the next
        // begins, and moving by words reads every one.
        const auto startsWord = [&finder](int at) {
            finder.setPosition(at);
            return finder.boundaryReasons().testFlag(QTextBoundaryFinder::StartOfItem);
        };
        int unitStart = local;
        while (unitStart > 0 && !startsWord(unitStart))
            --unitStart;
        int unitEnd = local + 1;
        while (unitEnd < int(text.size()) && !startsWord(unitEnd))
            ++unitEnd;
        return {start + unitStart, std::min(start + unitEnd, count)};
    }
    finder.setPosition(local);
    int unitStart = finder.isAtBoundary() ? local : finder.toPreviousBoundary();
    finder.setPosition(local);
    int unitEnd = finder.toNextBoundary();
    if (unitStart < 0)
        unitStart = 0;
    if (unitEnd < 0)
        unitEnd = int(text.size());
    return {start + unitStart, std::min(start + unitEnd, count)};
}

QString RichTextAccessible::textAtOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                         int* startOffset, int* endOffset) const {
    const auto [start, end] = UnitAt(offset, boundaryType);
    *startOffset = start;
    *endOffset = end;
    return text(start, end);
}

QString RichTextAccessible::textBeforeOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                             int* startOffset, int* endOffset) const {
    const int start = UnitAt(offset, boundaryType).first;
    if (start <= 0) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(start - 1, boundaryType, startOffset, endOffset);
}

QString RichTextAccessible::textAfterOffset(int offset, QAccessible::TextBoundaryType boundaryType,
                                            int* startOffset, int* endOffset) const {
    const int end = UnitAt(offset, boundaryType).second;
    if (end >= characterCount()) {
        *startOffset = *endOffset = -1;
        return {};
    }
    return textAtOffset(end, boundaryType, startOffset, endOffset);
}

// ---- Where the text is

QRect RichTextAccessible::characterRect(int offset) const {
    RichTextView* view = View();
    QTextCursor cursor(Document());
    cursor.setPosition(std::clamp(offset, 0, characterCount()));
    QRect rect = view->cursorRect(cursor);
    // The caret's rectangle is a line; a character reaches to where the next one begins.
    if (offset < characterCount()) {
        cursor.movePosition(QTextCursor::NextCharacter);
        const QRect next = view->cursorRect(cursor);
        if (next.top() == rect.top() && next.left() > rect.left())
            rect.setRight(next.left() - 1);
    }
    return QRect(view->viewport()->mapToGlobal(rect.topLeft()), rect.size());
}

int RichTextAccessible::offsetAtPoint(const QPoint& point) const {
    RichTextView* view = View();
    const QPoint local = view->viewport()->mapFromGlobal(point);
    if (!view->viewport()->rect().contains(local))
        return -1;
    return view->cursorForPosition(local).position();
}

void RichTextAccessible::scrollToSubstring(int startIndex, int endIndex) {
    RichTextView* view = View();
    QTextCursor cursor(Document());
    cursor.setPosition(std::clamp(endIndex, 0, characterCount()));
    const QRect last = view->cursorRect(cursor);
    cursor.setPosition(std::clamp(startIndex, 0, characterCount()));
    const QRect first = view->cursorRect(cursor);
    QScrollBar* bar = view->verticalScrollBar();
    if (first.top() < 0 || last.bottom() > view->viewport()->height())
        bar->setValue(bar->value() + first.top());
}

QString RichTextAccessible::attributes(int offset, int* startOffset, int* endOffset) const {
    const int count = characterCount();
    offset = std::clamp(offset, 0, std::max(count - 1, 0));
    const QTextBlock block = Document()->findBlock(offset);
    QTextCharFormat format = block.charFormat();
    *startOffset = offset;
    *endOffset = std::min(offset + 1, count);
    for (auto it = block.begin(); !it.atEnd(); ++it) {
        const QTextFragment fragment = it.fragment();
        if (fragment.contains(offset)) {
            format = fragment.charFormat();
            *startOffset = fragment.position();
            *endOffset = fragment.position() + fragment.length();
            break;
        }
    }
    const QFont font = format.font().resolve(Document()->defaultFont());
    QString attributes;
    const QString family = Clean(font.family());
    if (!family.isEmpty())
        attributes += QStringLiteral("font-family:%1;").arg(family);
    attributes += QStringLiteral("font-size:%1pt;").arg(font.pointSizeF());
    if (font.bold())
        attributes += QStringLiteral("font-weight:bold;");
    if (font.italic())
        attributes += QStringLiteral("font-style:italic;");
    if (font.underline())
        attributes += QStringLiteral("text-underline-type:single;");
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript)
        attributes += QStringLiteral("text-position:super;");
    else if (format.verticalAlignment() == QTextCharFormat::AlignSubScript)
        attributes += QStringLiteral("text-position:sub;");
    const QPalette palette = View()->palette();
    attributes += QStringLiteral("color:%1;")
                      .arg(ColorText(format.hasProperty(QTextFormat::ForegroundBrush)
                                         ? format.foreground().color()
                                         : palette.color(QPalette::Text)));
    attributes += QStringLiteral("background-color:%1;")
                      .arg(ColorText(format.hasProperty(QTextFormat::BackgroundBrush)
                                         ? format.background().color()
                                         : palette.color(QPalette::Base)));
    return attributes;
}

} // namespace dapplex
