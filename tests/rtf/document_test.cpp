// The reader through the Qt document builder: text, character and paragraph formatting,
// links, pictures and tables as a QTextDocument holds them.
#include "platform/displaylimits.h"
#include "platform/documentbuilder.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <functional>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace dapplex {
namespace {

RtfLoadResult Load(const std::string& rtf, QTextDocument& document) {
    return LoadRtf(rtf, &document);
}

QString PlainText(const std::string& rtf) {
    QTextDocument document;
    Load(rtf, document);
    return document.toRawText()
        .replace(QChar::ParagraphSeparator, QLatin1Char('\n'))
        .replace(QChar::LineSeparator, QLatin1Char('\n'));
}

// The character format of the first character of the first occurrence of text.
QTextCharFormat FormatOf(const QTextDocument& document, const QString& text) {
    const QTextCursor found = document.find(text);
    EXPECT_FALSE(found.isNull()) << text.toStdString() << " not in the document";
    QTextCursor at(const_cast<QTextDocument*>(&document));
    at.setPosition(found.selectionStart() + 1);
    return at.charFormat();
}

QTextBlockFormat BlockFormatOf(const QTextDocument& document, const QString& text) {
    return document.find(text).block().blockFormat();
}

// ---- Text

struct TextCase {
    const char* name;
    std::string rtf;
    QString expected;
};

void PrintTo(const TextCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(RtfTextTest, ShowsTheDocumentsText) {
    EXPECT_EQ(PlainText(GetParam().rtf).toStdString(), GetParam().expected.toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfTextTest,
    testing::Values(
        TextCase{"PlainWords", R"({\rtf1 Hello world})", u"Hello world"_qs},
        TextCase{"FinalParOpensNoParagraph", R"({\rtf1 A\par})", u"A"_qs},
        TextCase{"DoubleFinalParKeepsOneBreak", R"({\rtf1 A\par\par})", u"A\n"_qs},
        TextCase{"ParagraphsAndLineBreak", R"({\rtf1 One\par Two\line Three})",
                 u"One\nTwo\nThree"_qs},
        TextCase{"BackslashNewlineIsParagraph", "{\\rtf1 A\\\nB}", u"A\nB"_qs},
        TextCase{"LineEndsInSourceAreNotText", "{\\rtf1 A\r\nB\nC}", u"ABC"_qs},
        TextCase{"TabWordAndTabByte", "{\\rtf1 a\\tab b\tc}", u"a\tb\tc"_qs},
        TextCase{"EscapedSpecialCharacters", R"({\rtf1 \\ \{ \}})", u"\\ { }"_qs},
        TextCase{"SymbolWords",
                 R"({\rtf1 \emdash\endash\bullet\lquote\rquote\ldblquote\rdblquote})",
                 u"\u2014\u2013\u2022\u2018\u2019\u201C\u201D"_qs},
        TextCase{"SpaceHyphenSymbols", R"({\rtf1 a\~b\-c\_d})", u"a\u00A0b\u00ADc\u2011d"_qs},
        TextCase{"WesternHexByDefault", R"({\rtf1 caf\'e9 \'80})", u"caf\u00E9 \u20AC"_qs},
        TextCase{"CyrillicCodePage", R"({\rtf1\ansi\ansicpg1251 \'cf\'f0\'e8})",
                 u"\u041F\u0440\u0438"_qs},
        TextCase{
            "FontCharsetOverridesCodePage",
            R"({\rtf1\ansi\ansicpg1252{\fonttbl{\f0 A;}{\f1\fcharset134 B;}}\f1\'c4\'e3\f0\'e9})",
            u"\u4F60\u00E9"_qs},
        TextCase{"ShiftJisPairs", R"({\rtf1{\fonttbl{\f0\fcharset128 M;}}\f0\'82\'a0\'83\'41})",
                 u"\u3042\u30A2"_qs},
        TextCase{"UnicodeSkipsOneFallback", R"({\rtf1 \u8364?x})", u"\u20ACx"_qs},
        TextCase{"UnicodeNegativeValue", R"({\rtf1 \u-3913?})", u"\uF0B7"_qs},
        TextCase{"UnicodeTwoFallbackCharacters", R"({\rtf1\uc2 \u228\'e8a b})", u"\u00E4 b"_qs},
        TextCase{"UnicodeNoFallback", R"({\rtf1\uc0 \u8804 x})", u"\u2264x"_qs},
        TextCase{"UnicodeSurrogatePair", R"({\rtf1 \u-10179?\u-9047?})", u"\U0001F4A9"_qs},
        TextCase{"UnicodeSkipScopedToGroup", R"({\rtf1 {\uc3 \u8364abc}\u8364?d})",
                 u"\u20AC\u20ACd"_qs},
        TextCase{"FontAndColorTablesAreNotText",
                 R"({\rtf1{\fonttbl{\f0\froman Times;}}{\colortbl;\red255\green0\blue0;}Text})",
                 u"Text"_qs},
        TextCase{"HexFontNamesDoNotLeak",
                 R"({\rtf1{\fonttbl{\f0\fcharset134 \'cb\'ce\'cc\'e5;}}\f0 x})", u"x"_qs},
        TextCase{"InfoStylesheetHeaderFooterSkipped",
                 R"({\rtf1{\info{\title T}}{\stylesheet{\s1 H;}}{\header h}{\footer f}Body})",
                 u"Body"_qs},
        TextCase{"FootnoteNotSplicedIn", R"({\rtf1 A{\footnote note}B})", u"AB"_qs},
        TextCase{"IgnorableUnknownDestinationSkipped", R"({\rtf1 A{\*\unknownthing x{y}}B})",
                 u"AB"_qs},
        TextCase{"UnknownWordIgnored", R"({\rtf1 A\madeupword B})", u"AB"_qs},
        TextCase{"HiddenTextNotShown", R"({\rtf1 A{\v secret}B\v C\v0 D})", u"ABD"_qs},
        TextCase{"ListLabelsShown", R"({\rtf1{\listtext 1.\tab}Item\par{\pntext \bullet\tab}B})",
                 u"1.\tItem\n\u2022\tB"_qs},
        TextCase{"FieldShowsItsResult", R"({\rtf1 See {\field{\*\fldinst PAGE}{\fldrslt 7}} here})",
                 u"See 7 here"_qs},
        TextCase{"BinaryDataIsNotText", "{\\rtf1 A{\\*\\objdata \\bin3 {}\\}B}", u"AB"_qs},
        TextCase{"BinaryOutsidePictureSkipped", "{\\rtf1 A\\bin2 xyB}", u"AB"_qs},
        TextCase{"NulByteReadsAsSpace", std::string("{\\rtf1 a\0b}", 11), u"a b"_qs},
        TextCase{"TextAfterDocumentIgnored", R"({\rtf1 A}junk)", u"A"_qs},
        TextCase{"MissingCloseBraceKeepsText", R"({\rtf1 A{\b B)", u"AB"_qs},
        TextCase{"InvalidHexReadAsText", R"({\rtf1 a\'zz)", u"azz"_qs},
        TextCase{"ShapeTextNotShown", R"({\rtf1 {\shp{\*\shpinst{\sp{\sn name}{\sv 75}}}}x})",
                 u"x"_qs},
        TextCase{"UrtfAccepted", R"({\urtf sometext})", u"sometext"_qs}),
    [](const testing::TestParamInfo<TextCase>& info) { return info.param.name; });

// ---- Character formatting

struct CharCase {
    const char* name;
    std::string rtf;
    QString at; // text whose first character is checked
    std::function<bool(const QTextCharFormat&)> holds;
};

void PrintTo(const CharCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfCharFormatTest : public testing::TestWithParam<CharCase> {};

TEST_P(RtfCharFormatTest, FormatsTheRun) {
    QTextDocument document;
    Load(GetParam().rtf, document);
    EXPECT_TRUE(GetParam().holds(FormatOf(document, GetParam().at)));
}

const std::string ColorTable = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfCharFormatTest,
    testing::Values(
        CharCase{"Bold", R"({\rtf1 a\b B\b0 c})", u"B"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontWeight() == QFont::Bold;
                 }},
        CharCase{"BoldZeroEnds", R"({\rtf1 a\b B\b0 c})", u"c"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontWeight() == QFont::Normal;
                 }},
        CharCase{"Italic", R"({\rtf1 {\i I}})", u"I"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontItalic();
                 }},
        CharCase{"GroupEndRestoresFormat", R"({\rtf1 {\i I}n})", u"n"_qs,
                 [](const QTextCharFormat& f) {
                     return !f.fontItalic();
                 }},
        CharCase{"Underline", R"({\rtf1 \ul U\ulnone n})", u"U"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontUnderline();
                 }},
        CharCase{"UnderlineNoneEnds", R"({\rtf1 \ul U\ulnone n})", u"n"_qs,
                 [](const QTextCharFormat& f) {
                     return !f.fontUnderline();
                 }},
        CharCase{"StrikeThrough", R"({\rtf1 \strike S})", u"S"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontStrikeOut();
                 }},
        CharCase{"Superscript", R"({\rtf1 x\super 2\nosupersub y})", u"2"_qs,
                 [](const QTextCharFormat& f) {
                     return f.verticalAlignment() == QTextCharFormat::AlignSuperScript;
                 }},
        CharCase{"Subscript", R"({\rtf1 H\sub 2})", u"2"_qs,
                 [](const QTextCharFormat& f) {
                     return f.verticalAlignment() == QTextCharFormat::AlignSubScript;
                 }},
        CharCase{"SmallCapitals", R"({\rtf1 \scaps Small})", u"Small"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontCapitalization() == QFont::SmallCaps;
                 }},
        CharCase{"AllCapitals", R"({\rtf1 \caps all})", u"all"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontCapitalization() == QFont::AllUppercase;
                 }},
        CharCase{"FontSizeInHalfPoints", R"({\rtf1 \fs25 T})", u"T"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontPointSize() == 12.5;
                 }},
        CharCase{"DefaultSizeIsTwelvePoints", R"({\rtf1 T})", u"T"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontPointSize() == 12.0;
                 }},
        CharCase{"FontFromTable",
                 R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\froman Times New Roman;}}\f1 T})", u"T"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontFamilies().toStringList() == QStringList{u"Times New Roman"_qs};
                 }},
        CharCase{"TextColorFromTable", "{\\rtf1" + ColorTable + "\\cf1 R}", u"R"_qs,
                 [](const QTextCharFormat& f) {
                     return f.foreground().color() == QColor(255, 0, 0);
                 }},
        CharCase{"ColorZeroIsDefault", "{\\rtf1" + ColorTable + "\\cf1\\cf0 D}", u"D"_qs,
                 [](const QTextCharFormat& f) {
                     return !f.hasProperty(QTextFormat::ForegroundBrush);
                 }},
        CharCase{"HighlightFromTable", "{\\rtf1" + ColorTable + "\\highlight2 H}", u"H"_qs,
                 [](const QTextCharFormat& f) {
                     return f.background().color() == QColor(0, 0, 255);
                 }},
        CharCase{"ColorOutOfTableIsDefault", "{\\rtf1" + ColorTable + "\\cf99 D}", u"D"_qs,
                 [](const QTextCharFormat& f) {
                     return !f.hasProperty(QTextFormat::ForegroundBrush);
                 }},
        CharCase{"PlainResets", R"({\rtf1 \b\i\fs40 a\plain P})", u"P"_qs,
                 [](const QTextCharFormat& f) {
                     return f.fontWeight() == QFont::Normal && !f.fontItalic() &&
                            f.fontPointSize() == 12.0;
                 }}),
    [](const testing::TestParamInfo<CharCase>& info) { return info.param.name; });

