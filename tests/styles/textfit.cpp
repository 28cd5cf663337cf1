#include "tests/styles/textfit.h"

#include "ui/main/wrappingcheckbox.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegion>
#include <QStyle>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QStyleOptionGroupBox>
#include <QStyleOptionTab>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTabWidget>
#include <algorithm>
#include <map>
#include <vector>

namespace dapplex::testing_support {

namespace {

// ---- naming what is found ----------------------------------------------------------------

QString Name(const QWidget* widget) {
    return widget->objectName().isEmpty() ? QString::fromLatin1(widget->metaObject()->className())
                                          : widget->objectName();
}

QString Quoted(const QString& text) {
    return QLatin1Char('"') + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')) +
           QLatin1Char('"');
}

// The control and its text, as a report names them.
QString What(const QWidget* control, const QString& text) {
    return Name(control) + QLatin1Char(' ') + Quoted(text);
}

QString Size(const QSize& size) {
    return QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
}

QString Rect(const QRect& rect) {
    return QStringLiteral("%1 at (%2,%3)").arg(Size(rect.size())).arg(rect.x()).arg(rect.y());
}

// ---- what the walk collects --------------------------------------------------------------

// Text as one control draws it.
struct Text {
    const QWidget* control; // whose text it is
    const QWidget* painter; // the widget that paints it (a list's rows: its viewport)
    QString what;           // the control and the text, as the report names them
    QRect box;              // where it is drawn, in window coordinates
};

// A frame's line: text inside the frame stays inside the line, text outside stays off it.
struct FrameLine {
    const QWidget* owner;
    QRect outer; // window coordinates
    QRect inner;
};

class Walk {
public:
    explicit Walk(QWidget& window);
    const QStringList& Problems() const { return problems_; }

private:
    QRect InWindow(const QWidget* widget, const QRect& rect) const {
        return {widget->mapTo(&window_, rect.topLeft()), rect.size()};
    }
    void Collect(QWidget* widget);
    void Visit(QWidget* widget);
    void AddText(const QWidget* control, const QString& what, const QRect& box,
                 const QWidget* painter = nullptr);
    // The text's box (control's coordinates) must lie in room, the place the style leaves it.
    void Room(const QWidget* control, const QString& what, const QRect& box, const QRect& room);

    void Label(const QLabel& label);
    void PushButton(const QPushButton& button);
    void WrappingCheck(const WrappingCheckBox& box);
    void CheckOrRadio(const QAbstractButton& button, QStyle::SubElement indicator,
                      QStyle::SubElement contents);
    void OtherButton(const QAbstractButton& button);
    void GroupBox(const QGroupBox& group);
    void TabWidget(const QTabWidget& tabs);
    void TabBar(const QTabBar& bar);
    void ItemView(QAbstractItemView& view);
    void LineEdit(const QLineEdit& edit);
    void ComboBox(const QComboBox& combo);
    void Frame(const QFrame& frame);

    void CheckTexts();
    QRegion Painted(const QWidget* widget);

