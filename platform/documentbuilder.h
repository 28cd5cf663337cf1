// Puts document parts (documentparts.h) into a QTextDocument, on the window's thread, a slice
// at a time: Apply stops when its deadline has passed, at a step where the document can be
// shown as it stands, and goes on from there at the next call.
#pragma once

#include "platform/documentparts.h"
#include "rtf/parser.h"

#include <QDeadlineTimer>
#include <QTextBlock>
#include <QTextCursor>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

class QTextDocument;
class QTextTable;

namespace dapplex {

class DocumentBuilder {
public:
    // Appends to document at its end; the document should be empty.
    explicit DocumentBuilder(QTextDocument* document);

    // How much one slice of work may put into the document. Without limits (the default) a
    // part is applied whole.
    struct Slice {
        QDeadlineTimer deadline{QDeadlineTimer::Forever};
        std::size_t characters = std::numeric_limits<std::size_t>::max(); // counted down
        std::size_t charactersPerRun = 0; // what a run costs beyond its characters
        bool endsAfterTable = false; // a table is laid out as a whole, so in a slice of its own
        bool over = false;           // set when the slice is used up
    };

    // Applies part's steps from next on, as far as slice allows; true once the part is done.
    // A table is never left half made unless its part ends inside it.
    bool Apply(const DocumentPart& part, std::size_t& next, Slice& slice);
    bool Apply(const DocumentPart& part, std::size_t& next) {
        Slice whole;
        return Apply(part, next, whole);
    }

private:
    void Step(const DocumentPart& part, const DocumentStep& step);

    QTextDocument* document_;
    QTextCursor cursor_;
    // The cursor stands in the empty block a new container starts with (the document, a cell,
    // the space below a table), which the next paragraph takes instead of adding one.
    bool atEmptyBlock_ = true;
    std::uint64_t parts_ = 0; // begun so far
    // The current paragraph: its first block, and the format it began in (an index into the
    // blockFormats of the part, counted by parts_, that began it).
    QTextBlock paragraphFirst_;
    std::uint64_t paragraphPart_ = 0;
    std::uint32_t paragraphFormat_ = 0;
    bool inPieces_ = false; // it has more than one block

    QTextTable* table_ = nullptr;
    int row_ = -1;
    int column_ = -1;
};

struct RtfLoadResult : rtf::ParseResult {
    bool tablesCut = false; // some table was shown as a table only in part
};

// Replaces document's content with the RTF document in bytes, all at once. When bytes are not
// RTF the document is left empty and the result says so.
RtfLoadResult LoadRtf(std::string_view bytes, QTextDocument* document,
                      const rtf::ParseOptions& options = {});

} // namespace dapplex