// ---- Paragraph formatting

struct BlockCase {
    const char* name;
    std::string rtf;
    QString at;
    std::function<bool(const QTextBlockFormat&)> holds;
};

void PrintTo(const BlockCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfBlockFormatTest : public testing::TestWithParam<BlockCase> {};

TEST_P(RtfBlockFormatTest, FormatsTheParagraph) {
    QTextDocument document;
    Load(GetParam().rtf, document);
    EXPECT_TRUE(GetParam().holds(BlockFormatOf(document, GetParam().at)));
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfBlockFormatTest,
    testing::Values(
        BlockCase{"Centered", R"({\rtf1 \qc C\par})", u"C"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.alignment() == Qt::AlignHCenter;
                  }},
        BlockCase{"RightAligned", R"({\rtf1 \qr R})", u"R"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.alignment() == Qt::AlignTrailing;
                  }},
        BlockCase{"Justified", R"({\rtf1 \qj J\par})", u"J"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.alignment() == Qt::AlignJustify;
                  }},
        BlockCase{"AlignmentAppliesAtParagraphEnd", R"({\rtf1 A\qc\par \pard B\par})", u"A"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.alignment() == Qt::AlignHCenter;
                  }},
        BlockCase{"PardResets", R"({\rtf1 \qc A\par\pard B\par})", u"B"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.alignment() == Qt::AlignLeading;
                  }},
        BlockCase{"IndentsInTwips", R"({\rtf1 \li720\ri360\fi-360 I\par})", u"I"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.leftMargin() == 48 && f.rightMargin() == 24 && f.textIndent() == -24;
                  }},
        BlockCase{"SpaceBeforeAndAfter", R"({\rtf1 \sb240\sa120 S\par})", u"S"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.topMargin() == 16 && f.bottomMargin() == 8;
                  }},
        BlockCase{"NegativeIndentKeptOnPage", R"({\rtf1\pard\fi-200\li-200 T\par})", u"T"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.leftMargin() == 0 && f.textIndent() == 0;
                  }},
        BlockCase{"RightToLeft", R"({\rtf1 \rtlpar R\par})", u"R"_qs,
                  [](const QTextBlockFormat& f) {
                      return f.layoutDirection() == Qt::RightToLeft;
                  }}),
    [](const testing::TestParamInfo<BlockCase>& info) { return info.param.name; });

