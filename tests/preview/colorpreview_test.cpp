#include "ui/main/colorpreview.h"

#include <QAccessible>
#include <QColor>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <ostream>

namespace dapplex {
namespace {

// ---- what the preview shows for a set of choices -------------------------------------------

struct StateCase {
    const char* name;
    const char* followed;
    const char* unfollowed;
    const char* background;
    const char* text;
    bool graphicBackground;
    // Expected colors as #RRGGBB, "" where the sample is drawn as a dashed outline.
    const char* textColor;
    const char* linkColor;
    const char* visitedColor;
    const char* backgroundColor;
    const char* badge;
    bool linksAlike;
};

// Rows print as their names in test listings.
void PrintTo(const StateCase& row, std::ostream* out) {
    *out << row.name;
}

std::optional<QColor> Expected(const char* name) {
    return *name ? std::optional<QColor>(QColor(QString::fromLatin1(name))) : std::nullopt;
}

class ColorPreviewStateTest : public testing::TestWithParam<StateCase> {};

TEST_P(ColorPreviewStateTest, ShowsAndRatesTheChoices) {
    const StateCase& c = GetParam();
    ColorPreview preview;
    preview.SetChoices(PreviewChoices::FromEntries(c.followed, c.unfollowed, c.background, c.text,
                                                   c.graphicBackground));
    EXPECT_EQ(preview.TextColor(), Expected(c.textColor));
    EXPECT_EQ(preview.LinkColor(), Expected(c.linkColor));
    EXPECT_EQ(preview.VisitedColor(), Expected(c.visitedColor));
    EXPECT_EQ(preview.BackgroundColor(), Expected(c.backgroundColor));
    EXPECT_EQ(preview.ShowsPicturePattern(), c.graphicBackground);
    EXPECT_EQ(preview.BadgeText(), QString::fromLatin1(c.badge));
    EXPECT_EQ(preview.WarnsLinksAlike(), c.linksAlike);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ColorPreviewStateTest,
    testing::Values(StateCase{"RedBlueWhiteBlack", "Red", "Blue", "White", "Black", false,
                              "#000000", "#0000FF", "#FF0000", "#FFFFFF", "AAA", false},
                    StateCase{"YellowTextOnWhiteIsLow", "Red", "Blue", "White", "Yellow", false,
                              "#FFFF00", "#0000FF", "#FF0000", "#FFFFFF", "low", false},
                    StateCase{"GrayTextIsLargeTextOnly", "Red", "Blue", "White", "#777777", false,
                              "#777777", "#0000FF", "#FF0000", "#FFFFFF", "large text only", false},
                    StateCase{"WhiteOnBrownIsAAA", "Red", "Blue", "Brown", "White", false,
                              "#FFFFFF", "#0000FF", "#FF0000", "#A62A2A", "AAA", false},
                    StateCase{"PictureHidesTheBackgroundList", "Red", "Blue", "White", "Black",
                              true, "#000000", "#0000FF", "#FF0000", "", "", false},
                    StateCase{"PictureStillComparesTheLinks", "Purple", "Red", "", "Black", true,
                              "#000000", "#FF0000", "#FF00FF", "", "", true},
                    StateCase{"NothingChosen", "", "", "", "", false, "", "", "", "", "", false},
                    StateCase{"CustomColorEntryIsNoChoice", "Custom Color", "Blue", "White",
                              "Custom Color", false, "", "#0000FF", "", "#FFFFFF", "", false},
                    StateCase{"VerbatimEntryCannotBePainted", "Red", "Blue", "x#y", "Black", false,
                              "#000000", "#0000FF", "#FF0000", "", "", false},
                    StateCase{"LowerCaseCustomValue", "Red", "#0a10ff", "White", "Black", false,
                              "#000000", "#0A10FF", "#FF0000", "#FFFFFF", "AAA", false},
                    StateCase{"SameLinkColorsLookAlike", "Blue", "Blue", "White", "Black", false,
                              "#000000", "#0000FF", "#0000FF", "#FFFFFF", "AAA", true}),
    [](const testing::TestParamInfo<StateCase>& info) { return info.param.name; });

// ---- the sentence for the tooltip and for screen readers ------------------------------------

struct DescriptionCase {
    const char* name;
    PreviewChoices choices;
    const char* description;
};

// Rows print as their names in test listings.
void PrintTo(const DescriptionCase& row, std::ostream* out) {
    *out << row.name;
}

class ColorPreviewDescriptionTest : public testing::TestWithParam<DescriptionCase> {};

TEST_P(ColorPreviewDescriptionTest, TooltipAndAccessibleDescriptionTellTheRatios) {
    ColorPreview preview;
    preview.SetChoices(GetParam().choices);
    const QString expected = QString::fromUtf8(GetParam().description);
    EXPECT_EQ(preview.Description(), expected);
    // The tooltip is rich text, as Qt shows it; what it shows is the sentence, line for line,
    // and an entry's "<b>" in it stays visible text.
    QTextDocument shown;
    shown.setHtml(preview.toolTip());
    EXPECT_EQ(shown.toPlainText().replace(QChar::LineSeparator, QLatin1Char('\n')), expected);
    EXPECT_FALSE(preview.toolTip().contains(QStringLiteral("<b>")));
    EXPECT_EQ(preview.accessibleDescription(), expected);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(&preview);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Description), expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, ColorPreviewDescriptionTest,
    testing::Values(
        DescriptionCase{"RedBlueWhiteBlack",
                        PreviewChoices::FromEntries("Red", "Blue", "White", "Black", false),
                        "Text on background 21:1, AAA.\n"
                        "Link on background 8.5:1, AAA.\n"
                        "Visited link on background 3.9:1, large text only.\n"
                        "Link against visited link 2.1:1."},
        DescriptionCase{"PictureRatesOnlyTheLinks",
                        PreviewChoices::FromEntries("Red", "Blue", "White", "Black", true),
                        "Picture background: text and links are not rated against it.\n"
                        "Link against visited link 2.1:1."},
        DescriptionCase{"LinksHardToTellApart",
                        PreviewChoices::FromEntries("Purple", "Red", "Black", "White", false),
                        "Text on background 21:1, AAA.\n"
                        "Link on background 5.2:1, AA.\n"
                        "Visited link on background 6.6:1, AA.\n"
                        "Link and visited link are hard to tell apart (1.2:1)."},
        DescriptionCase{"MissingChoicesAreNamed",
                        PreviewChoices::FromEntries("", "Blue", "White", "", false),
                        "Text: not chosen.\n"
                        "Link on background 8.5:1, AAA.\n"
                        "Visited link: not chosen."},
        DescriptionCase{"NoBackground",
                        PreviewChoices::FromEntries("Red", "Blue", "", "Black", false),
                        "Background: not chosen, so nothing is rated against it.\n"
                        "Link against visited link 2.1:1."},
        DescriptionCase{"VerbatimEntriesAreQuoted",
                        PreviewChoices::FromEntries("Red", "a#b", "White", "Black", false),
                        "Text on background 21:1, AAA.\n"
                        "Link: a#b cannot be shown or rated.\n"
                        "Visited link on background 3.9:1, large text only."},
        DescriptionCase{"MarkupInAnEntryStaysText",
                        PreviewChoices::FromEntries("", "", "<b>#</b>", "", false),
                        "Background: <b>#</b> cannot be shown or rated."},
        DescriptionCase{"VerbatimBackground", PreviewChoices::FromEntries("", "", "x#y", "", false),
                        "Background: x#y cannot be shown or rated."}),
    [](const testing::TestParamInfo<DescriptionCase>& info) { return info.param.name; });

// ---- what is painted -----------------------------------------------------------------------

class ColorPreviewPaintTest : public testing::Test {
protected:
    QImage Render(const PreviewChoices& choices) {
        preview = std::make_unique<ColorPreview>();
        preview->resize(preview->sizeHint());
        preview->SetChoices(choices);
        return preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    }

