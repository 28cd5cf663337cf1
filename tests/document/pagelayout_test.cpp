// The welcome page as Qt lays it out: a hanging indent's first line starts where its others do,
// symbol fonts' characters are drawn with glyphs, text in a script Qt shapes only with OpenType
// is drawn in a font that claims it (or replaced where none does), and documents the fuzzer found
// are shown whole and within the height Qt lays out.
#include "document/displaylimits.h"
#include "document/documentrecorder.h"
#include "document/pagemetrics.h"
#include "tests/support/wholedocument.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QPalette>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextLayout>
#include <cmath>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace dapplex {
namespace {

using testing_support::BuildWholeDocument;

QByteArray ReadFile(const QString& path) {
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll();
}

// Builds bytes into document and lays it out at the welcome page's width.
void LayOut(const QByteArray& bytes, QTextDocument& document) {
    BuildWholeDocument(std::string_view(bytes.constData(), std::size_t(bytes.size())), &document);
    document.setTextWidth(PageMetrics{}.width);
    document.documentLayout()->documentSize();
}

// ---- Hanging indents

// A list item as Word writes it (\fi-360\li720{\pntext bullet\tab}): the text after the label's
// tab starts at the left indent, where the item's wrapped lines start, as in a word processor.
TEST(PageLayoutTest, AHangingIndentsFirstLineStartsWhereItsOtherLinesDo) {
    QTextDocument document;
    LayOut(ReadFile(QStringLiteral(DAPPLEX_WELCOME_DOCUMENT)), document);
    int items = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        const qsizetype tab = block.text().indexOf(u'\t');
        if (format.textIndent() >= 0 || tab < 0) {
            continue;
        }
        ++items;
        const QTextLayout* layout = block.layout();
        ASSERT_GE(layout->lineCount(), 1);
        const double text = layout->lineAt(0).cursorToX(int(tab + 1));
        const double wrapped =
            layout->lineCount() > 1 ? layout->lineAt(1).x() : format.leftMargin();
        EXPECT_NEAR(text, wrapped, 1.0) << block.text().toStdString();
        EXPECT_NEAR(text, format.leftMargin(), 1.0);
    }
    EXPECT_EQ(items, 3) << "the welcome page lists three pages";
}

// ---- Symbol fonts

// The characters of the Symbol and Wingdings fonts, in either form, are drawn with glyphs of
// the fonts that have them: not as nothing, and not as boxes.
TEST(PageLayoutTest, SymbolFontCharactersAreDrawnWithGlyphs) {
    QTextDocument document;
    LayOut("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}{\\f1\\ftech\\fcharset2 Symbol;}"
           "{\\f2\\fnil\\fcharset2 Wingdings;}}{\\f1 \\u-3999?\\u-3998?\\u-3917?}"
           "{\\f1 a b g \\'b3}{\\f2\\'fc\\'fb\\'a8}}",
           document);
    EXPECT_EQ(document.toPlainText(),
              u"\u03B1\u03B2\u2265\u03B1 \u03B2 \u03B3 \u2265\u2713\u2717\u25FB"_qs);
    int glyphs = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        // A block's layout reads its text from the block: the length is given.
        for (const QGlyphRun& run : block.layout()->glyphRuns(0, block.length() - 1)) {
            for (const quint32 glyph : run.glyphIndexes()) {
                EXPECT_NE(glyph, 0u) << "a character drawn as the font's missing glyph";
                ++glyphs;
            }
        }
    }
    EXPECT_GE(glyphs, 11);
}

// ---- Scripts that need OpenType

// Devanagari, which Qt shapes only with a font's OpenType tables, names a font that claims it as
// its first fallback; the Latin text around it keeps its format as it is. Where no installed font
// claims it, each of its characters is shown as the replacement character, in the format around.
TEST(PageLayoutTest, TextInAScriptThatNeedsOpenTypeNamesAFontThatClaimsIt) {
    QTextDocument document;
    LayOut("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 Latin \\u2361?\\u2367?\\u2344?"
           "\\u2342?\\u2368? Latin}",
           document);
    const QStringList claim = QFontDatabase::families(QFontDatabase::Devanagari);
    int devanagari = 0;
    int latin = 0;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const QString text = it.fragment().text();
        const QStringList families = format.fontFamilies().toStringList();
        EXPECT_FALSE(format.fontStyleStrategy() & QFont::NoFontMerging);
        if (text.contains(QChar(0x0939))) {
            ++devanagari;
            ASSERT_EQ(families.size(), 2);
            EXPECT_EQ(families[1], claim.first());
        } else {
            ++latin;
            EXPECT_EQ(families, QStringList{u"Arial"_qs});
        }
    }
    EXPECT_EQ(devanagari, claim.isEmpty() ? 0 : 1);
    EXPECT_GE(latin, 1);
    EXPECT_EQ(document.toPlainText(), claim.isEmpty()
                                          ? u"Latin \uFFFD\uFFFD\uFFFD\uFFFD\uFFFD Latin"_qs
                                          : u"Latin \u0939\u093F\u0928\u0926\u0940 Latin"_qs);
}