// ---- Links

struct LinkCase {
    const char* name;
    std::string instruction;
    QString href; // empty: the result is not a link
};

void PrintTo(const LinkCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfLinkTest : public testing::TestWithParam<LinkCase> {};

TEST_P(RtfLinkTest, MakesOnlySafeLinksAnchors) {
    QTextDocument document;
    Load("{\\rtf1 {\\field{\\*\\fldinst " + GetParam().instruction + "}{\\fldrslt{click}}} after}",
         document);
    EXPECT_EQ(document.toPlainText(), u"click after"_qs);
    const QTextCharFormat link = FormatOf(document, u"click"_qs);
    EXPECT_EQ(link.isAnchor(), !GetParam().href.isEmpty());
    EXPECT_EQ(link.anchorHref(), GetParam().href);
    EXPECT_FALSE(FormatOf(document, u"after"_qs).isAnchor());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RtfLinkTest,
    testing::Values(
        LinkCase{"Https", R"(HYPERLINK "https://example.com/a")", u"https://example.com/a"_qs},
        LinkCase{"Http", R"({HYPERLINK "http://pandoc.org"})", u"http://pandoc.org"_qs},
        LinkCase{"Mailto", R"(HYPERLINK "mailto:a@b.org")", u"mailto:a@b.org"_qs},
        LinkCase{"Unquoted", R"(HYPERLINK https://x.org )", u"https://x.org"_qs},
        LinkCase{"TooltipSwitchSkipped", R"(HYPERLINK \\o "tip" "https://x.org")",
                 u"https://x.org"_qs},
        LinkCase{"LocalBookmarkIsNoLink", R"(HYPERLINK \\l "mark")", QString()},
        LinkCase{"JavascriptIsNoLink", R"x(HYPERLINK "javascript:alert(1)")x", QString()},
        LinkCase{"FileIsNoLink", R"(HYPERLINK "file:///etc/passwd")", QString()},
        LinkCase{"OtherFieldIsNoLink", R"(PAGE)", QString()}),
    [](const testing::TestParamInfo<LinkCase>& info) { return info.param.name; });

// ---- Pictures

std::string Hex(const QByteArray& bytes) {
    return bytes.toHex().toStdString();
}

QByteArray Encoded(const char* format) {
    QImage image(20, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

std::vector<QTextImageFormat> Images(const QTextDocument& document) {
    std::vector<QTextImageFormat> images;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                images.push_back(it.fragment().charFormat().toImageFormat());
            }
        }
    }
    return images;
}

TEST(RtfPictureTest, PngFromHexIsShownAtItsGoalSize) {
    QTextDocument document;
    Load("{\\rtf1 a{\\pict\\pngblip\\picw20\\pich10\\picwgoal1500\\pichgoal750 " +
             Hex(Encoded("PNG")) + "}b}",
         document);
    EXPECT_EQ(document.toPlainText(), u"a\uFFFCb"_qs);
    const auto images = Images(document);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width(), 100);
    EXPECT_EQ(images[0].height(), 50);
    const QImage image =
        document.resource(QTextDocument::ImageResource, QUrl(images[0].name())).value<QImage>();
    EXPECT_EQ(image.size(), QSize(20, 10));
}

TEST(RtfPictureTest, JpegFromBinaryIsShownAtItsOwnSizeScaled) {
    const QByteArray jpeg = Encoded("JPEG");
    QTextDocument document;
    Load("{\\rtf1 {\\pict\\jpegblip\\picscalex200\\picscaley50\\bin" + std::to_string(jpeg.size()) +
             " " + jpeg.toStdString() + "}}",
         document);
    const auto images = Images(document);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0].width(), 40);
    EXPECT_EQ(images[0].height(), 5);
}

