#include "rtf/table.h"

#include "rtf/limits.h"

namespace dapplex::rtf {

void Tables::OnWord(Word word, int param) {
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

void Tables::EnterContent(bool inTable) {
    if (inTable) {
        if (!inRow_) {
            sink_.RowStart(row_);
            inRow_ = true;
            tableOpen_ = true;
        }
        return;
    }
    EndRow();
    if (tableOpen_) {
        sink_.TableEnd();
        tableOpen_ = false;
    }
}

void Tables::EndRow() {
    if (inRow_) {
        sink_.RowEnd();
        inRow_ = false;
    }
}

} // namespace dapplex::rtf
