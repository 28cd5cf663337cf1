// Puts batches of building steps (stepbatch.h) into a QTextDocument a slice at a time: Apply
// takes whole pieces (a block, a table, the fonts some text needs) until the slice's cost is
// spent or its deadline has passed, and goes on from there at the next call. Each piece's cost is
// what laying it out took on the reading thread, so a slice costs about what it may.
//
// The reading thread builds with one too, into the document it measures pieces in
// (layoutprobe.h): the same calls, on the same steps.
#pragma once

#include "document/stepbatch.h"

#include <QDeadlineTimer>
#include <QStringView>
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
    void AddCharFormat(const QTextCharFormat& format) { charFormats_.push_back(format); }
    void AddBlockFormat(const QTextBlockFormat& format) { blockFormats_.push_back(format); }
    const QTextCharFormat& CharFormat(std::uint32_t number) const { return charFormats_[number]; }

    // How much one slice of work may put into the document. Without limits (the default) a
    // batch is applied whole.
    struct Slice {
        QDeadlineTimer deadline{QDeadlineTimer::Forever};
        std::size_t cost = std::numeric_limits<std::size_t>::max(); // counted down
        std::size_t overrun = 0; // what the pieces cost past the slice's cost
        bool begun = false;      // something went in
        bool over = false;       // set when the slice is used up
    };

    // Applies batch's steps from next on, as far as slice allows; true once the batch is done.
    // A piece that costs more than what is left of the slice waits for the next, unless the
    // slice has done nothing yet.
    bool Apply(const StepBatch& batch, std::size_t& next, Slice& slice);
    bool Apply(const StepBatch& batch, std::size_t& next) {
        Slice whole;
        return Apply(batch, next, whole);
    }
    // Applies batch's steps from first up to last, whatever they cost.
    void ApplySteps(const StepBatch& batch, std::size_t first, std::size_t last);

    // Goes on building into another document, empty, with the load's formats.
    void StartOver(QTextDocument* document);
    // Whether the steps so far leave a table open.
    bool InTable() const { return table_ != nullptr; }
    QTextDocument* Document() const { return document_; }

    // Lays text out alone in format, as document would lay it out: so that Qt finds and loads
    // the fonts that draw it (for small capitals, superscript and subscript too).
    static void LoadFonts(QStringView text, const QTextCharFormat& format,
                          const QTextDocument& document);

private:
    bool Spend(Slice& slice, std::size_t cost);
    void Step(const StepBatch& batch, const DocumentStep& step);

    QTextDocument* document_;
    QTextCursor cursor_;
    // The cursor stands in the empty block a new container starts with (the document, a cell,
    // the space below a table), which the next paragraph takes instead of adding one.
    bool atEmptyBlock_ = true;
    // Nothing has gone into the document the builder started over in yet.
    bool startedOver_ = false;
    // The block format of the last paragraph begun, kept when the builder starts over: the
    // pieces of a paragraph go on in it there.
    std::uint32_t paragraphFormat_ = 0;
    std::vector<QTextCharFormat> charFormats_;   // the load's, by number
    std::vector<QTextBlockFormat> blockFormats_; // the load's, by number

    QTextTable* table_ = nullptr;
    int row_ = -1;
    int column_ = -1;
};

} // namespace dapplex
