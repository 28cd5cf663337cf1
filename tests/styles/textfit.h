// Whether a window's text is drawn whole, measured from the controls as they stand, for any kind
// of window: every visible control that shows text is found among the window's children, so a
// control added later is checked without a word here.
//
// A control's text is drawn whole when it fits the place its style draws it in (with the
// control's own wrapping), stays inside the control and every parent around it, crosses no
// frame line (a list's, a group's, the tab strip's pane), and nothing painted later (a sibling
// stacked above, a child) covers it. A list shows no partial row, scrolled to its top or to its
// bottom, and each entry fits its row.
#pragma once

#include <QStringList>

class QWidget;

namespace dapplex::testing_support {

// One sentence per fault, each naming the control ("List1: ..."); empty when all is whole.
// Lists are scrolled to their bottom and back to their top on the way.
QStringList TextFitProblems(QWidget& window);

} // namespace dapplex::testing_support