    QWidget& window_;
    std::vector<QWidget*> paintOrder_; // the visible widgets, each painted after those before it
    std::vector<Text> texts_;
    std::vector<FrameLine> frames_;
    std::map<const QWidget*, QRegion> painted_;
    QStringList problems_;
};

Walk::Walk(QWidget& window)
    : window_(window) {
    Collect(&window_);
    for (QWidget* widget : paintOrder_)
        Visit(widget);
    CheckTexts();
}

// Children paint after their parent and in stacking order, so a walk down the tree, children
// in their order, lists the widgets in the order they are painted.
void Walk::Collect(QWidget* widget) {
    paintOrder_.push_back(widget);
    for (QObject* object : widget->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child && !child->isWindow() && child->isVisibleTo(&window_))
            Collect(child);
    }
}

void Walk::Visit(QWidget* widget) {
    if (auto* label = qobject_cast<QLabel*>(widget))
        Label(*label);
    else if (auto* push = qobject_cast<QPushButton*>(widget))
        PushButton(*push);
    else if (auto* wrapping = qobject_cast<WrappingCheckBox*>(widget))
        WrappingCheck(*wrapping);
    else if (auto* check = qobject_cast<QCheckBox*>(widget))
        CheckOrRadio(*check, QStyle::SE_CheckBoxIndicator, QStyle::SE_CheckBoxContents);
    else if (auto* radio = qobject_cast<QRadioButton*>(widget))
        CheckOrRadio(*radio, QStyle::SE_RadioButtonIndicator, QStyle::SE_RadioButtonContents);
    else if (auto* button = qobject_cast<QAbstractButton*>(widget))
        OtherButton(*button);
    else if (auto* group = qobject_cast<QGroupBox*>(widget))
        GroupBox(*group);
    else if (auto* tabs = qobject_cast<QTabWidget*>(widget))
        TabWidget(*tabs);
    else if (auto* bar = qobject_cast<QTabBar*>(widget))
        TabBar(*bar);
    else if (auto* edit = qobject_cast<QLineEdit*>(widget))
        LineEdit(*edit);
    else if (auto* combo = qobject_cast<QComboBox*>(widget))
        ComboBox(*combo);
    if (auto* view = qobject_cast<QAbstractItemView*>(widget))
        ItemView(*view);
    if (auto* frame = qobject_cast<QFrame*>(widget))
        Frame(*frame);
}

void Walk::AddText(const QWidget* control, const QString& what, const QRect& box,
                   const QWidget* painter) {
    if (!painter)
        painter = control;
    texts_.push_back({control, painter, what, InWindow(painter, box)});
}

void Walk::Room(const QWidget* control, const QString& what, const QRect& box, const QRect& room) {
    if (!room.contains(box))
        problems_ << QStringLiteral("%1: the text needs %2, the style leaves it %3")
                         .arg(what, Rect(box), Rect(room));
    AddText(control, what, box);
}

// ---- the controls ------------------------------------------------------------------------

void Walk::Label(const QLabel& label) {
    if (label.text().isEmpty())
        return;
    const QString what = What(&label, label.text());
    // The label's own size hints hold its text with margins, indent and frame, as it lays out.
    if (label.wordWrap()) {
        if (label.heightForWidth(label.width()) > label.height())
            problems_ << QStringLiteral("%1: wrapped, the text needs %2 px of height, has %3")
                             .arg(what)
                             .arg(label.heightForWidth(label.width()))
                             .arg(label.height());
        if (label.minimumSizeHint().width() > label.width())
            problems_ << QStringLiteral("%1: its longest word needs %2 px, has %3")
                             .arg(what)
                             .arg(label.minimumSizeHint().width())
                             .arg(label.width());
    } else if (label.sizeHint().width() > label.width() ||
               label.sizeHint().height() > label.height()) {
        problems_ << QStringLiteral("%1: the text needs %2, has %3")
                         .arg(what, Size(label.sizeHint()), Size(label.size()));
    }
    const int margin = label.margin();
    const QRect area = label.contentsRect().adjusted(margin, margin, -margin, -margin);
    const int flags = int(label.alignment()) | (label.wordWrap() ? Qt::TextWordWrap : 0);
    AddText(&label, what, label.fontMetrics().boundingRect(area, flags, label.text()));
}

void Walk::PushButton(const QPushButton& button) {
    if (button.text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    option.icon = button.icon();
    option.iconSize = button.iconSize();
    if (button.isFlat())
        option.features |= QStyleOptionButton::Flat;
    if (button.isDefault())
        option.features |= QStyleOptionButton::DefaultButton;
    if (button.autoDefault())
        option.features |= QStyleOptionButton::AutoDefaultButton;
    const QStyle* style = button.style();
    const QRect contents = style->subElementRect(QStyle::SE_PushButtonContents, &option, &button);
    // The style puts the focus frame inside the button's outline: text may use that much of the
    // padding around the contents, and no more.
    const QRect inside =
        contents.united(style->subElementRect(QStyle::SE_PushButtonFocusRect, &option, &button));
    QSize label = button.fontMetrics().size(Qt::TextShowMnemonic, button.text());
    if (!button.icon().isNull()) {
        // Qt's styles put four pixels between icon and text.
        label.rwidth() += button.iconSize().width() + 4;
        label.setHeight(std::max(label.height(), button.iconSize().height()));
    }
    Room(&button, What(&button, button.text()),
         QStyle::alignedRect(button.layoutDirection(), Qt::AlignCenter, label, contents), inside);
}

void Walk::WrappingCheck(const WrappingCheckBox& box) {
    const QString what = What(&box, box.text());
    const QRect caption = box.CaptionRect();
    const QRect indicator = box.IndicatorRect();
    if (!box.rect().contains(indicator))
        problems_ << QStringLiteral("%1: the indicator, %2, is cut by the box's edge")
                         .arg(what, Rect(indicator));
    if (caption.intersects(indicator))
        problems_ << QStringLiteral("%1: the caption, %2, runs into the indicator, %3")
                         .arg(what, Rect(caption), Rect(indicator));
    Room(&box, what,
         box.fontMetrics().boundingRect(caption, WrappingCheckBox::CaptionFlags, box.text()),
         caption);
}

void Walk::CheckOrRadio(const QAbstractButton& button, QStyle::SubElement indicator,
                        QStyle::SubElement contents) {
    if (button.text().isEmpty())
        return;
    QStyleOptionButton option;
    option.initFrom(&button);
    option.text = button.text();
    const QRect caption = button.style()->subElementRect(contents, &option, &button);
    const QRect mark = button.style()->subElementRect(indicator, &option, &button);
    const QString what = What(&button, button.text());
    const QRect box = button.fontMetrics().boundingRect(
        caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, button.text());
    if (box.intersects(mark))
        problems_ << QStringLiteral("%1: the caption runs into the indicator").arg(what);
    Room(&button, what, box, caption);
}

// A button that draws itself: its size hint is what its text needs.
void Walk::OtherButton(const QAbstractButton& button) {
    if (button.text().isEmpty())
        return;
    const QString what = What(&button, button.text());
    const QSize hint = button.sizeHint();
    if (hint.width() > button.width() || hint.height() > button.height())
        problems_
            << QStringLiteral("%1: it needs %2, has %3").arg(what, Size(hint), Size(button.size()));
    AddText(&button, what, button.rect());
}

void Walk::GroupBox(const QGroupBox& group) {
    QStyleOptionGroupBox option;
    option.initFrom(&group);
    option.text = group.title();
    option.lineWidth = 1;
    option.midLineWidth = 0;
    option.textAlignment = group.alignment();
    option.subControls = QStyle::SC_GroupBoxFrame;
    if (!group.title().isEmpty())
        option.subControls |= QStyle::SC_GroupBoxLabel;
    if (group.isCheckable())
        option.subControls |= QStyle::SC_GroupBoxCheckBox;
    if (group.isFlat())
        option.features |= QStyleOptionFrame::Flat;
    const QStyle* style = group.style();
    const QRect frame =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxFrame, &group);
    frames_.push_back(
        {&group, InWindow(&group, frame), InWindow(&group, frame.adjusted(1, 1, -1, -1))});
    if (group.title().isEmpty())
        return;
    const QRect label =
        style->subControlRect(QStyle::CC_GroupBox, &option, QStyle::SC_GroupBoxLabel, &group);
    // Styles that draw the title bold size its place for that; the place is the title's box.
    const QRect text = group.fontMetrics().boundingRect(
        label, Qt::AlignCenter | Qt::TextShowMnemonic, group.title());
    Room(&group, What(&group, group.title()), text.united(label), label);
}

void Walk::TabWidget(const QTabWidget& tabs) {
    const QTabBar* bar = tabs.tabBar();
    QStyleOptionTabWidgetFrame option;
    option.initFrom(&tabs);
    option.lineWidth = tabs.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, &tabs);
    option.shape = bar->shape();
    option.tabBarSize = bar->sizeHint();
    option.tabBarRect = bar->geometry();
    option.selectedTabRect = bar->tabRect(bar->currentIndex()).translated(bar->pos());
    const QStyle* style = tabs.style();
    frames_.push_back(
        {&tabs, InWindow(&tabs, style->subElementRect(QStyle::SE_TabWidgetTabPane, &option, &tabs)),
         InWindow(&tabs, style->subElementRect(QStyle::SE_TabWidgetTabContents, &option, &tabs))});
}

