#include "document/documentbuilder.h"

#include <QAbstractTextDocumentLayout>
#include <QFont>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextTable>
#include <QTextTableCell>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <iterator>

namespace dapplex {

namespace {

// Wide enough that laying out text to make its fonts takes as few lines as it can.
constexpr qreal FontLoadingLineWidth = 1'000'000;

void LayOutAlone(const QString& text, const QFont& font, QPaintDevice* device) {
    QTextLayout layout(text, font, device);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(FontLoadingLineWidth);
    }
    layout.endLayout();
}

} // namespace

DocumentBuilder::DocumentBuilder(QTextDocument* document)
    : document_(document)
    , cursor_(document) {
    cursor_.movePosition(QTextCursor::End);
}

void DocumentBuilder::StartOver(QTextDocument* document) {
    document_ = document;
    cursor_ = QTextCursor(document);
    cursor_.movePosition(QTextCursor::End);
    atEmptyBlock_ = true;
    startedOver_ = true;
    table_ = nullptr;
    row_ = -1;
    column_ = -1;
}

void DocumentBuilder::TakeFormats(StepBatch& batch) {
    charFormats_.insert(charFormats_.end(), std::make_move_iterator(batch.newCharFormats.begin()),
                        std::make_move_iterator(batch.newCharFormats.end()));
    blockFormats_.insert(blockFormats_.end(),
                         std::make_move_iterator(batch.newBlockFormats.begin()),
                         std::make_move_iterator(batch.newBlockFormats.end()));
    batch.newCharFormats.clear();
    batch.newBlockFormats.clear();
}

// Takes cost from the slice before a piece: false, ending the slice, when the piece has to wait
// for the next one.
bool DocumentBuilder::Spend(Slice& slice, std::size_t cost) {
    if (slice.begun && (cost > slice.cost || slice.deadline.hasExpired())) {
        slice.over = true;
        return false;
    }
    slice.begun = true;
    slice.overrun += cost - std::min(cost, slice.cost);
    slice.cost -= std::min(cost, slice.cost);
    return true;
}

bool DocumentBuilder::Apply(const StepBatch& batch, std::size_t& next, Slice& slice) {
    while (next < batch.steps.size()) {
        const DocumentStep& step = batch.steps[next];
        // A step with a cost begins a piece; the steps inside one go in with it.
        if (step.cost > 0 && !Spend(slice, step.cost)) {
            break;
        }
        Step(batch, step);
        ++next;
    }
    return next == batch.steps.size();
}

void DocumentBuilder::ApplySteps(const StepBatch& batch, std::size_t first, std::size_t last) {
    for (std::size_t next = first; next < last; ++next) {
        Step(batch, batch.steps[next]);
    }
}

void DocumentBuilder::LoadFonts(QStringView text, const QTextCharFormat& format,
                                const QTextDocument& document) {
    // The font the document's layout makes of the format: the format's, the rest from the
    // document's default font, at the resolution of the device it lays out for.
    const QFont font = format.font().resolve(document.defaultFont());
    QPaintDevice* device = document.documentLayout()->paintDevice();
    const QString alone = text.toString();
    LayOutAlone(alone, font, device);
    // Qt draws superscript and subscript in a font two thirds the size, made as it is first used.
    const QTextCharFormat::VerticalAlignment position = format.verticalAlignment();
    if (position == QTextCharFormat::AlignSuperScript ||
        position == QTextCharFormat::AlignSubScript) {
        QFont smaller = device != nullptr ? QFont(font, device) : font;
        if (smaller.pointSize() != -1) {
            smaller.setPointSize(smaller.pointSize() * 2 / 3);
        } else {
            smaller.setPixelSize(smaller.pixelSize() * 2 / 3);
        }
        LayOutAlone(alone, smaller, device);
    }
}

void DocumentBuilder::Step(const StepBatch& batch, const DocumentStep& step) {
    using Kind = DocumentStep::Kind;
    const bool startedOver = std::exchange(startedOver_, false);
    switch (step.kind) {
    case Kind::BeginParagraph:
        paragraphFormat_ = step.format;
        // An empty block a container starts with takes the paragraph (so that costs no layout).
        if (std::exchange(atEmptyBlock_, false)) {
            cursor_.setBlockFormat(blockFormats_[step.format]);
        } else {
            cursor_.insertBlock(blockFormats_[step.format]);
        }
        break;
    case Kind::Piece:
        // A piece takes its paragraph's format from the block before it; where it is the first
        // block of a document started over (the reading thread's), from the paragraph begun.
        if (startedOver) {
            atEmptyBlock_ = false;
            if (paragraphFormat_ < blockFormats_.size()) {
                cursor_.setBlockFormat(blockFormats_[paragraphFormat_]);
            }
        } else {
            cursor_.insertBlock();
        }
        break;
    case Kind::BeginTable:
        table_ = cursor_.insertTable(1, step.columns, batch.tables[step.index]);
        row_ = 0;
        column_ = -1;
        break;
    case Kind::BeginRow:
        table_->appendRows(1);
        ++row_;
        if (table_->columns() < step.columns) {
            table_->appendColumns(step.columns - table_->columns());
        }
        column_ = -1;
        break;
    case Kind::BeginCell:
        ++column_;
        if (column_ >= table_->columns()) {
            table_->appendColumns(1);
        }
        cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
        atEmptyBlock_ = true;
        break;
    case Kind::EndTable:
        cursor_ = table_->lastCursorPosition();
        cursor_.movePosition(QTextCursor::NextBlock);
        atEmptyBlock_ = true;
        table_ = nullptr;
        break;
    case Kind::Text:
        // The batch's own characters, not a copy: the document copies what it inserts.
        cursor_.insertText(
            QString::fromRawData(batch.text.constData() + step.offset, qsizetype(step.length)),
            charFormats_[step.format]);
        break;
    case Kind::Image: {
        const DocumentImage& image = batch.images[step.index];
        document_->addResource(QTextDocument::ImageResource, QUrl(image.format.name()),
                               QVariant(image.image));
        cursor_.insertImage(image.format);
        break;
    }
    case Kind::LoadFonts:
        LoadFonts(QStringView(batch.text).mid(step.offset, step.length), charFormats_[step.format],
                  *document_);
        break;
    }
}

} // namespace dapplex
