// The main window's tab strip. The layout stacks the pages over the strip at a fixed distance
// below its top, where the strip's own pages would begin. A style whose tabs are taller than
// that (Adwaita's are) would start its page area lower and run the frame line of it through
// the pages' top row of captions; its tabs are drawn just low enough for the page area to
// begin where the pages do. Under any other style the tabs keep their height.
#pragma once

#include <QTabWidget>

namespace dapplex {

class TabStrip : public QTabWidget {
    Q_OBJECT

public:
    // `pagesTop`: where the pages begin, in pixels below the strip's top.
    explicit TabStrip(int pagesTop, QWidget* parent = nullptr);

    // The tallest tab, up to `height`, that lets the page area begin by pagesTop.
    int TabHeightFor(int height) const;

private:
    int pagesTop_;
};

} // namespace dapplex