void Walk::TabBar(const QTabBar& bar) {
    for (int index = 0; index < bar.count(); ++index) {
        QStyleOptionTab option;
        option.initFrom(&bar);
        option.rect = bar.tabRect(index);
        option.text = bar.tabText(index);
        option.shape = bar.shape();
        option.documentMode = bar.documentMode();
        if (index == bar.currentIndex())
            option.state |= QStyle::State_Selected;
        const QRect place = bar.style()->subElementRect(QStyle::SE_TabBarTabText, &option, &bar);
        const QString what = Name(&bar) + QStringLiteral(" tab ") + Quoted(option.text);
        if (!bar.rect().contains(option.rect))
            problems_ << QStringLiteral("%1: the tab, %2, is cut by the bar's edge, %3")
                             .arg(what, Rect(option.rect), Rect(bar.rect()));
        const QRect text = bar.fontMetrics().boundingRect(
            place, Qt::AlignCenter | Qt::TextShowMnemonic, option.text);
        Room(&bar, what, text, place);
    }
}

// Whole rows in the viewport, at both ends of the list; each entry's text fits its row.
void Walk::ItemView(QAbstractItemView& view) {
    const QAbstractItemModel* model = view.model();
    if (!model)
        return;
    view.doItemsLayout();
    const QWidget* viewport = view.viewport();
    const QRect shown = viewport->rect();
    const int rows = model->rowCount(view.rootIndex());
    for (const bool atBottom : {true, false}) {
        if (atBottom)
            view.scrollToBottom();
        else
            view.scrollToTop();
        for (int row = 0; row < rows; ++row) {
            const QModelIndex index = model->index(row, 0, view.rootIndex());
            const QRect rect = view.visualRect(index);
            if (!rect.intersects(shown))
                continue;
            const QString what = QStringLiteral("%1 row %2 %3")
                                     .arg(Name(&view))
                                     .arg(row + 1)
                                     .arg(Quoted(index.data().toString()));
            if (!shown.contains(rect))
                problems_ << QStringLiteral("%1: the row, %2, is cut by the list's edge, %3 "
                                            "(scrolled to the %4)")
                                 .arg(what, Rect(rect), Rect(shown),
                                      atBottom ? QStringLiteral("bottom") : QStringLiteral("top"));
            if (atBottom)
                continue;
            // What the delegate needs to draw the entry, margins included.
            const QSize needed = view.sizeHintForIndex(index);
            if (needed.height() > rect.height() || needed.width() > shown.width())
                problems_ << QStringLiteral("%1: the entry needs %2, the row has %3x%4")
                                 .arg(what, Size(needed))
                                 .arg(shown.width())
                                 .arg(rect.height());
            AddText(&view, what, rect & shown, viewport);
        }
    }
}

