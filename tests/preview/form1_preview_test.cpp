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

} // namespace
} // namespace dapplex