    static int Count(const QImage& image, QColor color) {
        int count = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                count += image.pixelColor(x, y) == color;
        return count;
    }

    // A point just inside the page's frame, away from the samples.
    static QColor PageCorner(const QImage& image) {
        return image.pixelColor(2, image.height() - 3);
    }

    std::unique_ptr<ColorPreview> preview;
};

TEST_F(ColorPreviewPaintTest, FitsTheGapBetweenTheButtons) {
    ColorPreview widget;
    EXPECT_LE(widget.sizeHint().width(), 95);
    EXPECT_EQ(widget.sizeHint().height(), 43);
}

TEST_F(ColorPreviewPaintTest, PaintsThePageInItsColorsWithUnderlinedLinks) {
    const QImage image =
        Render(PreviewChoices::FromEntries("Red", "Blue", "White", "Black", false));
    EXPECT_EQ(PageCorner(image), QColor(Qt::white));
    // The underlines alone give a line of pure link color as wide as the word.
    EXPECT_GE(Count(image, QColor(0xFF, 0, 0)), 10);
    EXPECT_GE(Count(image, QColor(0, 0, 0xFF)), 10);
    EXPECT_GE(Count(image, QColor(0x1E, 0x7B, 0x34)), 100) << "green AAA badge";
}

TEST_F(ColorPreviewPaintTest, LowContrastTurnsTheBadgeRed) {
    const QImage image =
        Render(PreviewChoices::FromEntries("Red", "Blue", "White", "Yellow", false));
    EXPECT_GE(Count(image, QColor(0xB3, 0x26, 0x1E)), 100);
    EXPECT_EQ(Count(image, QColor(0x1E, 0x7B, 0x34)), 0);
}

TEST_F(ColorPreviewPaintTest, PictureBackgroundShowsAPatternAndNoVerdict) {
    const QImage image = Render(PreviewChoices::FromEntries("Red", "Blue", "White", "Black", true));
    EXPECT_NE(PageCorner(image), QColor(Qt::white));
    EXPECT_GE(Count(image, QColor(0xEE, 0xEE, 0xEE)), 100);
    EXPECT_GE(Count(image, QColor(0xD6, 0xD6, 0xD6)), 100);
    EXPECT_GE(Count(image, QColor(0xFF, 0, 0)), 10);
    for (const QColor badge :
         {QColor(0x1E, 0x7B, 0x34), QColor(0x8F, 0x56, 0x00), QColor(0xB3, 0x26, 0x1E)})
        EXPECT_EQ(Count(image, badge), 0) << badge.name().toStdString();
}

TEST_F(ColorPreviewPaintTest, MissingChoicesLeaveThePageUnpaintedAndLinksOut) {
    const QImage image = Render(PreviewChoices::FromEntries("", "", "", "Black", false));
    EXPECT_EQ(PageCorner(image), preview->palette().color(QPalette::Window));
    EXPECT_EQ(Count(image, QColor(0xFF, 0, 0)), 0);
}

TEST_F(ColorPreviewPaintTest, RepaintsWhenTheChoicesChange) {
    const QImage before =
        Render(PreviewChoices::FromEntries("Red", "Blue", "White", "Black", false));
    preview->SetChoices(PreviewChoices::FromEntries("Red", "Blue", "Black", "White", false));
    const QImage after = preview->grab().toImage().convertToFormat(QImage::Format_RGB32);
    EXPECT_EQ(PageCorner(after), QColor(Qt::black));
    EXPECT_NE(before, after);
}

} // namespace
} // namespace dapplex
