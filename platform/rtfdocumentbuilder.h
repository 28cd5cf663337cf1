// Builds a QTextDocument from what the RTF reader reports: runs as QTextCharFormat, paragraphs
// as blocks with QTextBlockFormat, pictures as image resources, links as anchors and table rows
// as QTextTable rows.
#pragma once

#include "rtf/parser.h"
#include "rtf/sink.h"

#include <QString>
#include <QTextCharFormat>
#include <QTextCursor>
#include <string>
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
    void BeginParagraph() override;
    void EndParagraph(const rtf::ParagraphFormat& format) override;
    void BeginTable() override;
    void EndTable() override;
    void BeginRow(const rtf::RowFormat& row) override;
    void EndRow() override;
    void BeginCell() override;
    void EndCell() override;
    void Text(std::u16string_view text, const rtf::CharFormat& format,
              std::u16string_view link) override;
    void Image(const rtf::Picture& picture, const rtf::CharFormat& format,
               std::u16string_view link) override;
    void EndDocument() override;

private:
    const QTextCharFormat& CharFormat(const rtf::CharFormat& format, std::u16string_view link);

    QTextDocument* document_;
    QTextCursor cursor_;
    // The cursor stands in the empty block a new container starts with, which the next
    // paragraph takes instead of adding one.
    bool atEmptyBlock_ = true;

    std::unordered_map<int, QString> fontFamilies_;
    rtf::CharFormat lastFormat_;
    std::u16string lastLink_;
    QTextCharFormat lastQtFormat_;
    bool haveLastFormat_ = false;

    QTextTable* table_ = nullptr;
    int row_ = -1;
    int column_ = -1;

    int images_ = 0;
    long long imagePixels_ = 0;
};

// Replaces document's content with the RTF document in bytes. When bytes are not RTF the
// document is left empty and the result says so.
rtf::ParseResult LoadRtf(std::string_view bytes, QTextDocument* document,
                         const rtf::ParseOptions& options = {});

} // namespace dapplex
