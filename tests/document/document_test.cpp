// The reader through the document pipeline (the recorder and the builder the view uses): text,
// character and paragraph formatting, links, pictures and tables as a QTextDocument holds
// them, the display limits, and a document built in slices.
#include "document/displaylimits.h"
#include "document/documentbuilder.h"
#include "document/documentrecorder.h"
#include "tests/support/wholedocument.h"

#include <QAbstractTextDocumentLayout>
#include <QBuffer>
#include <QByteArray>
#include <QChar>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QPalette>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextTable>
#include <QTextTableCell>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace dapplex {
namespace {

using testing_support::BuildWholeDocument;
using testing_support::WholeDocument;

WholeDocument Load(const std::string& rtf, QTextDocument& document) {
    return BuildWholeDocument(rtf, &document);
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

// What a format says about one property, in words a failure can show.
std::string Weight(const QTextCharFormat& f) {
    return f.fontWeight() == QFont::Bold ? "bold" : "weight " + std::to_string(f.fontWeight());
}
std::string Slant(const QTextCharFormat& f) {
    return f.fontItalic() ? "italic" : "upright";
}
std::string Lines(const QTextCharFormat& f) {
    return std::string(f.fontUnderline() ? "underlined" : "not underlined") +
           (f.fontStrikeOut() ? ", struck out" : "");
}
std::string Position(const QTextCharFormat& f) {
    switch (f.verticalAlignment()) {
    case QTextCharFormat::AlignSuperScript:
        return "superscript";
    case QTextCharFormat::AlignSubScript:
        return "subscript";
    default:
        return "on the line";
    }
}
std::string Capitals(const QTextCharFormat& f) {
    switch (f.fontCapitalization()) {
    case QFont::SmallCaps:
        return "small capitals";
    case QFont::AllUppercase:
        return "all capitals";
    default:
        return "as written";
    }
}
std::string PointSize(const QTextCharFormat& f) {
    return QString::number(f.fontPointSize()).toStdString() + " pt";
}
std::string Families(const QTextCharFormat& f) {
    return f.fontFamilies().toStringList().join(u", ").toStdString();
}
std::string Colour(const QTextCharFormat& f, QTextFormat::Property property) {
    return f.hasProperty(property) ? f.brushProperty(property).color().name().toStdString()
                                   : "none";
}
std::string Foreground(const QTextCharFormat& f) {
    return Colour(f, QTextFormat::ForegroundBrush);
}
std::string Background(const QTextCharFormat& f) {
    return Colour(f, QTextFormat::BackgroundBrush);
}
std::string Plain(const QTextCharFormat& f) {
    return Weight(f) + ", " + Slant(f) + ", " + PointSize(f);
}

struct CharCase {
    const char* name;
    std::string rtf;
    QString at; // text whose first character is checked
    std::function<std::string(const QTextCharFormat&)> property;
    std::string expected;
};

void PrintTo(const CharCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfCharFormatTest : public testing::TestWithParam<CharCase> {};

TEST_P(RtfCharFormatTest, FormatsTheRun) {
    QTextDocument document;
    Load(GetParam().rtf, document);
    EXPECT_EQ(GetParam().property(FormatOf(document, GetParam().at)), GetParam().expected);
}

const std::string ColorTable = R"({\colortbl;\red255\green0\blue0;\red0\green0\blue255;})";

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfCharFormatTest,
    testing::Values(
        CharCase{"Bold", R"({\rtf1 a\b B\b0 c})", u"B"_qs, Weight, "bold"},
        CharCase{"BoldZeroEnds", R"({\rtf1 a\b B\b0 c})", u"c"_qs, Weight, "weight 400"},
        CharCase{"Italic", R"({\rtf1 {\i I}})", u"I"_qs, Slant, "italic"},
        CharCase{"GroupEndRestoresFormat", R"({\rtf1 {\i I}n})", u"n"_qs, Slant, "upright"},
        CharCase{"Underline", R"({\rtf1 \ul U\ulnone n})", u"U"_qs, Lines, "underlined"},
        CharCase{"UnderlineNoneEnds", R"({\rtf1 \ul U\ulnone n})", u"n"_qs, Lines,
                 "not underlined"},
        CharCase{"StrikeThrough", R"({\rtf1 \strike S})", u"S"_qs, Lines,
                 "not underlined, struck out"},
        CharCase{"Superscript", R"({\rtf1 x\super 2\nosupersub y})", u"2"_qs, Position,
                 "superscript"},
        CharCase{"NoSuperscriptEnds", R"({\rtf1 x\super 2\nosupersub y})", u"y"_qs, Position,
                 "on the line"},
        CharCase{"Subscript", R"({\rtf1 H\sub 2})", u"2"_qs, Position, "subscript"},
        CharCase{"SmallCapitals", R"({\rtf1 \scaps Small})", u"Small"_qs, Capitals,
                 "small capitals"},
        CharCase{"AllCapitals", R"({\rtf1 \caps all})", u"all"_qs, Capitals, "all capitals"},
        CharCase{"FontSizeInHalfPoints", R"({\rtf1 \fs25 T})", u"T"_qs, PointSize, "12.5 pt"},
        CharCase{"DefaultSizeIsTwelvePoints", R"({\rtf1 T})", u"T"_qs, PointSize, "12 pt"},
        CharCase{"FontFromTable",
                 R"({\rtf1{\fonttbl{\f0 Arial;}{\f1\froman Times New Roman;}}\f1 T})", u"T"_qs,
                 Families, "Times New Roman"},
        CharCase{"TextColorFromTable", "{\\rtf1" + ColorTable + "\\cf1 R}", u"R"_qs, Foreground,
                 "#ff0000"},
        CharCase{"ColorZeroIsDefault", "{\\rtf1" + ColorTable + "\\cf1\\cf0 D}", u"D"_qs,
                 Foreground, "none"},
        CharCase{"HighlightFromTable", "{\\rtf1" + ColorTable + "\\highlight2 H}", u"H"_qs,
                 Background, "#0000ff"},
        CharCase{"ColorOutOfTableIsDefault", "{\\rtf1" + ColorTable + "\\cf99 D}", u"D"_qs,
                 Foreground, "none"},
        CharCase{"PlainResets", R"({\rtf1 \b\i\fs40 a\plain P})", u"P"_qs, Plain,
                 "weight 400, upright, 12 pt"}),
    [](const testing::TestParamInfo<CharCase>& info) { return info.param.name; });

// ---- Paragraph formatting

std::string Alignment(const QTextBlockFormat& f) {
    switch (f.alignment()) {
    case Qt::AlignHCenter:
        return "centred";
    case Qt::AlignTrailing:
        return "to the end";
    case Qt::AlignJustify:
        return "justified";
    case Qt::AlignLeading:
        return "to the start";
    default:
        return "aligned " + std::to_string(int(f.alignment()));
    }
}
std::string Indents(const QTextBlockFormat& f) {
    return "left " + std::to_string(int(f.leftMargin())) + ", right " +
           std::to_string(int(f.rightMargin())) + ", first line " +
           std::to_string(int(f.textIndent()));
}
std::string Spacing(const QTextBlockFormat& f) {
    return "before " + std::to_string(int(f.topMargin())) + ", after " +
           std::to_string(int(f.bottomMargin()));
}
std::string Direction(const QTextBlockFormat& f) {
    return f.layoutDirection() == Qt::RightToLeft ? "right to left" : "as the desktop";
}

struct BlockCase {
    const char* name;
    std::string rtf;
    QString at;
    std::function<std::string(const QTextBlockFormat&)> property;
    std::string expected;
};

void PrintTo(const BlockCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfBlockFormatTest : public testing::TestWithParam<BlockCase> {};

TEST_P(RtfBlockFormatTest, FormatsTheParagraph) {
    QTextDocument document;
    Load(GetParam().rtf, document);
    EXPECT_EQ(GetParam().property(BlockFormatOf(document, GetParam().at)), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfBlockFormatTest,
    testing::Values(BlockCase{"Centered", R"({\rtf1 \qc C\par})", u"C"_qs, Alignment, "centred"},
                    BlockCase{"RightAligned", R"({\rtf1 \qr R})", u"R"_qs, Alignment, "to the end"},
                    BlockCase{"Justified", R"({\rtf1 \qj J\par})", u"J"_qs, Alignment, "justified"},
                    BlockCase{"AlignmentAppliesAtParagraphEnd", R"({\rtf1 A\qc\par \pard B\par})",
                              u"A"_qs, Alignment, "centred"},
                    BlockCase{"PardResets", R"({\rtf1 \qc A\par\pard B\par})", u"B"_qs, Alignment,
                              "to the start"},
                    BlockCase{"IndentsInTwips", R"({\rtf1 \li720\ri360\fi-360 I\par})", u"I"_qs,
                              Indents, "left 48, right 24, first line -24"},
                    BlockCase{"SpaceBeforeAndAfter", R"({\rtf1 \sb240\sa120 S\par})", u"S"_qs,
                              Spacing, "before 16, after 8"},
                    BlockCase{"NegativeIndentKeptOnPage", R"({\rtf1\pard\fi-200\li-200 T\par})",
                              u"T"_qs, Indents, "left 0, right 0, first line 0"},
                    BlockCase{"RightToLeft", R"({\rtf1 \rtlpar R\par})", u"R"_qs, Direction,
                              "right to left"}),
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

// A link's address is kept in its format once, with no tooltip of its own (the view shows the
// address on hover), and every character of it counts against the memory the page may take: a
// document of very many long targets is shown as far as that memory goes.
TEST(RtfLinkLimitTest, LongTargetsCountAgainstTheMemoryThePageMayTake) {
    const std::string target = "https://example.org/" + std::string(8'000, 'x');
    std::string rtf = "{\\rtf1 ";
    const int links = 2'000;
    for (int i = 0; i < links; ++i) {
        rtf += "{\\field{\\*\\fldinst HYPERLINK \"" + target + std::to_string(i) +
               "\"}{\\fldrslt link}} ";
    }
    QTextDocument document;
    EXPECT_TRUE(Load(rtf + "}", document).outcome.cutShort);
    QSet<QString> shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (format.isAnchor()) {
                shown.insert(format.anchorHref());
                EXPECT_FALSE(format.hasProperty(QTextFormat::TextToolTip));
            }
        }
    }
    // Each takes its target in the load's table and its address twice in Qt's: three times its
    // length, two bytes a character.
    const std::size_t perLink = FormatBytes + 3 * 2 * target.size();
    EXPECT_LE(std::size_t(shown.size()), MaxShownBytes / perLink + 1);
    EXPECT_GT(std::size_t(shown.size()), MaxShownBytes / perLink / 2);
}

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

// A picture as the document shows it: the size it is drawn at, and the size of the image.
struct Shown {
    double width;
    double height;
    QSize image;
    friend bool operator==(const Shown&, const Shown&) = default;
};

void PrintTo(const Shown& shown, std::ostream* out) {
    *out << shown.width << " x " << shown.height << " (image " << shown.image.width() << " x "
         << shown.image.height() << ")";
}

std::vector<Shown> Pictures(const QTextDocument& document) {
    std::vector<Shown> shown;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            if (it.fragment().charFormat().isImageFormat()) {
                const QTextImageFormat format = it.fragment().charFormat().toImageFormat();
                const QImage image =
                    document.resource(QTextDocument::ImageResource, QUrl(format.name()))
                        .value<QImage>();
                shown.push_back({format.width(), format.height(), image.size()});
            }
        }
    }
    return shown;
}

struct PictureCase {
    const char* name;
    std::string rtf;
    QString text; // U+FFFC where a picture stands
    std::vector<Shown> pictures;
};

void PrintTo(const PictureCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfPictureTest : public testing::TestWithParam<PictureCase> {};

TEST_P(RtfPictureTest, ShowsThePicturesThatCanBeShownAtTheirSize) {
    QTextDocument document;
    Load(GetParam().rtf, document);
    EXPECT_EQ(document.toPlainText(), GetParam().text);
    EXPECT_EQ(Pictures(document), GetParam().pictures);
}

const QSize Drawn(20, 10); // the size of the pictures Encoded makes

// A picture of width x height pixels, of one colour, as RTF hex: a few kilobytes.
std::string LargePicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return "{\\pict\\pngblip " + Hex(bytes) + "}";
}

const QSize Placeholder(32, 24); // the size of the picture placeholder

INSTANTIATE_TEST_SUITE_P(
    Snippets, RtfPictureTest,
    testing::Values(
        PictureCase{"PngFromHexAtItsGoalSize",
                    "{\\rtf1 a{\\pict\\pngblip\\picw20\\pich10\\picwgoal1500\\pichgoal750 " +
                        Hex(Encoded("PNG")) + "}b}",
                    u"a\uFFFCb"_qs,
                    {{100, 50, Drawn}}},
        PictureCase{"JpegFromBinaryAtItsOwnSizeScaled",
                    "{\\rtf1 {\\pict\\jpegblip\\picscalex200\\picscaley50\\bin" +
                        std::to_string(Encoded("JPEG").size()) + " " +
                        Encoded("JPEG").toStdString() + "}}",
                    u"\uFFFC"_qs,
                    {{40, 5, Drawn}}},
        // Width from the goal times the scale, capped; height from the picture, as its goal
        // is no size.
        PictureCase{"EnormousGoalSizeIsCapped",
                    "{\\rtf1 {\\pict\\pngblip\\picwgoal2147483647\\pichgoal-5\\picscalex99999 " +
                        Hex(Encoded("PNG")) + "}}",
                    u"\uFFFC"_qs,
                    {{double(MaxShownImageSide), 10, Drawn}}},
        PictureCase{"HeaderClaimingEnormousSizeIsNotDecoded",
                    "{\\rtf1 a{\\pict\\pngblip " + Hex(PngHeader(1'000'000, 1'000'000)) + "}b}",
                    u"ab"_qs,
                    {}},
        // Two pictures take all the pixels a document may show: a third is the placeholder, and
        // the text after it is shown.
        PictureCase{
            "PicturePastTheDocumentsPixelsIsAPlaceholder",
            "{\\rtf1 a" + LargePicture(2048, 2048) + LargePicture(2048, 2048) +
                LargePicture(2048, 2048) + "b " + std::string(2'000, 'c') + "}",
            u"a\uFFFC\uFFFC\uFFFCb "_qs + QString(2'000, u'c'),
            {{2048, 2048, {2048, 2048}}, {2048, 2048, {2048, 2048}}, {32, 24, Placeholder}}},
        PictureCase{"MetafilesAndDamagedPicturesAreLeftOut",
                    "{\\rtf1 a{\\pict\\wmetafile8 0100090000}b{\\pict\\pngblip 89504e47}c"
                    "{\\*\\shppict{\\pict\\pngblip " +
                        Hex(Encoded("PNG")) + "}}{\\nonshppict{\\pict\\wmetafile8 01}}}",
                    u"abc\uFFFC"_qs,
                    {{20, 10, Drawn}}}),
    [](const testing::TestParamInfo<PictureCase>& info) { return info.param.name; });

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
        // Appended piece by piece: GCC 12 at -O3 warns wrongly about "c" + std::string
        // (https://gcc.gnu.org/bugzilla/show_bug.cgi?id=105651).
        rtf += 'c';
        rtf += std::to_string(i);
        rtf += "\\cell ";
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

QTextTable* FirstTable(const QTextDocument& document) {
    return qobject_cast<QTextTable*>(document.rootFrame()->childFrames().value(0));
}

// The text of every cell of table, in reading order.
QString TableText(QTextTable* table) {
    QTextCursor cursor = table->firstCursorPosition();
    cursor.setPosition(table->lastPosition(), QTextCursor::KeepAnchor);
    return cursor.selection().toPlainText();
}

std::string Words(std::size_t length) {
    std::string words;
    for (int i = 0; words.size() < length; ++i) {
        words += "word" + std::to_string(i) + " ";
    }
    words.resize(length);
    return words;
}

TEST(RtfDisplayLimitTest, EnormousParagraphIsShownInPiecesWithItsWordsIntact) {
    const std::string words = Words(5 * MaxBlockCharacters) + " ";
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

// Where the pieces of a word with no place to break end is the text scan's (textscan_test.cpp); a
// piece that takes too long to lay out is split further. Every character is shown, in blocks no
// longer than the limit.
TEST(RtfDisplayLimitTest, EnormousWordIsShownWholeInPiecesNoLongerThanTheLimit) {
    const std::string word(3 * MaxBlockCharacters + 5, 'a');
    QTextDocument document;
    Load("{\\rtf1 " + word + "}", document);
    const std::vector<QString> blocks = BlockTexts(document);
    EXPECT_GE(blocks.size(), 4u);
    QString joined;
    for (const QString& block : blocks) {
        EXPECT_LE(std::size_t(block.size()), MaxBlockCharacters);
        joined += block;
    }
    EXPECT_EQ(joined, QString::fromStdString(word));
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
    // Two runs for each pair; at least, for a block is also split where laying it out took too
    // long, as it may on a busy machine.
    EXPECT_GE(blocks, 4);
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

// Qt shapes a character it draws as one (a letter and its marks, a syllable of conjoining jamo) as
// a whole, in time that grows with the square of its length: one longer than
// MaxGraphemeCharacters goes on in a further block, as Qt's own boundary finder tells where it
// ends, and every character of the text is still shown.
struct GraphemeCase {
    const char* name;
    std::string rtf; // the paragraph
    QString text;    // what it shows, its blocks put together
    bool split;      // whether it is shown in more than one block
};

void PrintTo(const GraphemeCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfGraphemeLimitTest : public testing::TestWithParam<GraphemeCase> {};

// The length of the longest grapheme cluster of text, in UTF-16 units.
qsizetype LongestGrapheme(const QString& text) {
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    qsizetype longest = 0;
    qsizetype start = 0;
    for (qsizetype next = graphemes.toNextBoundary(); next >= 0;
         next = graphemes.toNextBoundary()) {
        longest = std::max(longest, next - start);
        start = next;
    }
    return longest;
}

std::string Repeated(const std::string& piece, std::size_t times) {
    std::string all;
    for (std::size_t i = 0; i < times; ++i) {
        all += piece;
    }
    return all;
}

TEST_P(RtfGraphemeLimitTest, ShowsEveryCharacterInBlocksOfShortGraphemes) {
    QTextDocument document;
    Load("{\\rtf1 " + GetParam().rtf + "}", document);
    const std::vector<QString> blocks = BlockTexts(document);
    QString joined;
    for (const QString& block : blocks) {
        EXPECT_LE(LongestGrapheme(block), qsizetype(MaxGraphemeCharacters)) << block.size();
        joined += block;
    }
    EXPECT_EQ(joined, GetParam().text);
    EXPECT_EQ(blocks.size() > 1, GetParam().split) << blocks.size() << " blocks";
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RtfGraphemeLimitTest,
    testing::Values(
        GraphemeCase{
            "ManyMarksOnALetter", "a" + Repeated("\\u769?", 3 * MaxGraphemeCharacters) + " b",
            u"a"_qs + QString(qsizetype(3 * MaxGraphemeCharacters), QChar(0x301)) + u" b"_qs, true},
        // Conjoining jamo are letters, and halfwidth sound marks extend what they follow: no mark
        // among them, and still one cluster each.
        GraphemeCase{"LeadingJamo", Repeated("\\u4352?", 200), QString(200, QChar(0x1100)), true},
        GraphemeCase{"HalfwidthSoundMarks", "\\u65398?" + Repeated("\\u65438?", 200),
                     QChar(0xFF76) + QString(200, QChar(0xFF9E)), true},
        // A cluster that goes on from one run into the next is one cluster all the same.
        GraphemeCase{"MarksAcrossRuns",
                     "a" + Repeated("{\\b\\u769?}\\u769?", MaxGraphemeCharacters),
                     u"a"_qs + QString(qsizetype(2 * MaxGraphemeCharacters), QChar(0x301)), true},
        GraphemeCase{"OrdinaryAccentsStayInOneBlock", Repeated("e\\u769? ", 2'000),
                     QString(u"e\u0301 "_qs).repeated(2'000), false}),
    [](const testing::TestParamInfo<GraphemeCase>& info) { return info.param.name; });

// The RTF of a table of rows x cells, each cell holding text and its place, and what the cells
// hold, one after the other.
struct Table {
    std::string rtf;
    std::string text;
};

Table Rows(std::size_t rows, std::size_t cells, const std::string& text) {
    Table table;
    for (std::size_t row = 0; row < rows; ++row) {
        table.rtf += "\\trowd";
        for (std::size_t cell = 0; cell < cells; ++cell) {
            table.rtf += "\\cellx" + std::to_string(150 * (cell + 1));
        }
        table.rtf += "\\intbl ";
        for (std::size_t cell = 0; cell < cells; ++cell) {
            const std::string content = text + std::to_string(row) + "." + std::to_string(cell);
            table.rtf += content + " \\cell ";
            table.text += content + " ";
        }
        table.rtf += "\\row\n";
    }
    return table;
}

Table OneCell(const std::string& content, const std::string& text) {
    return {"\\trowd\\cellx5000\\intbl " + content + "\\cell\\row", text};
}

std::string Paragraphs(int count, bool asRtf) {
    std::string paragraphs;
    for (int i = 0; i < count; ++i) {
        paragraphs += "paragraph " + std::to_string(i) + (asRtf ? "\\par " : " ");
    }
    return paragraphs;
}

// Text without its white space: what is left when only where lines break may differ.
QString Squeezed(QString text) {
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Qt lays a line out for ever once it would end past 2^23 pixels from the top. What no page of
// the view's size can show is clamped before Qt sees it (a font taller than the view, spacing
// past its height), and a document that comes to MaxShownHeight, as laid out, is shown up to
// there, with the note that the rest is left out. Qt lays every one of them out, promptly.
struct HeightCase {
    const char* name;
    std::string start;     // of the document
    std::string paragraph; // repeated
    int times;
    bool cutShort;
};

void PrintTo(const HeightCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfHeightLimitTest : public testing::TestWithParam<HeightCase> {};

TEST_P(RtfHeightLimitTest, ShowsADocumentUpToAHeightThatCanBeLaidOut) {
    std::string rtf = "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}" + GetParam().start;
    for (int i = 0; i < GetParam().times; ++i) {
        rtf += GetParam().paragraph;
    }
    QTextDocument document;
    EXPECT_EQ(Load(rtf + "}", document).outcome.cutShort, GetParam().cutShort);
    document.setTextWidth(PageMetrics{}.width);
    const double height = document.documentLayout()->documentSize().height();
    EXPECT_LT(height, MaxShownHeight);
    if (GetParam().cutShort) {
        EXPECT_GT(height, MaxShownHeight / 2) << "far more is left out than must be";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RtfHeightLimitTest,
    testing::Values(
        HeightCase{"HugeFont", "", "{\\fs2000 s}\\par ", 50'000, true},
        // Within the character limit, but each a line of its own.
        HeightCase{"LineBreaks", "", "a\\line ", 700'000, true},
        // Empty paragraphs in the largest font there is: each as high as the view at most.
        HeightCase{"EmptyParagraphsInAHugeFont", "\\pard\\fs3276 W\\par", "\\par ", 8'000, false},
        // Spacing of 22 inches, given at each paragraph's end.
        HeightCase{"SpacingGivenAtTheEnd", "",
                   "\\pard Short paragraph.\\sb31680\\sa31680\\qc\\par ", 5'000, false},
        HeightCase{"SpacingPastTheHeightLimit", "",
                   "\\pard Short paragraph.\\sb31680\\sa31680\\qc\\par ", 30'000, true}),
    [](const testing::TestParamInfo<HeightCase>& info) { return info.param.name; });

struct TableLimitCase {
    const char* name;
    Table table;
};

void PrintTo(const TableLimitCase& row, std::ostream* out) {
    *out << row.name;
}

class RtfTableLimitTest : public testing::TestWithParam<TableLimitCase> {};

// A table past its limit is shown as a table up to it, and the rest as paragraphs below, with
// every word kept in its place.
TEST_P(RtfTableLimitTest, GoesOnAsParagraphsPastItsLimit) {
    QTextDocument document;
    const WholeDocument whole =
        Load("{\\rtf1 before\\par " + GetParam().table.rtf + "\\pard after}", document);
    EXPECT_TRUE(whole.outcome.tablesCut);
    QTextTable* table = FirstTable(document);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(document.rootFrame()->childFrames().size(), 1);
    EXPECT_LE(std::size_t(TableText(table).size()), MaxTableSize);
    EXPECT_EQ(Squeezed(document.toPlainText()),
              Squeezed(QString::fromStdString("before " + GetParam().table.text + " after")));
    EXPECT_TRUE(document.toPlainText().startsWith(u"before\n"));
    EXPECT_TRUE(document.toPlainText().endsWith(u"after"));
}

INSTANTIATE_TEST_SUITE_P(
    Shapes, RtfTableLimitTest,
    testing::Values(
        TableLimitCase{"ManyRows", Rows(1'000, 1, "r")},
        TableLimitCase{"ManyWideRows", Rows(40, 64, "c")},
        // Text piled into a few cells: what counts is what the cells hold, not how many.
        TableLimitCase{"LongCells", Rows(3, 8, Words(MaxTableSize / 4))},
        TableLimitCase{"ParagraphInACell",
                       OneCell(Words(5 * MaxTableSize), Words(5 * MaxTableSize))},
        TableLimitCase{"ParagraphsInACell",
                       OneCell(Paragraphs(5'000, true), Paragraphs(5'000, false))}),
    [](const testing::TestParamInfo<TableLimitCase>& info) { return info.param.name; });

// Each table is a frame, and adding one costs time that grows with the frames before it.
TEST(RtfDisplayLimitTest, TablesPastTheirLimitAreShownAsParagraphs) {
    std::string rtf = "{\\rtf1 ";
    for (std::size_t i = 0; i < MaxShownTables + 5; ++i) {
        rtf +=
            "\\trowd\\cellx1000\\intbl t" + std::to_string(i) + "\\cell\\row\\pard between\\par\n";
    }
    QTextDocument document;
    EXPECT_TRUE(Load(rtf + "end}", document).outcome.tablesCut);
    EXPECT_EQ(std::size_t(document.rootFrame()->childFrames().size()), MaxShownTables);
    EXPECT_TRUE(document.toPlainText().contains(QStringLiteral("\nt%1\n").arg(MaxShownTables + 4)));
    EXPECT_TRUE(document.toPlainText().endsWith(u"end"));
}

// The part of a paragraph below a cut table keeps the paragraph's format.
TEST(RtfDisplayLimitTest, AParagraphCutWithItsTableGoesOnBelowInItsFormat) {
    QTextDocument document;
    Load("{\\rtf1\\trowd\\cellx5000\\intbl\\qc " + Words(2 * MaxTableSize) + "\\cell\\row\\pard}",
         document);
    QTextTable* table = FirstTable(document);
    ASSERT_NE(table, nullptr);
    const QTextBlock below = document.findBlock(table->lastPosition() + 1);
    ASSERT_TRUE(below.isValid());
    EXPECT_FALSE(below.text().isEmpty());
    EXPECT_EQ(below.blockFormat().alignment(), Qt::AlignHCenter);
}

// A table is cut by what laying it out took: this one takes a small part of the limit even under
// the sanitizers, on a machine busy with other tests.
TEST(RtfDisplayLimitTest, OrdinaryTableIsNotCut) {
    QTextDocument document;
    EXPECT_FALSE(Load("{\\rtf1 " + Rows(10, 4, "cell").rtf + "}", document).outcome.tablesCut);
    EXPECT_EQ(FirstTable(document)->rows(), 10);
}

// ---- A document built in slices

std::vector<StepBatch> Record(const std::string& rtf) {
    return testing_support::RecordBatches(rtf);
}

// Builds the batches into document in slices of at most sliceCost each, as the view does; calls
// each with the document after every slice.
void BuildInSlices(std::vector<StepBatch> batches, QTextDocument& document, std::size_t sliceCost,
                   const std::function<void()>& each = {}) {
    document.setUndoRedoEnabled(false);
    DocumentBuilder builder(&document);
    for (StepBatch& batch : batches) {
        builder.TakeFormats(batch);
        std::size_t next = 0;
        bool done = false;
        while (!done) {
            DocumentBuilder::Slice slice;
            slice.cost = sliceCost;
            done = builder.Apply(batch, next, slice);
            if (each) {
                each();
            }
        }
    }
}

// What a document is, block by block: text, alignment and indent, and whether in a table.
std::vector<std::string> Shape(const QTextDocument& document) {
    std::vector<std::string> shape;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QTextBlockFormat format = block.blockFormat();
        shape.push_back(block.text().toStdString() + " | " + Alignment(format) + ", " +
                        Indents(format) +
                        (QTextCursor(block).currentTable() ? ", in a table" : ""));
    }
    return shape;
}

// Slices end anywhere: inside a table and a cell, between the pieces of a paragraph, and in the
// middle of giving a long paragraph the format its end gives. The document is the same.
TEST(DocumentBuilderTest, ADocumentBuiltInTheSmallestSlicesIsTheSameAsBuiltWhole) {
    const std::string rtf =
        "{\\rtf1 Before\\par " + Rows(3, 4, "cell").rtf + "\\pard " +
        Words(3 * MaxBlockCharacters) + "\\qc\\li720\\par\\pard\\trowd\\cellx5000\\intbl " +
        Words(2 * MaxTableSize) + "\\qr\\cell\\row\\pard {\\b bold} end\\qj\\par}";
    // One record for both: where the reading thread splits a block depends on how long it took.
    const std::vector<StepBatch> batches = Record(rtf);
    QTextDocument whole;
    BuildInSlices(batches, whole, std::numeric_limits<std::size_t>::max());
    QTextDocument sliced;
    BuildInSlices(batches, sliced, 1);
    EXPECT_EQ(Shape(sliced), Shape(whole));
    EXPECT_EQ(sliced.toPlainText(), whole.toPlainText());
}

// A paragraph whose end gives it another format than it began in (alignment, indents) is held
// until its end, so that each of its blocks goes into the document once, in the format it ends
// in, however many batches it spans: no block is laid out in one format and then again in
// another.
TEST(DocumentBuilderTest, ALateFormatIsThereFromTheFirstSliceOfEachBlock) {
    const std::string rtf = "{\\rtf1 " + Words(10 * MaxBlockCharacters) + "\\qc\\par}";
    const std::vector<StepBatch> batches = Record(rtf);
    EXPECT_GT(batches.size(), 2u) << "the paragraph spans batches";
    QTextDocument document;
    int slices = 0;
    BuildInSlices(batches, document, 1, [&] {
        ++slices;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
            if (!block.text().isEmpty()) {
                EXPECT_EQ(block.blockFormat().alignment(), Qt::AlignHCenter)
                    << "block " << block.blockNumber() << " after slice " << slices;
            }
        }
    });
    EXPECT_GE(document.blockCount(), 10);
    EXPECT_GE(slices, document.blockCount()) << "each block is a piece of its own";
}

// The reading thread starts over in a new document between the pieces of a paragraph; the piece
// it lays out first there goes on in the paragraph's format, as in the view, where it follows
// the paragraph's blocks, and not in the new document's own.
TEST(DocumentBuilderTest, APieceFirstInANewDocumentGoesOnInItsParagraphsFormat) {
    StepBatch batch;
    batch.text = u"first second"_qs;
    const auto step = [](DocumentStep::Kind kind, std::uint32_t offset, std::uint32_t length) {
        DocumentStep made;
        made.kind = kind;
        made.offset = offset;
        made.length = length;
        return made;
    };
    batch.steps = {step(DocumentStep::Kind::BeginParagraph, 0, 0),
                   step(DocumentStep::Kind::Text, 0, 6), step(DocumentStep::Kind::Piece, 0, 0),
                   step(DocumentStep::Kind::Text, 6, 6)};
    QTextDocument first;
    DocumentBuilder builder(&first);
    QTextCharFormat plain;
    builder.AddCharFormat(plain);
    QTextBlockFormat centred;
    centred.setAlignment(Qt::AlignHCenter);
    builder.AddBlockFormat(centred);
    builder.ApplySteps(batch, 0, 2);
    QTextDocument second;
    builder.StartOver(&second);
    builder.ApplySteps(batch, 2, 4);
    EXPECT_EQ(second.toPlainText(), u"second"_qs);
    EXPECT_EQ(second.lastBlock().blockFormat().alignment(), Qt::AlignHCenter);
    EXPECT_EQ(second.blockCount(), 1) << "the piece takes the new document's empty block";
}

// Every piece comes with what laying it out took on the reading thread, and a slice never ends
// inside one: a block, a whole table, the making of some fonts. The steps inside a piece have no
// cost of their own, and a batch begins with a piece.
TEST(DocumentBuilderTest, EveryPieceIsMeasuredAndNoPieceIsSplitAcrossBatches) {
    using Kind = DocumentStep::Kind;
    const std::string rtf = "{\\rtf1 Before\\par " + Rows(3, 4, "cell").rtf + "\\pard " +
                            Words(3 * MaxBlockCharacters) + "\\par {\\b bold} end\\par}";
    int pieces = 0;
    for (const StepBatch& batch : Record(rtf)) {
        ASSERT_FALSE(batch.steps.empty());
        EXPECT_GT(batch.steps.front().cost, 0u) << "a batch begins with a piece";
        bool inTable = false;
        for (const DocumentStep& step : batch.steps) {
            const bool begins =
                step.kind == Kind::BeginTable || step.kind == Kind::LoadFonts ||
                (!inTable && (step.kind == Kind::BeginParagraph || step.kind == Kind::Piece));
            EXPECT_EQ(step.cost > 0, begins) << "step of kind " << int(step.kind);
            pieces += begins ? 1 : 0;
            inTable = (inTable || step.kind == Kind::BeginTable) && step.kind != Kind::EndTable;
        }
        EXPECT_FALSE(inTable) << "a table ends in the batch it begins in";
    }
    EXPECT_GE(pieces, 7) << "before, the table, three blocks and two paragraphs";
}

} // namespace
} // namespace dapplex