TEST(RtfPictureTest, MetafilesAndDamagedPicturesAreLeftOutCleanly) {
    QTextDocument document;
    Load("{\\rtf1 a{\\pict\\wmetafile8 0100090000}b{\\pict\\pngblip 89504e47}c"
         "{\\*\\shppict{\\pict\\pngblip " +
             Hex(Encoded("PNG")) + "}}{\\nonshppict{\\pict\\wmetafile8 01}}}",
         document);
    EXPECT_EQ(document.toPlainText(), u"abc\uFFFC"_qs);
}

// A PNG signature and a header chunk (with its checksum) claiming width x height pixels.
QByteArray PngHeader(quint32 width, quint32 height) {
    QByteArray chunk("IHDR");
    for (const quint32 value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            chunk.append(char((value >> shift) & 0xFF));
        }
    }
    chunk.append("\x08\x06\x00\x00\x00", 5);
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : chunk) {
        crc ^= quint8(c);
        for (int bit = 0; bit < 8; ++bit) {
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
        }
    }
    crc ^= 0xFFFFFFFFu;
    QByteArray png("\x89PNG\r\n\x1a\n\x00\x00\x00\x0d", 12);
    png += chunk;
    for (int shift = 24; shift >= 0; shift -= 8) {
        png.append(char((crc >> shift) & 0xFF));
    }
    return png;
}

