// Builds a QTextDocument from what the RTF reader reports: runs as QTextCharFormat, paragraphs
// as blocks with QTextBlockFormat, pictures as image resources, links as anchors and table rows
// as QTextTable rows.
#pragma once

#include "rtf/parser.h"
#include "rtf/sink.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <string_view>
#include <unordered_map>

class QTextDocument;
class QTextTable;

namespace dapplex {

class RtfDocumentBuilder final : public rtf::Sink {
public:
    // Appends to document at its end; the document should be empty.
    explicit RtfDocumentBuilder(QTextDocument* document);

    void Font(int number, std::u16string_view name, rtf::FontFamily family) override;
    void Text(std::u16string_view text, const rtf::CharFormat& format,
              std::string_view link) override;
    void Image(const rtf::Picture& picture, const rtf::CharFormat& format,
               std::string_view link) override;
    void ParagraphEnd(const rtf::ParagraphFormat& format) override;
    void RowStart(const rtf::RowFormat& row) override;
    void CellEnd(const rtf::ParagraphFormat& format) override;
    void RowEnd() override;
    void TableEnd() override;
    void DocumentEnd(const rtf::ParagraphFormat& format) override;

    // Pictures that were left out because they were damaged or too large to decode.
    int SkippedPictures() const { return skippedPictures_; }

private:
    const QTextCharFormat& CharFormat(const rtf::CharFormat& format, std::string_view link);
    void OpenPendingBlock();
    void MoveToCell(int row, int column);

    QTextDocument* document_;
    QTextCursor cursor_;
    bool blockPending_ = false; // a paragraph ended; the next content opens a new block

    std::unordered_map<int, QString> fontFamilies_;
    rtf::CharFormat lastFormat_;
    std::string lastLink_;
    QTextCharFormat lastQtFormat_;
    bool haveLastFormat_ = false;

    QTextTable* table_ = nullptr;
    int row_ = -1;
    int column_ = 0;
    bool cellPending_ = false; // a cell ended; the next content goes to the next cell

    int images_ = 0;
    long long imagePixels_ = 0;
    int skippedPictures_ = 0;
};

// Replaces document's content with the RTF document in bytes. When bytes are not RTF the
// document is left empty and the result says so.
rtf::ParseResult LoadRtf(std::string_view bytes, QTextDocument* document,
                         const rtf::ParseOptions& options = {});

} // namespace dapplex
