#include "document/documentbuilder.h"

#include "document/displaylimits.h"

#include <QTextDocument>
#include <QTextTable>
#include <QTextTableCell>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <iterator>
#include <utility>

namespace dapplex {

DocumentBuilder::DocumentBuilder(QTextDocument* document)
    : document_(document)
    , cursor_(document) {
    cursor_.movePosition(QTextCursor::End);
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

// Takes cost from the slice before a step: false, ending the slice, when the step has to wait
// for the next one.
bool DocumentBuilder::Spend(Slice& slice, std::size_t cost) {
    if (slice.begun && (cost > slice.cost || slice.deadline.hasExpired())) {
        slice.over = true;
        return false;
    }
    slice.begun = true;
    slice.cost -= std::min(cost, slice.cost);
    slice.over = slice.cost == 0;
    return true;
}

bool DocumentBuilder::Apply(const StepBatch& batch, std::size_t& next, Slice& slice) {
    while (!slice.over) {
        if (reformatting_) {
            if (!Reformat(slice)) {
                break;
            }
            continue;
        }
        if (next == batch.steps.size() || !Spend(slice, batch.steps[next].cost)) {
            break;
        }
        Step(batch, batch.steps[next++]);
    }
    return next == batch.steps.size() && !reformatting_;
}

// Gives the blocks of a paragraph the format its end gave, one block a step (each is laid out
// anew); true once all of them have it.
bool DocumentBuilder::Reformat(Slice& slice) {
    const QTextBlockFormat& format = blockFormats_[reformatFormat_];
    while (true) {
        if (!Spend(slice, std::size_t(reformatNext_.length()) + BlockCost)) {
            return false;
        }
        if (reformatNext_.blockFormat() != format) {
            QTextCursor(reformatNext_).setBlockFormat(format);
        }
        if (reformatNext_ == reformatLast_ || !reformatNext_.next().isValid()) {
            reformatting_ = false;
            return true;
        }
        reformatNext_ = reformatNext_.next();
    }
}

void DocumentBuilder::Step(const StepBatch& batch, const DocumentStep& step) {
    using Kind = DocumentStep::Kind;
    switch (step.kind) {
    case Kind::BeginParagraph:
        // The block takes the format in force at the paragraph's start while it is empty (so
        // that costs no layout), and the pieces of a long paragraph take it from there.
        if (std::exchange(atEmptyBlock_, false)) {
            cursor_.setBlockFormat(blockFormats_[step.format]);
        } else {
            cursor_.insertBlock(blockFormats_[step.format]);
        }
        paragraphFirst_ = cursor_.block();
        paragraphFormat_ = step.format;
        break;
    case Kind::Piece:
        cursor_.insertBlock();
        break;
    case Kind::EndParagraph:
        // Nearly always the paragraph ends in the format it began with, and nothing is left
        // to do.
        if (step.format != paragraphFormat_) {
            reformatting_ = true;
            reformatNext_ = paragraphFirst_.isValid() ? paragraphFirst_ : cursor_.block();
            reformatLast_ = cursor_.block();
            reformatFormat_ = step.format;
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
    }
}

} // namespace dapplex