TEST(RtfPictureTest, HeaderClaimingEnormousSizeIsNotDecoded) {
    QTextDocument document;
    Load("{\\rtf1 a{\\pict\\pngblip " + Hex(PngHeader(1'000'000, 1'000'000)) + "}b}", document);
    EXPECT_EQ(document.toPlainText(), u"ab"_qs);
    EXPECT_TRUE(Images(document).empty());
}

TEST(RtfPictureTest, EnormousGoalSizeIsCapped) {
    QTextDocument document;
    Load("{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex99999 " +
             Hex(Encoded("PNG")) + "}}",
         document);
    const auto images = Images(document);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_LE(images[0].width(), 8192);
    EXPECT_GE(images[0].height(), 1);
}

// ---- Tables

TEST(RtfTableTest, RowsAndCellsBecomeATable) {
    QTextDocument document;
    Load(R"({\rtf1 Before\par\trowd\cellx1500\cellx3000\intbl A\cell B\cell\row)"
         R"(\trowd\cellx1500\cellx3000\intbl C\cell D\par E\cell\row\pard After\par})",
         document);
    EXPECT_EQ(document.toPlainText(), u"Before\nA\nB\nC\nD\nE\nAfter"_qs);
    QTextTable* table = nullptr;
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        table = qobject_cast<QTextTable*>(frame);
    }
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->rows(), 2);
    EXPECT_EQ(table->columns(), 2);
    QTextCursor cell = table->cellAt(1, 1).firstCursorPosition();
    cell.setPosition(table->cellAt(1, 1).lastPosition(), QTextCursor::KeepAnchor);
    EXPECT_EQ(cell.selectedText(), u"D\u2029E"_qs);
}

