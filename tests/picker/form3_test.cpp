#include "core/colors.h"
#include "form3_fixture.h"
#include "ui/picker/customcolortarget.h"
#include "ui/picker/form3.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPalette>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QTest>
#include <QToolTip>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace dapplex {
namespace {

// ---- OK: where the color goes

struct OkCase {
    const char* name;
    int target;
    int red, green, blue;
    std::optional<int> listIndex; // 0-based list that gains the entry; none for a bad target
    const char* text;
};

void PrintTo(const OkCase& row, std::ostream* out) {
    *out << row.name;
}

class Form3OkTest : public Form3Test, public testing::WithParamInterface<OkCase> {};

TEST_P(Form3OkTest, AppendsToTargetListSelectsItAndReturnsToOwner) {
    const OkCase& c = GetParam();
    ShowPicker();
    CustomColorTarget = static_cast<std::int16_t>(c.target);
    SetSliders(c.red, c.green, c.blue);

    ClickOk();

    EXPECT_FALSE(picker_->isVisible());
    EXPECT_TRUE(owner_->isVisible());
    for (int index = 0; index < 4; ++index) {
        const QListWidget* list = lists_[static_cast<std::size_t>(index)];
        if (c.listIndex == index) {
            EXPECT_EQ(Entries(index), StartEntries + QStringList{QString::fromLatin1(c.text)});
            EXPECT_EQ(list->currentRow(), list->count() - 1);
            ASSERT_NE(list->currentItem(), nullptr);
            EXPECT_TRUE(list->currentItem()->isSelected());
        } else {
            EXPECT_EQ(Entries(index), StartEntries) << "list " << index + 1;
            EXPECT_EQ(list->currentRow(), -1) << "list " << index + 1;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Targets, Form3OkTest,
    testing::Values(
        OkCase{"AllZeroToBackground", ColorListId::Background, 0, 0, 0, 2, "#000000"},
        OkCase{"OrangeToText", ColorListId::Text, 255, 127, 0, 3, "#FF7F00"},
        OkCase{"LeadingZeroToFollowed", ColorListId::Followed, 10, 0, 255, 0, "#0A00FF"},
        OkCase{"WhiteToUnfollowed", ColorListId::Unfollowed, 255, 255, 255, 1, "#FFFFFF"},
        OkCase{"ZeroNamesNoList", 0, 255, 127, 0, std::nullopt, ""},
        OkCase{"FiveNamesNoList", 5, 255, 127, 0, std::nullopt, ""},
        OkCase{"NegativeNamesNoList", -1, 255, 127, 0, std::nullopt, ""}),
    [](const testing::TestParamInfo<OkCase>& info) { return info.param.name; });

TEST_F(Form3Test, EachOkAppendsAnotherEntryEvenForTheSameColor) {
    CustomColorTarget = ColorListId::Background;
    ShowPicker();
    SetSliders(255, 127, 0);
    ClickOk();
    ShowPicker();
    ClickOk();

    EXPECT_EQ(Entries(2), (StartEntries + QStringList{"#FF7F00", "#FF7F00"}));
    EXPECT_EQ(lists_[2]->currentRow(), 10);
}

TEST_F(Form3Test, EnterPressesOk) {
    CustomColorTarget = ColorListId::Background;
    ShowPicker();
    SetSliders(1, 2, 3);
    QTest::keyClick(Slider(1), Qt::Key_Return);

    EXPECT_FALSE(picker_->isVisible());
    EXPECT_EQ(Entries(2).last(), "#010203");
}

TEST_F(Form3Test, HiddenPickerKeepsItsSlidersAndPlaceForTheNextShowing) {
    CustomColorTarget = ColorListId::Text;
    ShowPicker();
    SetSliders(12, 34, 56);
    ClickOk();
    picker_->move(picker_->pos() + QPoint(40, 30));
    const QPoint placed = picker_->pos();

    ShowPicker();

    EXPECT_EQ(picker_->pos(), placed);
    EXPECT_EQ(Slider(0)->value(), 12);
    EXPECT_EQ(Slider(1)->value(), 34);
    EXPECT_EQ(Slider(2)->value(), 56);
}

// ---- Leaving without OK

enum class Dismissal { EscapeKey, CloseButton };

void PrintTo(Dismissal way, std::ostream* out) {
    *out << (way == Dismissal::EscapeKey ? "EscapeKey" : "CloseButton");
}

class Form3DismissTest : public Form3Test, public testing::WithParamInterface<Dismissal> {};

TEST_P(Form3DismissTest, AppendsNothing) {
    CustomColorTarget = ColorListId::Background;
    ShowPicker();
    SetSliders(255, 127, 0);

    if (GetParam() == Dismissal::EscapeKey)
        QTest::keyClick(Slider(0), Qt::Key_Escape);
    else
        picker_->close();

    EXPECT_FALSE(picker_->isVisible());
    ExpectListsUntouched();
    // Still loaded: the sliders are where the user left them.
    EXPECT_EQ(Slider(0)->value(), 255);
}

INSTANTIATE_TEST_SUITE_P(Ways, Form3DismissTest,
                         testing::Values(Dismissal::EscapeKey, Dismissal::CloseButton),
                         [](const testing::TestParamInfo<Dismissal>& info) {
                             return testing::PrintToString(info.param);
                         });

// ---- Preview

TEST_F(Form3Test, PreviewKeepsDefaultBackgroundUntilFirstNotification) {
    ShowPicker();
    EXPECT_EQ(PreviewBackground(), QGuiApplication::palette().color(QPalette::Window));
    EXPECT_NE(PreviewBackground(), QColor(Qt::black));
}

TEST_F(Form3Test, ValueChangeRepaintsPreview) {
    ShowPicker();
    SetSliders(255, 127, 0);
    EXPECT_EQ(PreviewBackground(), QColor(255, 127, 0));
    EXPECT_EQ(Preview()->accessibleDescription(), "#FF7F00");
}

TEST_F(Form3Test, MouseMoveWithoutChangeRepaintsBlackWhileAllZero) {
    ShowPicker();
    QTest::mouseMove(Slider(1), QPoint(100, 10));
    EXPECT_EQ(PreviewBackground(), QColor(Qt::black));
    EXPECT_EQ(Preview()->accessibleDescription(), "#000000");
    EXPECT_EQ(Slider(1)->value(), 0);
}

TEST_F(Form3Test, MouseMoveRepaintsWithValuesThatChangedUnnoticed) {
    ShowPicker();
    for (int index = 0; index < 3; ++index) {
        const QSignalBlocker quiet(Slider(index));
        Slider(index)->setValue(index == 0 ? 200 : 0);
    }
    ASSERT_NE(PreviewBackground(), QColor(200, 0, 0));

    QMouseEvent move(QEvent::MouseMove, QPointF(5, 5), Slider(2)->mapToGlobal(QPointF(5, 5)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(Slider(2), &move);

    EXPECT_EQ(PreviewBackground(), QColor(200, 0, 0));
}

// ---- Window and layout

TEST_F(Form3Test, IsAFixedModalDialogOwnedByTheMainWindow) {
    EXPECT_EQ(picker_->windowTitle(), "Select A Color");
    EXPECT_EQ(picker_->parentWidget(), owner_.get());
    EXPECT_TRUE(picker_->isWindow());
    EXPECT_EQ(picker_->windowType(), Qt::Dialog);
    EXPECT_EQ(picker_->minimumSize(), QSize(525, 186));
    EXPECT_EQ(picker_->maximumSize(), QSize(525, 186));
    const Qt::WindowFlags flags = picker_->windowFlags();
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_EQ(picker_->windowModality(), Qt::WindowModal);
    EXPECT_EQ(picker_->palette().color(QPalette::Window), QColor(143, 153, 158));
    EXPECT_TRUE(Child<QPushButton>(QStringLiteral("Command1"))->isDefault());
    EXPECT_EQ(Child<QPushButton>(QStringLiteral("Command1"))->text(), "OK");
}

TEST_F(Form3Test, CentersItselfWhenFirstShown) {
    ShowPicker();
    const QRect screen = picker_->screen()->geometry();
    const QRect frame = picker_->frameGeometry();
    EXPECT_NEAR(frame.left() - screen.left(), (screen.width() - frame.width()) / 2, 1);
    EXPECT_NEAR(frame.top() - screen.top(), (screen.height() - frame.height()) / 2, 1);
}

struct PlaceCase {
    const char* name;
    QRect pixels; // relative to the parent; a zero size means "sized to its text"
};

void PrintTo(const PlaceCase& row, std::ostream* out) {
    *out << row.name;
}

class Form3LayoutTest : public Form3Test, public testing::WithParamInterface<PlaceCase> {};

TEST_P(Form3LayoutTest, ControlSitsWhereTheLayoutPutsIt) {
    ShowPicker();
    const PlaceCase& c = GetParam();
    const QWidget* control = Child<QWidget>(QString::fromLatin1(c.name));
    ASSERT_NE(control, nullptr);
    if (c.pixels.size().isEmpty()) {
        EXPECT_EQ(control->pos(), c.pixels.topLeft());
        EXPECT_EQ(control->size(), control->sizeHint());
    } else {
        EXPECT_EQ(control->geometry(), c.pixels);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Form3LayoutTest,
    testing::Values(PlaceCase{"Picture2", {3, 3, 520, 145}}, PlaceCase{"Slider0", {0, 18, 517, 31}},
                    PlaceCase{"Slider1", {0, 66, 517, 31}}, PlaceCase{"Slider2", {0, 111, 517, 31}},
                    PlaceCase{"Label0", {237, 6, 0, 0}}, PlaceCase{"Label1", {234, 54, 0, 0}},
                    PlaceCase{"Label2", {237, 99, 0, 0}}, PlaceCase{"Command1", {219, 159, 82, 19}},
                    PlaceCase{"Picture1", {3, 150, 520, 34}},
                    // On the strip, from its corner.
                    PlaceCase{"Text1", {6, 5, 86, 24}}, PlaceCase{"Command2", {96, 5, 24, 24}},
                    PlaceCase{"Label3", {124, 5, 88, 24}},
                    PlaceCase{"Picture3", {304, 5, 210, 24}}),
    [](const testing::TestParamInfo<PlaceCase>& info) { return info.param.name; });

TEST_F(Form3Test, OkStaysAboveThePreviewStripItSitsOn) {
    ShowPicker();
    const QWidget* ok = Child<QWidget>(QStringLiteral("Command1"));
    EXPECT_EQ(picker_->childAt(ok->geometry().center()), ok);
}

// ---- Sliders: keys, captions, access

struct KeyCase {
    const char* name;
    int start;
    Qt::Key key;
    int expected;
};

void PrintTo(const KeyCase& row, std::ostream* out) {
    *out << row.name;
}

class Form3KeyTest : public Form3Test, public testing::WithParamInterface<KeyCase> {};

TEST_P(Form3KeyTest, KeyStepsTheFocusedSlider) {
    ShowPicker();
    const KeyCase& c = GetParam();
    Slider(1)->setValue(c.start);
    QTest::keyClick(Slider(1), c.key);
    EXPECT_EQ(Slider(1)->value(), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Keys, Form3KeyTest,
                         testing::Values(KeyCase{"RightStepsOne", 0, Qt::Key_Right, 1},
                                         KeyCase{"LeftStepsOne", 100, Qt::Key_Left, 99},
                                         KeyCase{"LeftStopsAtZero", 0, Qt::Key_Left, 0},
                                         KeyCase{"RightStopsAtFull", 255, Qt::Key_Right, 255},
                                         KeyCase{"PageUpStepsSixteen", 0, Qt::Key_PageUp, 16},
                                         KeyCase{"PageDownStepsSixteen", 40, Qt::Key_PageDown, 24},
                                         KeyCase{"HomeGoesToZero", 200, Qt::Key_Home, 0},
                                         KeyCase{"EndGoesToFull", 3, Qt::Key_End, 255}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

TEST_F(Form3Test, SlidersAreNamedByTheirCaptionsAndExposeTheirValues) {
    ShowPicker();
    const char* captions[] = {"Red", "Green", "Blue"};
    for (int index = 0; index < 3; ++index) {
        QSlider* slider = Slider(index);
        const QLabel* label = Child<QLabel>(QStringLiteral("Label%1").arg(index));
        EXPECT_EQ(label->text(), captions[index]);
        EXPECT_EQ(label->buddy(), slider);
        EXPECT_EQ(slider->accessibleName(), captions[index]);
        EXPECT_EQ(slider->minimum(), 0);
        EXPECT_EQ(slider->maximum(), 255);
        slider->setValue(40 + index);
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(slider);
        ASSERT_NE(access, nullptr);
        ASSERT_NE(access->valueInterface(), nullptr);
        EXPECT_EQ(access->valueInterface()->currentValue().toInt(), 40 + index);
    }
}

TEST_F(Form3Test, DraggingFollowsTheValueAndShowsItInATip) {
    ShowPicker();
    QSlider* slider = Slider(2);
    slider->setSliderDown(true);
    slider->setSliderPosition(100);

    EXPECT_EQ(slider->value(), 100);
    EXPECT_EQ(PreviewBackground(), QColor(0, 0, 100));
    EXPECT_EQ(QToolTip::text(), "100");
    slider->setSliderDown(false);
    QToolTip::hideText();
}

} // namespace
} // namespace dapplex
