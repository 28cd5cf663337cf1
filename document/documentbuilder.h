// Puts batches of building steps (stepbatch.h) into a QTextDocument, on the window's thread, a
// slice at a time: Apply stops once the slice's cost is spent or its deadline has passed, at
// any step (inside a table or a cell, between the pieces of a paragraph), and goes on from
// there at the next call. Every step is priced beforehand, so a slice costs about what it may.
#pragma once

#include "document/stepbatch.h"

#include <QDeadlineTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class QTextDocument;
class QTextTable;

namespace dapplex {

class DocumentBuilder {
public:
    // Appends to document at its end; the document should be empty.
    explicit DocumentBuilder(QTextDocument* document);

    // Takes the formats that batch brings into the load's tables. Each batch goes through here,
    // in order, before its steps are applied.
    void TakeFormats(StepBatch& batch);

    // How much one slice of work may put into the document. Without limits (the default) a
    // batch is applied whole.
    struct Slice {
        QDeadlineTimer deadline{QDeadlineTimer::Forever};
        std::size_t cost = std::numeric_limits<std::size_t>::max(); // counted down
        bool begun = false;                                         // something went in
        bool over = false;                                          // set when the slice is used up
    };

    // Applies batch's steps from next on, as far as slice allows; true once the batch is done.
    // A step that costs more than what is left of the slice waits for the next, unless the
    // slice has done nothing yet.
    bool Apply(const StepBatch& batch, std::size_t& next, Slice& slice);
    bool Apply(const StepBatch& batch, std::size_t& next) {
        Slice whole;
        return Apply(batch, next, whole);
    }

private:
    bool Spend(Slice& slice, std::size_t cost);
    bool Reformat(Slice& slice);
    void Step(const StepBatch& batch, const DocumentStep& step);

    QTextDocument* document_;
    QTextCursor cursor_;
    // The cursor stands in the empty block a new container starts with (the document, a cell,
    // the space below a table), which the next paragraph takes instead of adding one.
    bool atEmptyBlock_ = true;
    std::vector<QTextCharFormat> charFormats_;   // the load's, by number
    std::vector<QTextBlockFormat> blockFormats_; // the load's, by number

    // The current paragraph: its first block, and the format it began in.
    QTextBlock paragraphFirst_;
    std::uint32_t paragraphFormat_ = 0;
    // A paragraph that ended in another format than it began in: its blocks from reformatNext_
    // to reformatLast_ still take reformatFormat_.
    bool reformatting_ = false;
    QTextBlock reformatNext_;
    QTextBlock reformatLast_;
    std::uint32_t reformatFormat_ = 0;

    QTextTable* table_ = nullptr;
    int row_ = -1;
    int column_ = -1;
};

} // namespace dapplex
