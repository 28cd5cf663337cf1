#include "rtf/blocks.h"

#include "rtf/limits.h"

namespace dapplex::rtf {

void Blocks::OnRowWord(Word word, int param) {
    switch (word) {
    case Word::RowDefault:
        row_ = RowFormat{};
        break;
    case Word::CellEdge:
        if (row_.cellRightEdges.size() < MaxTableColumns) {
            row_.cellRightEdges.push_back(param);
        }
        break;
    case Word::RowLeft:
        row_.leftEdge = param;
        break;
    default:
        break;
    }
}

void Blocks::Enter(const ParagraphFormat& paragraph) {
    if (paragraph.inTable) {
        if (!inTable_) {
            CloseParagraph(paragraph); // text before the table, left without \par
            sink_.BeginTable();
            inTable_ = true;
        }
        if (!inRow_) {
            sink_.BeginRow(row_);
            inRow_ = true;
            cellsEnded_ = 0;
        }
        if (!inCell_) {
            sink_.BeginCell();
            inCell_ = true;
        }
    } else if (inTable_) {
        CloseRow(paragraph);
        sink_.EndTable();
        inTable_ = false;
    }
    if (!inParagraph_) {
        sink_.BeginParagraph(paragraph);
        inParagraph_ = true;
    }
}

void Blocks::CloseParagraph(const ParagraphFormat& format) {
    if (inParagraph_) {
        sink_.EndParagraph(format);
        inParagraph_ = false;
    }
}

void Blocks::CloseRow(const ParagraphFormat& format) {
    if (!inRow_) {
        return;
    }
    CloseParagraph(format);
    if (inCell_) {
        sink_.EndCell();
        inCell_ = false;
    }
    sink_.EndRow();
    inRow_ = false;
}

void Blocks::Text(std::u16string_view text, const CharFormat& format, std::u16string_view link,
                  const ParagraphFormat& paragraph) {
    Enter(paragraph);
    sink_.Text(text, format, link);
}

void Blocks::Image(const Picture& picture, const CharFormat& format, std::u16string_view link,
                   const ParagraphFormat& paragraph) {
    Enter(paragraph);
    sink_.Image(picture, format, link);
}

void Blocks::EndParagraph(const ParagraphFormat& format) {
    Enter(format);
    CloseParagraph(format);
}

void Blocks::EndCell(const ParagraphFormat& format) {
    ParagraphFormat inCell = format;
    inCell.inTable = true; // a cell mark is table content even without \intbl
    Enter(inCell);
    CloseParagraph(inCell);
    // The last column a row may have takes the rest of its cells as paragraphs.
    if (cellsEnded_ + 1 < MaxTableColumns) {
        sink_.EndCell();
        inCell_ = false;
        ++cellsEnded_;
    }
}

void Blocks::EndRow(const ParagraphFormat& format) {
    CloseRow(format);
}

void Blocks::Close(const ParagraphFormat& format) {
    if (inTable_) {
        CloseRow(format);
        sink_.EndTable();
        inTable_ = false;
    }
    CloseParagraph(format);
    sink_.EndDocument();
}

} // namespace dapplex::rtf