TEST(RtfTableTest, MoreCellsThanDefinedWidenTheTable) {
    QTextDocument document;
    Load(R"({\rtf1\trowd\cellx9000\pard\intbl A\cell B\cell C\cell\row\pard})", document);
    QTextTable* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), 3);
    EXPECT_EQ(table->rows(), 1);
}

TEST(RtfTableTest, OverWideRowIsCappedAndKeepsItsText) {
    std::string rtf = R"({\rtf1\trowd\cellx100\pard\intbl )";
    for (int i = 0; i < 200; ++i) {
        rtf += "c" + std::to_string(i) + "\\cell ";
    }
    rtf += R"(\row\pard end})";
    QTextDocument document;
    Load(rtf, document);
    QTextTable* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(table->columns(), int(rtf::MaxTableColumns));
    EXPECT_TRUE(document.toPlainText().contains(u"c199"_qs));
    EXPECT_TRUE(document.toPlainText().endsWith(u"end"_qs));
}

// ---- Display limits: what Qt could not lay out promptly is shown in pieces

std::vector<QString> BlockTexts(const QTextDocument& document) {
    std::vector<QString> texts;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        texts.push_back(block.text());
    }
    return texts;
}

TEST(RtfDisplayLimitTest, EnormousParagraphIsShownInPiecesWithItsWordsIntact) {
    std::string words;
    for (int i = 0; words.size() < 5 * MaxBlockCharacters; ++i) {
        words += "word" + std::to_string(i) + " ";
    }
    QTextDocument document;
    Load("{\\rtf1\\qc " + words + "\\par}", document);
    const std::vector<QString> blocks = BlockTexts(document);
    ASSERT_GE(blocks.size(), 5u);
    QString joined;
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        EXPECT_LE(std::size_t(blocks[i].size()), MaxBlockCharacters) << i;
        if (i + 1 < blocks.size()) {
            EXPECT_TRUE(blocks[i].endsWith(u' ')) << "piece " << i << " breaks a word";
        }
        joined += blocks[i];
    }
    EXPECT_EQ(joined, QString::fromStdString(words));
    // Every piece is laid out as the paragraph is: centred.
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter);
    }
}