void Walk::LineEdit(const QLineEdit& edit) {
    QStyleOptionFrame option;
    option.initFrom(&edit);
    option.lineWidth = edit.hasFrame()
                           ? edit.style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, &edit)
                           : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    const QRect contents = edit.style()
                               ->subElementRect(QStyle::SE_LineEditContents, &option, &edit)
                               .marginsRemoved(edit.textMargins());
    // QLineEdit keeps two pixels clear at either end of the line.
    const QRect room = contents.adjusted(2, 0, -2, 0);
    const QString text = edit.displayText().isEmpty() ? edit.placeholderText() : edit.displayText();
    const QFontMetrics metrics = edit.fontMetrics();
    const QSize line(metrics.horizontalAdvance(text), metrics.height());
    Room(&edit, What(&edit, text),
         QStyle::alignedRect(edit.layoutDirection(), edit.alignment(), line, room), room);
}

void Walk::ComboBox(const QComboBox& combo) {
    if (combo.isEditable()) // its line edit is checked as one
        return;
    QStyleOptionComboBox option;
    option.initFrom(&combo);
    option.currentText = combo.currentText();
    option.frame = combo.hasFrame();
    const QRect field = combo.style()->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, &combo);
    Room(&combo, What(&combo, option.currentText),
         combo.fontMetrics().boundingRect(field, Qt::AlignLeft | Qt::AlignVCenter,
                                          option.currentText),
         field);
}

