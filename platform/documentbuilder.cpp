#include "platform/documentbuilder.h"

#include "platform/documentrecorder.h"

#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextTable>
#include <QTextTableCell>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <utility>

namespace dapplex {

DocumentBuilder::DocumentBuilder(QTextDocument* document)
    : document_(document)
    , cursor_(document) {
    cursor_.movePosition(QTextCursor::End);
}

bool DocumentBuilder::Apply(const DocumentPart& part, std::size_t& next, Slice& slice) {
    if (next == 0) {
        ++parts_; // a part begins: the format indices of the one before mean nothing in it
    }
    while (next < part.steps.size() && !slice.over) {
        const DocumentStep& step = part.steps[next++];
        Step(part, step);
        if (step.kind == DocumentStep::Kind::Text) {
            slice.characters -=
                std::min<std::size_t>(slice.characters, step.length + slice.charactersPerRun);
        }
        slice.over = table_ == nullptr &&
                     (slice.deadline.hasExpired() || slice.characters == 0 ||
                      (slice.endsAfterTable && step.kind == DocumentStep::Kind::EndTable));
    }
    return next == part.steps.size();
}

void DocumentBuilder::Step(const DocumentPart& part, const DocumentStep& step) {
    using Kind = DocumentStep::Kind;
    switch (step.kind) {
    case Kind::BeginParagraph:
        // The block takes the format in force at the paragraph's start while it is empty (so
        // that costs no layout), and the pieces of a long paragraph take it from there.
        if (std::exchange(atEmptyBlock_, false)) {
            cursor_.setBlockFormat(part.blockFormats[step.index]);
        } else {
            cursor_.insertBlock(part.blockFormats[step.index]);
        }
        paragraphFirst_ = cursor_.block();
        paragraphPart_ = parts_;
        paragraphFormat_ = step.index;
        inPieces_ = false;
        break;
    case Kind::Piece:
        cursor_.insertBlock();
        inPieces_ = true;
        break;
    case Kind::EndParagraph: {
        // Nearly always the paragraph ends in the format it began with, and nothing is left
        // to do. Otherwise only a block whose format is not the paragraph's is laid out anew.
        if (paragraphPart_ == parts_ && paragraphFormat_ == step.index) {
            break;
        }
        const QTextBlockFormat& format = part.blockFormats[step.index];
        QTextBlock block = cursor_.block();
        while (true) {
            if (block.blockFormat() != format) {
                QTextCursor(block).setBlockFormat(format);
            }
            if (!inPieces_ || block == paragraphFirst_ || !block.isValid()) {
                break;
            }
            block = block.previous();
        }
        break;
    }
    case Kind::BeginTable:
        table_ = cursor_.insertTable(1, int(step.length), part.tableFormats[step.index]);
        row_ = 0;
        column_ = -1;
        break;
    case Kind::BeginRow:
        table_->appendRows(1);
        ++row_;
        if (table_->columns() < int(step.length)) {
            table_->appendColumns(int(step.length) - table_->columns());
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
        // The part's own characters, not a copy: the document copies what it inserts.
        cursor_.insertText(
            QString::fromRawData(part.text.constData() + step.offset, qsizetype(step.length)),
            part.charFormats[step.index]);
        break;
    case Kind::Image: {
        const DocumentImage& image = part.images[step.index];
        document_->addResource(QTextDocument::ImageResource, QUrl(image.format.name()),
                               QVariant(image.image));
        cursor_.insertImage(image.format);
        break;
    }
    }
}

RtfLoadResult LoadRtf(std::string_view bytes, QTextDocument* document,
                      const rtf::ParseOptions& options) {
    document->clear();
    // Building a document nobody will undo: keeping undo steps would double the memory.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    // One edit block for the whole build: outside one, the document rescans its frames (tables)
    // after every insertion, which makes a document with many tables quadratic to build.
    QTextCursor batch(document);
    batch.beginEditBlock();
    DocumentBuilder builder(document);
    DocumentRecorder recorder(QGuiApplication::palette().link(), [&builder](DocumentPart&& part) {
        std::size_t next = 0;
        builder.Apply(part, next);
    });
    RtfLoadResult result;
    static_cast<rtf::ParseResult&>(result) = rtf::Parse(bytes, recorder, options);
    recorder.Finish();
    result.tablesCut = recorder.TablesCut();
    batch.endEditBlock();
    document->setUndoRedoEnabled(undo);
    return result;
}

} // namespace dapplex
