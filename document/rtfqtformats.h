// How the RTF reader's formats look in Qt: character formats (with links), paragraph formats,
// a table's first row as its table format, and pictures decoded into images. Plain functions,
// safe on any thread.
#pragma once

#include "rtf/formats.h"

#include <QBrush>
#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <QTextTableFormat>
#include <atomic>
#include <optional>
#include <string_view>
#include <unordered_map>

namespace dapplex {

QString ToQString(std::u16string_view text);

// fontFamilies maps the document's font numbers to their names. A link the desktop may open
// becomes an anchor, drawn in linkBrush where the document gives the text no colour of its own.
QTextCharFormat ToCharFormat(const rtf::CharFormat& format, std::u16string_view link,
                             const std::unordered_map<int, QString>& fontFamilies,
                             const QBrush& linkBrush);

QTextBlockFormat ToBlockFormat(const rtf::ParagraphFormat& format);

// The format of a table whose first row is row: thin solid borders, the row's column widths.
QTextTableFormat ToTableFormat(const rtf::RowFormat& row);

// A picture decoded, with the size to show it at, or nothing when it is damaged or claims more
// pixels than pixelsLeft (which it then takes its pixels from). Decoding stops early, with
// nothing, once cancelled is set.
struct DecodedPicture {
    QImage image;
    double width = 0;
    double height = 0;
};
std::optional<DecodedPicture> DecodePicture(const rtf::Picture& picture, qint64& pixelsLeft,
                                            const std::atomic<bool>* cancelled = nullptr);

} // namespace dapplex
