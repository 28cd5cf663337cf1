#include "tests/main/form1_fixture.h"
#include "ui/main/colorpreview.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTest>

namespace dapplex {
namespace {

class Form1PreviewTest : public Form1Test {
protected:
    ColorPreview* Preview() const { return Control<ColorPreview>("ColorPreview"); }

    void SelectAll(const QStringList& entries) const {
        for (int listId = 1; listId <= 4; ++listId)
            Select(listId, entries[listId - 1]);
    }

    void Generate() const { QTest::mouseClick(Control<QPushButton>("Command2"), Qt::LeftButton); }
};

TEST_F(Form1PreviewTest, SitsBetweenExitAndGenerateOnTheGeneratorPage) {
    ColorPreview* preview = Preview();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->parentWidget(), form->Page(1));
    const QRect exit = Control<QPushButton>("Command1")->geometry();
    const QRect generate = Control<QPushButton>("Command2")->geometry();
    EXPECT_GT(preview->geometry().left(), exit.right());
    EXPECT_LT(preview->geometry().right(), generate.left());
    EXPECT_EQ(preview->geometry().top(), exit.top());
    EXPECT_EQ(preview->geometry().bottom(), exit.bottom());
}

TEST_F(Form1PreviewTest, StartsWithNothingChosen) {
    EXPECT_EQ(Preview()->Choices(), PreviewChoices{});
    EXPECT_EQ(Preview()->BadgeText(), "");
}

TEST_F(Form1PreviewTest, FollowsEachSelection) {
    Select(ColorListId::Followed, "Red");
    EXPECT_EQ(Preview()->VisitedColor(), QColor(0xFF, 0, 0));
    EXPECT_EQ(Preview()->LinkColor(), std::nullopt);
    Select(ColorListId::Unfollowed, "Blue");
    EXPECT_EQ(Preview()->LinkColor(), QColor(0, 0, 0xFF));
    Select(ColorListId::Background, "White");
    EXPECT_EQ(Preview()->BackgroundColor(), QColor(Qt::white));
    EXPECT_EQ(Preview()->BadgeText(), "");
    Select(ColorListId::Text, "Black");
    EXPECT_EQ(Preview()->TextColor(), QColor(Qt::black));
    EXPECT_EQ(Preview()->BadgeText(), "AAA");
    EXPECT_TRUE(Preview()->accessibleDescription().startsWith("Text on background 21:1, AAA."));

    Select(ColorListId::Text, "Yellow");
    EXPECT_EQ(Preview()->BadgeText(), "low");
    form->List(ColorListId::Text)->clearSelection();
    EXPECT_EQ(Preview()->TextColor(), std::nullopt);
    EXPECT_EQ(Preview()->BadgeText(), "");
    EXPECT_TRUE(events.isEmpty()) << "the preview never reports or writes anything";
}

TEST_F(Form1PreviewTest, GraphicBackgroundShowsThePatternAndRatesOnlyTheLinks) {
    SelectAll({"Purple", "Red", "White", "Black"});
    auto* check = Control<QCheckBox>("Check1");
    check->setChecked(true);
    EXPECT_TRUE(Preview()->ShowsPicturePattern());
    EXPECT_EQ(Preview()->BackgroundColor(), std::nullopt);
    EXPECT_EQ(Preview()->BadgeText(), "");
    EXPECT_TRUE(Preview()->WarnsLinksAlike());
    EXPECT_EQ(Preview()->accessibleDescription(),
              "Picture background: text and links are not rated against it.\n"
              "Link and visited link are hard to tell apart (1.2:1).");

    QTest::mouseClick(check, Qt::LeftButton);
    EXPECT_FALSE(check->isChecked());
    EXPECT_FALSE(Preview()->ShowsPicturePattern());
    EXPECT_EQ(Preview()->BackgroundColor(), QColor(Qt::white));
    EXPECT_EQ(Preview()->BadgeText(), "AAA");
}

TEST_F(Form1PreviewTest, TakesUpAPickedColorAppendedAndSelected) {
    SelectAll({"Red", "Blue", "White", "Black"});
    QListWidget* text = form->List(ColorListId::Text);
    text->addItem(QStringLiteral("#777777"));
    text->setCurrentRow(text->count() - 1);
    EXPECT_EQ(Preview()->TextColor(), QColor(0x77, 0x77, 0x77));
    EXPECT_EQ(Preview()->BadgeText(), "large text only");
}

// The preview only reads the choices: Generate still writes exactly what the choices give.
struct UnchangedCase {
    const char* name;
    QStringList selections;
    bool graphicBackground;
    QStringList events;
};

// Rows print as their names in test listings.
void PrintTo(const UnchangedCase& row, std::ostream* out) {
    *out << row.name;
}

class Form1PreviewGenerateTest : public Form1PreviewTest,
                                 public testing::WithParamInterface<UnchangedCase> {};

TEST_P(Form1PreviewGenerateTest, GenerateIsUnchanged) {
    const UnchangedCase& c = GetParam();
    for (int listId = 1; listId <= 4; ++listId) {
        QListWidget* list = form->List(listId);
        if (list->findItems(c.selections[listId - 1], Qt::MatchExactly).isEmpty())
            list->addItem(c.selections[listId - 1]);
        Select(listId, c.selections[listId - 1]);
    }
    Control<QCheckBox>("Check1")->setChecked(c.graphicBackground);
    const PreviewChoices shown = Preview()->Choices();
    Generate();
    EXPECT_EQ(events, c.events);
    EXPECT_EQ(Preview()->Choices(), shown);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, Form1PreviewGenerateTest,
    testing::Values(
        UnchangedCase{"TypicalRequest",
                      {"Red", "Blue", "White", "Black"},
                      false,
                      {"clipboard:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>",
                       "message:<BODY BGCOLOR=#FFFFFF TEXT=#000000 VLink=#FF0000 Link=#0000FF>   "
                       "has been placed on the cliboard."}},
        UnchangedCase{"LowContrastIsStillGenerated",
                      {"Red", "Blue", "White", "Yellow"},
                      false,
                      {"clipboard:<BODY BGCOLOR=#FFFFFF TEXT=#FFFF00 VLink=#FF0000 Link=#0000FF>",
                       "message:<BODY BGCOLOR=#FFFFFF TEXT=#FFFF00 VLink=#FF0000 Link=#0000FF>   "
                       "has been placed on the cliboard."}},
        UnchangedCase{"PictureWithAlikeLinks",
                      {"Purple", "Red", "White", "Black"},
                      true,
                      {"clipboard:<BODY TEXT=#000000 VLink=#FF00FF Link=#FF0000>",
                       "message:<BODY TEXT=#000000 VLink=#FF00FF Link=#FF0000>   "
                       "has been placed on the cliboard."}},
        UnchangedCase{"UnpaintableEntryIsWrittenVerbatim",
                      {"Red", "Blue", "x#y", "Black"},
                      false,
                      {"clipboard:<BODY BGCOLOR=x#y TEXT=#000000 VLink=#FF0000 Link=#0000FF>",
                       "message:<BODY BGCOLOR=x#y TEXT=#000000 VLink=#FF0000 Link=#0000FF>   "
                       "has been placed on the cliboard."}},
        UnchangedCase{"MissingChoiceIsStillReported",
                      {"Red", "Blue", "Custom Color", "Black"},
                      false,
                      {"message:Please select a background color or check the box."}}),
    [](const testing::TestParamInfo<UnchangedCase>& info) { return info.param.name; });

} // namespace
} // namespace dapplex