void Walk::Frame(const QFrame& frame) {
    if (frame.frameShape() == QFrame::NoFrame || frame.frameWidth() <= 0)
        return;
    const int width = frame.frameWidth();
    const QRect outer = frame.frameRect();
    frames_.push_back({&frame, InWindow(&frame, outer),
                       InWindow(&frame, outer.adjusted(width, width, -width, -width))});
}

// ---- the checks every text goes through --------------------------------------------------

// What the widget itself paints (its children not), in window coordinates, as far as its
// parents let it show.
QRegion Walk::Painted(const QWidget* widget) {
    if (const auto known = painted_.find(widget); known != painted_.end())
        return known->second;
    QImage image(widget->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    const_cast<QWidget*>(widget)->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    QRegion region;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < image.width();) {
            if (qAlpha(line[x]) == 0) {
                ++x;
                continue;
            }
            const int start = x;
            while (x < image.width() && qAlpha(line[x]) != 0)
                ++x;
            region += QRect(start, y, x - start, 1);
        }
    }
    region.translate(widget->mapTo(&window_, QPoint(0, 0)));
    for (const QWidget* parent = widget; parent && parent != &window_;
         parent = parent->parentWidget())
        region &= InWindow(parent, parent->rect());
    return painted_[widget] = region;
}

void Walk::CheckTexts() {
    for (const Text& text : texts_) {
        for (const QWidget* clip = text.painter; clip; clip = clip->parentWidget()) {
            const QRect area = InWindow(clip, clip->rect());
            if (!area.contains(text.box)) {
                problems_ << QStringLiteral("%1: drawn at %2, runs out of %3, %4")
                                 .arg(text.what, Rect(text.box), Name(clip), Rect(area));
                break;
            }
            if (clip == &window_)
                break;
        }
        for (const FrameLine& frame : frames_) {
            if (frame.owner != text.control && text.box.intersects(frame.outer) &&
                !frame.inner.contains(text.box))
                problems_ << QStringLiteral("%1: drawn at %2, crosses the frame line of %3 (%4)")
                                 .arg(text.what, Rect(text.box), Name(frame.owner),
                                      Rect(frame.outer));
        }
        auto later = std::find(paintOrder_.begin(), paintOrder_.end(), text.painter);
        if (later == paintOrder_.end())
            continue;
        for (++later; later != paintOrder_.end(); ++later) {
            const QRect area = InWindow(*later, (*later)->rect());
            if (!area.intersects(text.box))
                continue;
            const QRegion covered = Painted(*later) & text.box;
            if (!covered.isEmpty())
                problems_ << QStringLiteral("%1: drawn at %2, is covered by %3 at %4")
                                 .arg(text.what, Rect(text.box), Name(*later),
                                      Rect(covered.boundingRect()));
        }
    }
}

} // namespace

QStringList TextFitProblems(QWidget& window) {
    return Walk(window).Problems();
}

} // namespace dapplex::testing_support
