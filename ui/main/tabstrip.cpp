#include "ui/main/tabstrip.h"

#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>

namespace dapplex {

namespace {

class LowTabBar : public QTabBar {
public:
    explicit LowTabBar(TabStrip* strip)
        : QTabBar(strip)
        , strip_(strip) {}

protected:
    QSize tabSizeHint(int index) const override { return Lowered(QTabBar::tabSizeHint(index)); }
    QSize minimumTabSizeHint(int index) const override {
        return Lowered(QTabBar::minimumTabSizeHint(index));
    }

private:
    QSize Lowered(QSize size) const {
        size.setHeight(strip_->TabHeightFor(size.height()));
        return size;
    }

    const TabStrip* strip_;
};

} // namespace

TabStrip::TabStrip(int pagesTop, QWidget* parent)
    : QTabWidget(parent)
    , pagesTop_(pagesTop) {
    setTabBar(new LowTabBar(this));
}

int TabStrip::TabHeightFor(int height) const {
    // Asked from the bar's own size hint, so the bar is not asked again; a bar of the given
    // height is all the style needs to place the page area.
    QStyleOptionTabWidgetFrame option;
    option.initFrom(this);
    option.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    option.shape = QTabBar::RoundedNorth;
    for (; height > 1; --height) {
        option.tabBarSize = QSize(width(), height);
        if (style()->subElementRect(QStyle::SE_TabWidgetTabContents, &option, this).top() <=
            pagesTop_)
            break;
    }
    return height;
}

} // namespace dapplex
