// Follows the table rows of the body: \trowd, \trleft and \cellx define the row that the next
// table content opens, and content outside a table closes the table before it.
#pragma once

#include "rtf/controlwords.h"
#include "rtf/formats.h"
#include "rtf/sink.h"

namespace dapplex::rtf {

class Tables {
public:
    explicit Tables(Sink& sink)
        : sink_(sink) {}

    void OnWord(Word word, int param);
    // Content is about to go to the sink: opens a row when it is table content and none is
    // open, closes the table when it is not.
    void EnterContent(bool inTable);
    // \row: the row is over; the table goes on with the next table content.
    void EndRow();
    // The body is over: closes the row and table still open.
    void Close() { EnterContent(false); }

private:
    Sink& sink_;
    RowFormat row_;
    bool inRow_ = false;
    bool tableOpen_ = false; // true whenever inRow_ is
};

} // namespace dapplex::rtf