// Qt shapes the characters all scripts share with the script around them, whatever their format:
// those before Devanagari text and after it, in formats of their own, take its font too, so that
// Qt never looks through the installed fonts for Devanagari in a font that does not claim it.
// Where no font claims it, there is no Devanagari text for them to go with.
TEST(PageLayoutTest, SharedCharactersAroundTextInSuchAScriptTakeItsFont) {
    QTextDocument document;
    LayOut("{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\f0 {\\b (}\\u2361?\\u2367?{\\i !}{\\ul  }"
           "Latin{\\b  !}}",
           document);
    const QStringList claim = QFontDatabase::families(QFontDatabase::Devanagari);
    QStringList inDevanagari;
    QStringList inLatin;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        const QTextCharFormat format = it.fragment().charFormat();
        const QStringList families = format.fontFamilies().toStringList();
        const bool chosen =
            !claim.isEmpty() && families.size() == 2 && families[1] == claim.first();
        (chosen ? inDevanagari : inLatin).push_back(it.fragment().text());
        if (!chosen) {
            EXPECT_EQ(families, QStringList{u"Arial"_qs});
        }
    }
    if (claim.isEmpty()) {
        EXPECT_TRUE(inDevanagari.isEmpty());
        EXPECT_EQ(inLatin.join(QString()), u"(\uFFFD\uFFFD! Latin !"_qs);
    } else {
        EXPECT_EQ(inDevanagari, (QStringList{u"("_qs, u"\u0939\u093F"_qs, u"!"_qs, u" "_qs}));
        EXPECT_EQ(inLatin, (QStringList{u"Latin"_qs, u" !"_qs}));
    }
}

// ---- What the fuzzer found

class FuzzedDocumentTest : public testing::TestWithParam<QString> {};

// Every piece of the document is priced, no piece spans batches, and the document is shown
// within the height Qt lays out.
TEST_P(FuzzedDocumentTest, IsShownInMeasuredPiecesWithinTheHeight) {
    const QByteArray bytes =
        ReadFile(QStringLiteral(DAPPLEX_RTF_FIXTURES_DIR "/fuzzed/") + GetParam());
    std::vector<StepBatch> batches;
    DocumentRecorder recorder(
        PageMetrics{}, QGuiApplication::palette().link(),
        [&batches](StepBatch&& batch) { batches.push_back(std::move(batch)); });
    rtf::ParseOptions options;
    options.maxCharacters = MaxShownCharacters;
    LoadOutcome outcome;
    RecordFile(std::string_view(bytes.constData(), std::size_t(bytes.size())), recorder, options,
               outcome);
    ASSERT_FALSE(batches.empty());
    for (const StepBatch& batch : batches) {
        EXPECT_GT(batch.steps.front().cost, 0u);
    }
    QTextDocument document;
    LayOut(bytes, document);
    EXPECT_LT(document.documentLayout()->documentSize().height(), MaxShownHeight);
    EXPECT_GT(document.characterCount(), 100);
}

std::vector<QString> FuzzedDocuments() {
    const QDir folder(QStringLiteral(DAPPLEX_RTF_FIXTURES_DIR "/fuzzed"));
    std::vector<QString> names;
    for (const QString& name : folder.entryList({u"*.rtf"_qs}, QDir::Files, QDir::Name)) {
        names.push_back(name);
    }
    return names;
}

INSTANTIATE_TEST_SUITE_P(Found, FuzzedDocumentTest, testing::ValuesIn(FuzzedDocuments()),
                         [](const testing::TestParamInfo<QString>& info) {
                             QString name = info.param;
                             name.chop(4);
                             return name.replace(u'-', u'_').toStdString();
                         });

} // namespace
} // namespace dapplex