TEST(RtfDisplayLimitTest, EnormousWordIsCutIntoPiecesOfTheLimit) {
    QTextDocument document;
    Load("{\\rtf1 " + std::string(3 * MaxBlockCharacters + 5, 'a') + "}", document);
    const std::vector<QString> blocks = BlockTexts(document);
    ASSERT_EQ(blocks.size(), 4u);
    EXPECT_EQ(std::size_t(blocks[0].size()), MaxBlockCharacters);
    EXPECT_EQ(blocks[3], u"aaaaa"_qs);
}

TEST(RtfDisplayLimitTest, ManyFormatChangesGoOnInAFurtherBlock) {
    std::string rtf = "{\\rtf1 ";
    for (std::size_t i = 0; i < 2 * MaxBlockRuns; ++i) {
        rtf += "{\\b x}y";
    }
    QTextDocument document;
    Load(rtf + "}", document);
    int blocks = 0;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next(), ++blocks) {
        int runs = 0;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            ++runs;
        }
        EXPECT_LE(std::size_t(runs), MaxBlockRuns);
    }
    EXPECT_EQ(blocks, 4); // two runs for each pair
    EXPECT_EQ(document.toPlainText().remove(u'\n').size(), qsizetype(4 * MaxBlockRuns));
}

TEST(RtfDisplayLimitTest, RunsInOneFormatAreMergedBeforeTheyReachQt) {
    std::string rtf = "{\\rtf1 ";
    for (int i = 0; i < 1000; ++i) {
        rtf += "{\\b x}";
    }
    QTextDocument document;
    Load(rtf + "}", document);
    int fragments = 0;
    for (auto it = document.begin().begin(); !it.atEnd(); ++it) {
        ++fragments;
    }
    EXPECT_EQ(fragments, 1);
}

TEST(RtfDisplayLimitTest, TablePastItsCellLimitGoesOnAsParagraphs) {
    std::string rtf = "{\\rtf1 ";
    const std::size_t rows = MaxTableBlocks + 20;
    for (std::size_t i = 0; i < rows; ++i) {
        rtf += "\\trowd\\cellx1000\\intbl r" + std::to_string(i) + "\\cell\\row ";
    }
    QTextDocument document;
    const RtfLoadResult result = Load(rtf + "\\pard after}", document);
    EXPECT_TRUE(result.tablesCut);
    QTextTable* table = qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(std::size_t(table->rows()), MaxTableBlocks);
    const QString text = document.toPlainText();
    EXPECT_TRUE(text.contains(QStringLiteral("\nr%1\n").arg(rows - 1))) << "every cell's text";
    EXPECT_TRUE(text.endsWith(u"after"_qs));
}

TEST(RtfDisplayLimitTest, OrdinaryTableIsNotCut) {
    QTextDocument document;
    EXPECT_FALSE(Load(R"({\rtf1\trowd\cellx100\intbl a\cell\row})", document).tablesCut);
}

// A paragraph begun in one part and ended in the next takes the format its end gives, though
// the two parts number their formats alike.
TEST(DocumentBuilderTest, ParagraphEndedInTheNextPartTakesItsFormat) {
    QTextDocument document;
    DocumentBuilder builder(&document);
    QTextBlockFormat left;
    left.setAlignment(Qt::AlignLeft);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    DocumentPart first;
    first.blockFormats = {left};
    first.charFormats = {QTextCharFormat()};
    first.text = u"text"_qs;
    first.steps = {{DocumentStep::Kind::BeginParagraph, 0, 0, 0},
                   {DocumentStep::Kind::Text, 0, 0, 4}};
    DocumentPart second;
    second.blockFormats = {centred};
    second.steps = {{DocumentStep::Kind::EndParagraph, 0, 0, 0}};
    for (const DocumentPart* part : {&first, &second}) {
        std::size_t next = 0;
        EXPECT_TRUE(builder.Apply(*part, next));
    }
    EXPECT_EQ(document.begin().blockFormat().alignment(), Qt::AlignHCenter);
}

} // namespace
} // namespace dapplex
