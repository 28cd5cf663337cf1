// What loading a document came to, beyond what it put into the document: the one account of a
// load that the reading, the recording and the view each add to.
#pragma once

#include <QString>

namespace dapplex {

struct LoadOutcome {
    QString failure;        // why nothing could be shown; empty when the document was shown
    QString readError;      // why reading stopped before the end of the file, when it did
    bool cutShort = false;  // the document is shown up to a limit of length only
    bool tablesCut = false; // some table was too large to show as a table throughout
};

} // namespace dapplex
