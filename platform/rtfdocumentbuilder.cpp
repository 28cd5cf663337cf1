#include "platform/rtfdocumentbuilder.h"

#include "platform/linkpolicy.h"
#include "platform/twips.h"

#include <QBrush>
#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QPalette>
#include <QTextBlockFormat>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextLength>
#include <QTextOption>
#include <QTextTable>
#include <QTextTableCell>
#include <QTextTableFormat>
#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <utility>
#include <vector>

namespace dapplex {

namespace {

// A picture is decoded only when its header claims at most this many pixels (64 MB of image at
// four bytes a pixel): a few bytes of PNG header can claim a size no memory holds.
constexpr qint64 MaxImagePixels = 16LL * 1024 * 1024;

// All pictures of one document together; past this, further pictures are left out.
constexpr qint64 MaxDocumentImagePixels = 64LL * 1024 * 1024;

// Pictures are shown at most this wide or high (in pixels), whatever size the document asks for.
constexpr int MaxShownImageSide = 8192;

// Indents and spacing past this (in twips, about 11 m) are damage; keep them off the layout.
constexpr int MaxLength = 16 * 1024 * 1024;

int Pixels(int twips) {
    return TwipsToPixels(std::clamp(twips, -MaxLength, MaxLength));
}

QColor ToQColor(const rtf::Color& color) {
    return {color.red, color.green, color.blue};
}

QString ToQString(std::u16string_view text) {
    return QString(reinterpret_cast<const QChar*>(text.data()), qsizetype(text.size()));
}

QTextBlockFormat ToBlockFormat(const rtf::ParagraphFormat& format) {
    QTextBlockFormat block;
    switch (format.alignment) {
    case rtf::Alignment::Left:
        block.setAlignment(Qt::AlignLeading);
        break;
    case rtf::Alignment::Right:
        block.setAlignment(Qt::AlignTrailing);
        break;
    case rtf::Alignment::Center:
        block.setAlignment(Qt::AlignHCenter);
        break;
    case rtf::Alignment::Justify:
        block.setAlignment(Qt::AlignJustify);
        break;
    }
    if (format.rightToLeft) {
        block.setLayoutDirection(Qt::RightToLeft);
    }
    // Qt measures the first-line indent from the left margin, as RTF does; neither may push
    // text left of the page.
    const int left = std::max(0, Pixels(format.leftIndent));
    const int first = std::max(-left, Pixels(format.firstLineIndent));
    block.setLeftMargin(left);
    block.setTextIndent(first);
    if (first < 0) {
        // A hanging indent holds a list label; word processors stop its tab where the text
        // of the following lines begins.
        block.setTabPositions({QTextOption::Tab(left, QTextOption::LeftTab)});
    }
    block.setRightMargin(std::max(0, Pixels(format.rightIndent)));
    block.setTopMargin(std::max(0, Pixels(format.spaceBefore)));
    block.setBottomMargin(std::max(0, Pixels(format.spaceAfter)));
    return block;
}

} // namespace

RtfDocumentBuilder::RtfDocumentBuilder(QTextDocument* document)
    : document_(document)
    , cursor_(document) {
    cursor_.movePosition(QTextCursor::End);
}

void RtfDocumentBuilder::Font(int number, std::u16string_view name, rtf::FontFamily family) {
    if (!name.empty()) {
        fontFamilies_[number] = ToQString(name);
    }
    Q_UNUSED(family);
    haveLastFormat_ = false;
}

const QTextCharFormat& RtfDocumentBuilder::CharFormat(const rtf::CharFormat& format,
                                                      std::u16string_view link) {
    if (haveLastFormat_ && format == lastFormat_ && link == lastLink_) {
        return lastQtFormat_;
    }
    QTextCharFormat qt;
    if (format.bold) {
        qt.setFontWeight(QFont::Bold);
    }
    if (format.italic) {
        qt.setFontItalic(true);
    }
    if (format.strike) {
        qt.setFontStrikeOut(true);
    }
    switch (format.underline) {
    case rtf::Underline::None:
        break;
    case rtf::Underline::Single:
    case rtf::Underline::Double:
        qt.setUnderlineStyle(QTextCharFormat::SingleUnderline);
        break;
    case rtf::Underline::Dotted:
        qt.setUnderlineStyle(QTextCharFormat::DotLine);
        break;
    case rtf::Underline::Dashed:
        qt.setUnderlineStyle(QTextCharFormat::DashUnderline);
        break;
    case rtf::Underline::Wave:
        qt.setUnderlineStyle(QTextCharFormat::WaveUnderline);
        break;
    }
    switch (format.vertical) {
    case rtf::VerticalPosition::Normal:
        break;
    case rtf::VerticalPosition::Superscript:
        qt.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
        break;
    case rtf::VerticalPosition::Subscript:
        qt.setVerticalAlignment(QTextCharFormat::AlignSubScript);
        break;
    }
    switch (format.capitals) {
    case rtf::Capitals::Normal:
        break;
    case rtf::Capitals::Small:
        qt.setFontCapitalization(QFont::SmallCaps);
        break;
    case rtf::Capitals::All:
        qt.setFontCapitalization(QFont::AllUppercase);
        break;
    }
    qt.setFontPointSize(format.sizeHalfPoints / 2.0);
    if (const auto it = fontFamilies_.find(format.font); it != fontFamilies_.end()) {
        qt.setFontFamilies(QStringList{it->second});
    }
    if (format.color) {
        qt.setForeground(ToQColor(*format.color));
    }
    if (format.highlight) {
        qt.setBackground(ToQColor(*format.highlight));
    }
    if (!link.empty()) {
        const QUrl url(ToQString(link));
        if (IsOpenableLink(url)) {
            qt.setAnchor(true);
            qt.setAnchorHref(url.toString(QUrl::FullyEncoded));
            qt.setToolTip(url.toDisplayString());
            // Documents usually colour their links; give the others the desktop's link look.
            if (!format.color) {
                qt.setForeground(QGuiApplication::palette().link());
            }
            if (format.underline == rtf::Underline::None) {
                qt.setUnderlineStyle(QTextCharFormat::SingleUnderline);
            }
        }
    }
    lastFormat_ = format;
    lastLink_.assign(link);
    lastQtFormat_ = qt;
    haveLastFormat_ = true;
    return lastQtFormat_;
}

// ---- Blocks

void RtfDocumentBuilder::BeginParagraph() {
    // A new container (the document, a cell, the space after a table) holds an empty block
    // already; the first paragraph takes it.
    if (!std::exchange(atEmptyBlock_, false)) {
        cursor_.insertBlock();
    }
}

void RtfDocumentBuilder::EndParagraph(const rtf::ParagraphFormat& format) {
    cursor_.setBlockFormat(ToBlockFormat(format));
}

void RtfDocumentBuilder::BeginTable() {
    table_ = nullptr; // made at its first row, which gives the column widths
}

void RtfDocumentBuilder::EndTable() {
    if (table_ == nullptr) {
        return;
    }
    cursor_ = table_->lastCursorPosition();
    cursor_.movePosition(QTextCursor::NextBlock);
    atEmptyBlock_ = true;
    table_ = nullptr;
}

void RtfDocumentBuilder::BeginRow(const rtf::RowFormat& row) {
    const int columns = std::max<int>(1, int(row.cellRightEdges.size()));
    if (table_ == nullptr) {
        QTextTableFormat format;
        format.setBorder(1);
        format.setBorderStyle(QTextFrameFormat::BorderStyle_Solid);
        format.setBorderCollapse(true);
        format.setCellPadding(3);
        format.setCellSpacing(0);
        std::vector<QTextLength> widths;
        int previous = row.leftEdge;
        for (const int edge : row.cellRightEdges) {
            widths.emplace_back(QTextLength::FixedLength, std::max(8, Pixels(edge - previous)));
            previous = edge;
        }
        if (!widths.empty()) {
            format.setColumnWidthConstraints(QList<QTextLength>(widths.begin(), widths.end()));
        }
        table_ = cursor_.insertTable(1, columns, format);
        row_ = 0;
    } else {
        table_->appendRows(1);
        ++row_;
        if (table_->columns() < columns) {
            table_->appendColumns(columns - table_->columns());
        }
    }
    column_ = -1;
}

void RtfDocumentBuilder::EndRow() {}

void RtfDocumentBuilder::BeginCell() {
    ++column_;
    if (column_ >= table_->columns()) {
        table_->appendColumns(1);
    }
    cursor_ = table_->cellAt(row_, column_).firstCursorPosition();
    atEmptyBlock_ = true;
}

void RtfDocumentBuilder::EndCell() {}

// ---- Content

void RtfDocumentBuilder::Text(std::u16string_view text, const rtf::CharFormat& format,
                              std::u16string_view link) {
    cursor_.insertText(ToQString(text), CharFormat(format, link));
}

void RtfDocumentBuilder::Image(const rtf::Picture& picture, const rtf::CharFormat& format,
                               std::u16string_view link) {
    QByteArray data = QByteArray::fromRawData(picture.data.data(), qsizetype(picture.data.size()));
    QBuffer buffer(&data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, picture.kind == rtf::PictureKind::Png ? "png" : "jpeg");
    const QSize claimed = reader.size();
    const qint64 pixels = qint64(claimed.width()) * claimed.height();
    if (!claimed.isValid() || pixels <= 0 || pixels > MaxImagePixels ||
        imagePixels_ + pixels > MaxDocumentImagePixels) {
        return;
    }
    const QImage image = reader.read();
    if (image.isNull()) {
        return;
    }
    imagePixels_ += pixels;

    // The size to show: the goal size when the document gives one, else the picture's own,
    // then the document's scaling.
    double width = picture.goalWidth > 0 ? Pixels(picture.goalWidth) : image.width();
    double height = picture.goalHeight > 0 ? Pixels(picture.goalHeight) : image.height();
    if (picture.scaleX > 0) {
        width = width * std::min(picture.scaleX, 10000) / 100.0;
    }
    if (picture.scaleY > 0) {
        height = height * std::min(picture.scaleY, 10000) / 100.0;
    }
    width = std::clamp(width, 1.0, double(MaxShownImageSide));
    height = std::clamp(height, 1.0, double(MaxShownImageSide));

    const QString name = QStringLiteral("rtf-image:%1").arg(++images_);
    document_->addResource(QTextDocument::ImageResource, QUrl(name), QVariant(image));
    QTextImageFormat imageFormat;
    imageFormat.merge(CharFormat(format, link));
    imageFormat.setName(name);
    imageFormat.setWidth(width);
    imageFormat.setHeight(height);
    cursor_.insertImage(imageFormat);
}

void RtfDocumentBuilder::EndDocument() {}

rtf::ParseResult LoadRtf(std::string_view bytes, QTextDocument* document,
                         const rtf::ParseOptions& options) {
    document->clear();
    // Building a document nobody will undo: keeping undo steps would double the memory.
    const bool undo = document->isUndoRedoEnabled();
    document->setUndoRedoEnabled(false);
    // One edit block for the whole build: outside one, the document rescans its frames (tables)
    // after every insertion, which makes a document with many tables quadratic to build.
    QTextCursor batch(document);
    batch.beginEditBlock();
    RtfDocumentBuilder builder(document);
    const rtf::ParseResult result = rtf::Parse(bytes, builder, options);
    batch.endEditBlock();
    document->setUndoRedoEnabled(undo);
    return result;
}

} // namespace dapplex
