// The one place where the document's blocks and content go to the sink. It opens and closes
// tables, rows, cells and paragraphs in pairs as content needs them, so every event the sink
// sees stands where the sink protocol says it may. It also keeps the row definition (\trowd,
// \trleft, \cellx) that the next table row takes, and the limit on columns.
#pragma once

#include "rtf/controlwords.h"
#include "rtf/formats.h"
#include "rtf/sink.h"

#include <cstddef>
#include <string_view>

namespace dapplex::rtf {

class Blocks {
public:
    explicit Blocks(Sink& sink)
        : sink_(sink) {}

    // \trowd, \trleft and \cellx: the definition of the rows that follow.
    void OnRowWord(Word word, int param);

    // Content. Before it reaches the sink, whatever it stands in is opened: a paragraph, and for
    // table content a table, row and cell; content outside a table closes the table before it.
    // paragraph is the format in force, used for a paragraph this has to close.
    void Text(std::u16string_view text, const CharFormat& format, std::u16string_view link,
              const ParagraphFormat& paragraph);
    void Image(const Picture& picture, const CharFormat& format, std::u16string_view link,
               const ParagraphFormat& paragraph);

    // \par: the paragraph ends in format (an empty one when none is open).
    void EndParagraph(const ParagraphFormat& format);
    // \cell: the cell's last paragraph ends in format, and the cell with it. Past the column
    // limit a row's cells are kept as further paragraphs of its last cell.
    void EndCell(const ParagraphFormat& format);
    // \row: ends what is open of the row; the table goes on with the next table content.
    void EndRow(const ParagraphFormat& format);
    // The input is over: ends everything still open.
    void Close(const ParagraphFormat& format);

private:
    void Enter(const ParagraphFormat& paragraph);
    void CloseParagraph(const ParagraphFormat& format);
    void CloseRow(const ParagraphFormat& format);

    Sink& sink_;
    RowFormat row_; // the definition the next row takes
    bool inTable_ = false;
    bool inRow_ = false;
    bool inCell_ = false;
    bool inParagraph_ = false;
    std::size_t cellsEnded_ = 0; // in the current row
};

} // namespace dapplex::rtf
