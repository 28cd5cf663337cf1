#include "core/colors.h"
#include "document/richtextview.h"
#include "form1_fixture.h"
#include "platform/application.h"
#include "tests/support/faces.h"
#include "tests/support/heldfile.h"
#include "ui/main/colorpreview.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>
#include <ostream>

namespace dapplex {
namespace {

using testing_support::UsesFace;

const QStringList StartEntries{"Red",   "Orange", "Yellow", "Blue",        "Purple",
                               "Black", "Brown",  "White",  "Custom Color"};

QStringList Entries(const QListWidget* list) {
    QStringList texts;
    for (int row = 0; row < list->count(); ++row)
        texts << list->item(row)->text();
    return texts;
}

TEST_F(Form1Test, StartsWithCaptionWelcomePageAndFilledListsWithoutSelection) {
    EXPECT_EQ(form->windowTitle(), "Dapplex 1.0");
    EXPECT_EQ(form->windowIcon().availableSizes(),
              (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
    EXPECT_EQ(form->size(), QSize(458, 254));
    for (int listId = 1; listId <= 4; ++listId) {
        SCOPED_TRACE(listId);
        EXPECT_EQ(Entries(form->List(listId)), StartEntries);
        EXPECT_TRUE(form->List(listId)->selectedItems().isEmpty());
    }
    EXPECT_EQ(form->List(0), nullptr);
    EXPECT_EQ(form->List(5), nullptr);
    auto* tabs = Control<QTabWidget>("TabStrip1");
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Welcome");
    EXPECT_EQ(tabs->tabText(1), "Dapplex");
    EXPECT_EQ(tabs->tabText(2), "Help");
    EXPECT_EQ(tabs->currentIndex(), 0);
    EXPECT_TRUE(form->Page(0)->isVisibleTo(form.get()));
    EXPECT_FALSE(form->Page(1)->isVisibleTo(form.get()));
}

struct GeometryCase {
    const char* control;
    // The layout's twips divided by 15; the lists' heights are the whole rows nearest it, here
    // four of Fusion's 13 px inside its one-pixel frame.
    QRect pixels;
};

// Failures and test listings name the row, not its bytes.
void PrintTo(const GeometryCase& row, std::ostream* out) {
    *out << row.control;
}

class Form1GeometryTest : public Form1Test, public testing::WithParamInterface<GeometryCase> {};

TEST_P(Form1GeometryTest, ControlSitsWhereTheLayoutPutsIt) {
    EXPECT_EQ(Control<QWidget>(GetParam().control)->geometry(), GetParam().pixels);
}

INSTANTIATE_TEST_SUITE_P(
    Layout, Form1GeometryTest,
    testing::Values(
        GeometryCase{"TabStrip1", {0, 3, 457, 250}}, GeometryCase{"Picture1_0", {9, 33, 439, 214}},
        GeometryCase{"Picture1_1", {9, 33, 439, 214}},
        GeometryCase{"Picture1_2", {9, 33, 439, 214}}, GeometryCase{"RTBox", {9, 6, 418, 154}},
        GeometryCase{"Frame1", {3, 3, 139, 199}}, GeometryCase{"List1", {30, 42, 97, 54}},
        GeometryCase{"List2", {30, 129, 97, 54}}, GeometryCase{"Frame2", {147, 3, 142, 151}},
        GeometryCase{"List3", {33, 42, 97, 54}}, GeometryCase{"Check1", {6, 120, 127, 28}},
        GeometryCase{"Frame3", {297, 3, 136, 151}}, GeometryCase{"List4", {27, 42, 97, 54}},
        GeometryCase{"Command1", {144, 159, 97, 43}}, GeometryCase{"Command2", {336, 159, 97, 43}}),
    [](const testing::TestParamInfo<GeometryCase>& info) { return info.param.control; });

// Every caption of the window, as the user reads it.
struct CaptionCase {
    const char* control;
    const char* caption;
};

void PrintTo(const CaptionCase& row, std::ostream* out) {
    *out << row.control;
}

class Form1CaptionTest : public Form1Test, public testing::WithParamInterface<CaptionCase> {};

TEST_P(Form1CaptionTest, ControlShowsItsCaption) {
    const QWidget* control = Control<QWidget>(GetParam().control);
    ASSERT_NE(control, nullptr);
    QString caption;
    if (const auto* frame = qobject_cast<const QGroupBox*>(control))
        caption = frame->title();
    else if (const auto* button = qobject_cast<const QAbstractButton*>(control))
        caption = button->text();
    else if (const auto* label = qobject_cast<const QLabel*>(control))
        caption = label->text();
    EXPECT_EQ(caption, GetParam().caption);
}

INSTANTIATE_TEST_SUITE_P(
    Captions, Form1CaptionTest,
    testing::Values(CaptionCase{"Frame1", "Link Colors"}, CaptionCase{"Label1", "Followed Links:"},
                    CaptionCase{"Label2", "Unfollowed Links:"},
                    CaptionCase{"Frame2", "Background Colors"},
                    CaptionCase{"Label3", "Background Color:"},
                    CaptionCase{"Check1", "I'm using a graphic background"},
                    CaptionCase{"Frame3", "Text Colors"}, CaptionCase{"Label4", "Text Color:"},
                    CaptionCase{"Command1", "Exit"}, CaptionCase{"Command2", "Generate"}),
    [](const testing::TestParamInfo<CaptionCase>& info) { return info.param.control; });

TEST_F(Form1Test, ListsHaveTheLayoutsLightGrayBackground) {
    for (int listId = 1; listId <= 4; ++listId)
        EXPECT_EQ(form->List(listId)->palette().color(QPalette::Base), QColor(192, 192, 192))
            << listId;
}

TEST_F(Form1Test, EveryCaptionFitsItsControl) {
    ASSERT_TRUE(UsesFace(form.get(), "DejaVu Sans", "fonts-dejavu-core"));
    for (const char* name : {"Label1", "Label2", "Label3", "Label4"}) {
        auto* label = Control<QLabel>(name);
        EXPECT_GE(label->width(), label->sizeHint().width()) << name;
        EXPECT_EQ(label->textFormat(), Qt::PlainText) << name;
    }
    for (const char* name : {"Command1", "Command2"}) {
        auto* button = Control<QPushButton>(name);
        EXPECT_GE(button->width(), button->sizeHint().width()) << name;
        EXPECT_GE(button->height(), button->fontMetrics().height()) << name;
    }
    for (const char* name : {"Frame1", "Frame2", "Frame3"}) {
        auto* frame = Control<QGroupBox>(name);
        EXPECT_LT(frame->fontMetrics().horizontalAdvance(frame->title()), frame->width() - 16)
            << name;
    }
    auto* check = Control<QCheckBox>("Check1");
    EXPECT_LE(check->heightForWidth(check->width()), check->height());
    for (int listId = 1; listId <= 4; ++listId) {
        QListWidget* list = form->List(listId);
        const int widest = list->fontMetrics().horizontalAdvance(QStringLiteral("Custom Color"));
        EXPECT_LE(widest, list->viewport()->width() - 2) << listId;
    }
    auto* tabs = Control<QTabWidget>("TabStrip1");
    int tabsWidth = 0;
    for (int index = 0; index < tabs->count(); ++index)
        tabsWidth += tabs->tabBar()->tabRect(index).width();
    EXPECT_LE(tabsWidth, tabs->width());
}

TEST_F(Form1Test, ListsAreNamedAfterTheirLabelsForAssistiveTechnology) {
    const std::pair<int, const char*> names[] = {{1, "Followed Links:"},
                                                 {2, "Unfollowed Links:"},
                                                 {3, "Background Color:"},
                                                 {4, "Text Color:"}};
    for (const auto& [listId, name] : names)
        EXPECT_EQ(form->List(listId)->accessibleName(), name);
}

TEST_F(Form1Test, TabsBringTheirPageToTheFrontAndKeepChoices) {
    Select(1, "Red");
    auto* check = Control<QCheckBox>("Check1");
    check->setChecked(true);
    auto* tabs = Control<QTabWidget>("TabStrip1");
    for (const int tab : {2, 1, 1, 0}) {
        tabs->setCurrentIndex(tab);
        for (int page = 0; page < 3; ++page)
            EXPECT_EQ(form->Page(page)->isVisibleTo(form.get()), page == tab) << tab << page;
    }
    EXPECT_EQ(form->List(1)->selectedItems().first()->text(), "Red");
    EXPECT_TRUE(check->isChecked());
}

TEST_F(Form1Test, CtrlTabCyclesThroughThePages) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    auto* tabs = Control<QTabWidget>("TabStrip1");
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 1);
    EXPECT_TRUE(form->Page(1)->isVisible());
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
    QTest::keyClick(form.get(), Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_EQ(tabs->currentIndex(), 0);
    QTest::keyClick(form.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(tabs->currentIndex(), 2);
}

struct GenerateCase {
    const char* name;
    QStringList selections; // followed, unfollowed, background, text; "" selects nothing
    bool graphicBackground;
    QStringList events;
};

void PrintTo(const GenerateCase& row, std::ostream* out) {
    *out << row.name;
}

class Form1GenerateTest : public Form1Test, public testing::WithParamInterface<GenerateCase> {};

TEST_P(Form1GenerateTest, GenerateReportsAndFillsTheClipboardOnlyOnSuccess) {
    for (int listId = 1; listId <= 4; ++listId) {
        const QString& entry = GetParam().selections[listId - 1];
        if (entry.isEmpty())
            continue;
        // An entry the lists do not start with is one the color picker appended.
        QListWidget* list = form->List(listId);
        if (list->findItems(entry, Qt::MatchExactly).isEmpty())
            list->addItem(entry);
        Select(listId, entry);
    }
    Control<QCheckBox>("Check1")->setChecked(GetParam().graphicBackground);
    auto* preview = Control<ColorPreview>("ColorPreview");
    const PreviewChoices shown = preview->Choices();
    QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(events, GetParam().events);
    // The preview only reads the choices; Generate neither changes them nor is changed by them.
    EXPECT_EQ(preview->Choices(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Generate, Form1GenerateTest,
    testing::Values(
        GenerateCase{"TypicalRequest",
                     {"Red", "Blue", "White", "Black"},
                     false,
                     {"clipboard:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>",
                      "message:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>   "
                      "has been placed on the cliboard."}},
        GenerateCase{"GraphicBackground",
                     {"Red", "Blue", "", "Black"},
                     true,
                     {"clipboard:<BODY TEXT=#000000 VLink=#FF0000 Link=#0000FF>",
                      "message:<BODY TEXT=#000000 VLink=#FF0000 Link=#0000FF>   "
                      "has been placed on the cliboard."}},
        GenerateCase{"PictureWithAlikeLinks",
                     {"Purple", "Red", "White", "Black"},
                     true,
                     {"clipboard:<BODY TEXT=#000000 VLink=#FF00FF Link=#FF0000>",
                      "message:<BODY TEXT=#000000 VLink=#FF00FF Link=#FF0000>   "
                      "has been placed on the cliboard."}},
        GenerateCase{"LowContrastIsStillGenerated",
                     {"Red", "Blue", "White", "Yellow"},
                     false,
                     {"clipboard:<BODY BGCOLOR=#FFFFFF TEXT=#FFFF00 VLink=#FF0000 Link=#0000FF>",
                      "message:<BODY BGCOLOR=#FFFFFF TEXT=#FFFF00 VLink=#FF0000 Link=#0000FF>   "
                      "has been placed on the cliboard."}},
        GenerateCase{"UnpaintableEntryIsWrittenVerbatim",
                     {"Red", "Blue", "x#y", "Black"},
                     false,
                     {"clipboard:<BODY BGCOLOR=x#y TEXT=#000000 VLink=#FF0000 Link=#0000FF>",
                      "message:<BODY BGCOLOR=x#y TEXT=#000000 VLink=#FF0000 Link=#0000FF>   "
                      "has been placed on the cliboard."}},
        GenerateCase{"PickedColorIsWrittenAsItStands",
                     {"#0A10FF", "Blue", "White", "Black"},
                     false,
                     {"clipboard:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#0A10FF Link=#0000FF>",
                      "message:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#0A10FF Link=#0000FF>   "
                      "has been placed on the cliboard."}},
        GenerateCase{"NothingSelected",
                     {"", "", "", ""},
                     false,
                     {"message:Please select a followed link color."}},
        GenerateCase{"UnfollowedMissing",
                     {"Red", "", "White", "Black"},
                     false,
                     {"message:Please select an unfollowed link color."}},
        GenerateCase{"CustomColorEntryIsNoChoice",
                     {"Red", "Blue", "Custom Color", "Black"},
                     false,
                     {"message:Please select a background color or check the box."}},
        GenerateCase{"CustomColorInTheTextListIsNoChoice",
                     {"Red", "Blue", "White", "Custom Color"},
                     false,
                     {"message:Please select a text color."}},
        GenerateCase{"TextMissing",
                     {"Red", "Blue", "White", ""},
                     false,
                     {"message:Please select a text color."}}),
    [](const testing::TestParamInfo<GenerateCase>& info) { return info.param.name; });

// Esc is Generate in every respect: the messages, and the clipboard on success.
TEST_F(Form1Test, EscapePressesGenerate) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(events, QStringList{"message:Please select a followed link color."});

    events.clear();
    Select(ColorListId::Followed, "Red");
    Select(ColorListId::Unfollowed, "Blue");
    Select(ColorListId::Background, "White");
    Select(ColorListId::Text, "Black");
    QTest::keyClick(form.get(), Qt::Key_Escape);
    EXPECT_EQ(
        events,
        (QStringList{"clipboard:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>",
                     "message:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>   "
                     "has been placed on the cliboard."}));
}

TEST_F(Form1Test, ExitClosesTheWindow) {
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QTest::mouseClick(Control<QPushButton>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
}

TEST_F(Form1Test, MissingWelcomeDocumentIsReportedOnTheWelcomePage) {
    // The test binary's folder has no welcome document beside it.
    auto* view = Control<RichTextView>("RTBox");
    ASSERT_TRUE(QTest::qWaitFor(
        [view] { return view->LoadState() != RichTextView::State::Loading; }, 60'000));
    const QString text = view->toPlainText();
    EXPECT_TRUE(text.startsWith("The welcome document could not be shown.")) << text.toStdString();
    EXPECT_TRUE(text.contains(WelcomeDocumentPath(ApplicationDirectory()))) << text.toStdString();
    EXPECT_TRUE(text.contains("does not exist")) << text.toStdString();
}

// The window comes up and answers while its welcome document is still being read.
TEST(Form1LoadTest, WindowIsShownAndAnswersBeforeTheWelcomeDocumentArrives) {
    testing_support::HeldFile welcome("{\\rtf1 Welcome, at last}");
    Form1 form;
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    auto* view = form.findChild<RichTextView*>("RTBox");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->LoadState(), RichTextView::State::Loading);
    EXPECT_TRUE(form.Page(0)->isVisible());
    // The rest of the window works: the lists are filled and the tabs change.
    EXPECT_EQ(form.List(ColorListId::Text)->count(), 9);
    QTest::keyClick(&form, Qt::Key_Tab, Qt::ControlModifier);
    EXPECT_TRUE(form.Page(1)->isVisible());
    EXPECT_EQ(view->LoadState(), RichTextView::State::Loading);

    welcome.Release();
    ASSERT_TRUE(QTest::qWaitFor(
        [view] { return view->LoadState() != RichTextView::State::Loading; }, 60'000));
    EXPECT_EQ(view->toPlainText(), "Welcome, at last");
}

// Exit while the document is still being read ends the window at once; the read is cancelled.
TEST(Form1LoadTest, ExitDuringTheLoadEndsAtOnce) {
    testing_support::HeldFile welcome("{\\rtf1 Never shown}");
    auto form = std::make_unique<Form1>();
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    ASSERT_TRUE(QTest::qWaitFor([&welcome] { return welcome.Waiting(); }, 60'000));
    QTest::mouseClick(form->findChild<QPushButton*>("Command1"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    form.reset();
    // The read stops soon after, on its own thread.
    EXPECT_TRUE(QTest::qWaitFor([&welcome] { return welcome.SawCancel(); }, 60'000));
}

TEST(WelcomeDocumentPathTest, AppendsSlashAndNameWithoutLookingAtTheFolder) {
    EXPECT_EQ(WelcomeDocumentPath("/opt/x"), "/opt/x/Welcome to the Dapplex!.rtf");
    EXPECT_EQ(WelcomeDocumentPath("/opt/x/"), "/opt/x//Welcome to the Dapplex!.rtf");
}

// pos() is where the frame starts; the frame is whatever the platform draws (on Windows, even
// offscreen, a thin one).
TEST(CenterOnScreenTest, CentersByOuterSizeAndDoesNotClamp) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    QWidget small;
    small.resize(200, 100);
    CenterOnScreen(small);
    const QSize smallOuter = small.frameGeometry().size();
    EXPECT_EQ(small.pos(), screen.topLeft() + QPoint((screen.width() - smallOuter.width()) / 2,
                                                     (screen.height() - smallOuter.height()) / 2));
    QWidget large;
    large.resize(screen.width() + 200, screen.height() + 100);
    CenterOnScreen(large);
    const QSize largeOuter = large.frameGeometry().size();
    EXPECT_EQ(large.pos(), screen.topLeft() - QPoint((largeOuter.width() - screen.width()) / 2,
                                                     (largeOuter.height() - screen.height()) / 2));
}

// The one path through the real message box and the real clipboard.
TEST(RealPlatformTest, MessageBoxIsPlainModalWithOneOkAndTheTitle) {
    struct Shown {
        QString text, title;
        QMessageBox::Icon icon = QMessageBox::Warning;
        Qt::TextFormat format = Qt::RichText;
        int buttons = 0;
    };
    std::optional<Shown> shown;
    // Closes whatever modal window comes up, recording it first if it is a message box. Nothing
    // here can return before the close, so the box's own event loop always ends.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto* box = qobject_cast<QMessageBox*>(modal))
            shown = Shown{box->text(), box->windowTitle(), box->icon(), box->textFormat(),
                          static_cast<int>(box->buttons().size())};
        modal->close();
    });
    closer.start(0);
    ShowMessage(nullptr, QStringLiteral("<BODY TEXT=#000000>   has been placed on the cliboard."));
    closer.stop();
    ASSERT_TRUE(shown.has_value()) << "no message box was shown";
    EXPECT_EQ(shown->text, "<BODY TEXT=#000000>   has been placed on the cliboard.");
    EXPECT_EQ(shown->title, "Dapplex");
    EXPECT_EQ(shown->icon, QMessageBox::NoIcon);
    EXPECT_EQ(shown->format, Qt::PlainText);
    EXPECT_EQ(shown->buttons, 1);
}

TEST(RealPlatformTest, ClipboardReceivesExactlyTheText) {
    SetClipboardText(QStringLiteral("<BODY TEXT=#000000 VLink=#FF0000 Link=#0000FF>"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(),
              "<BODY TEXT=#000000 VLink=#FF0000 Link=#0000FF>");
}

} // namespace
} // namespace dapplex
