// Turns what the RTF reader reports into document parts (documentparts.h), on the reading
// thread: it makes every format Qt needs once, decodes pictures, merges runs of one format, and
// keeps what is shown inside the display limits (displaylimits.h): a long paragraph goes on in
// pieces, and a table past its cell limit goes on as paragraphs below it. Each finished part
// goes to the handler, in order.
#pragma once

#include "platform/documentparts.h"
#include "rtf/parser.h"
#include "rtf/sink.h"

#include <QBrush>
#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace dapplex {

class DocumentRecorder final : public rtf::Sink {
public:
    using PartHandler = std::function<void(DocumentPart&& part)>;

    // Links the document gives no colour of its own are drawn in linkBrush.
    DocumentRecorder(const QBrush& linkBrush, PartHandler handler);

    void Font(int number, std::u16string_view name, rtf::FontFamily family) override;
    void BeginParagraph(const rtf::ParagraphFormat& format) override;
    void EndParagraph(const rtf::ParagraphFormat& format) override;
    void BeginTable() override;
    void EndTable() override;
    void BeginRow(const rtf::RowFormat& row) override;
    void EndRow() override {}
    void BeginCell() override;
    void EndCell() override {}
    void Text(std::u16string_view text, const rtf::CharFormat& format,
              std::u16string_view link) override;
    void Image(const rtf::Picture& picture, const rtf::CharFormat& format,
               std::u16string_view link) override;
    void EndDocument() override {}

    // A document that is not RTF, as text: one paragraph a line, in the document's own font.
    void PlainText(QStringView text);

    // Hands over what is still held, as the last part.
    void Finish();

    // Whether some table was too large to be shown as a table throughout.
    bool TablesCut() const { return tablesCut_; }

private:
    enum class TableState : std::uint8_t { None, Begun, Open, AsParagraphs };

    void Add(DocumentStep::Kind kind, std::uint32_t index = 0, std::uint32_t offset = 0,
             std::uint32_t length = 0);
    void AddText(std::u16string_view text, std::uint32_t format);
    void AddPiece();
    void StartBlock(DocumentStep::Kind kind, std::uint32_t format = 0);
    void CountRun(std::uint32_t format);
    std::uint32_t CharFormatIndex(const rtf::CharFormat& format, std::u16string_view link);
    std::uint32_t PlainFormatIndex();
    std::uint32_t LastFormatIndex();
    std::uint32_t BlockFormatIndex(const rtf::ParagraphFormat& format);
    std::uint32_t PlainBlockFormatIndex();
    bool TableIsFull();
    void PublishIfFull();

    QBrush linkBrush_;
    PartHandler handler_;
    DocumentPart part_;

    std::unordered_map<int, QString> fontFamilies_;
    // The character format last used, so that a run in the same format reuses its entry.
    bool haveLastFormat_ = false;
    bool lastPlain_ = false;
    rtf::CharFormat lastFormat_;
    std::u16string lastLink_;
    QTextCharFormat lastQtFormat_;
    std::int64_t lastFormatIndex_ = -1; // in part_, or -1 when the part has none yet
    bool haveLastBlockFormat_ = false;
    rtf::ParagraphFormat lastBlockFormat_;
    std::int64_t lastBlockFormatIndex_ = -1;
    std::int64_t plainBlockFormatIndex_ = -1; // a text file's paragraphs have no format

    // The block being filled
    std::size_t blockCharacters_ = 0;
    std::size_t blockRuns_ = 0;
    std::int64_t blockFormat_ = -1; // the format of the block's last run

    TableState table_ = TableState::None;
    std::size_t tableBlocks_ = 0; // the paragraphs in its cells, every cell having one
    bool tablesCut_ = false;

    int images_ = 0;
    qint64 imagePixelsLeft_;
};

// What recording a whole file's bytes gave.
struct RecordedFile {
    rtf::ParseResult parse; // parse.IsRtf() is false for a file recorded as plain text
    bool cutShort = false;  // shown up to the character limit only
    bool tablesCut = false; // recorder.TablesCut()
};

// Records bytes into recorder: as RTF, or, when they are not RTF, as UTF-8 text up to the same
// character limit. Every part has gone to the recorder's handler when it returns.
RecordedFile RecordFile(std::string_view bytes, DocumentRecorder& recorder,
                        const rtf::ParseOptions& options);

} // namespace dapplex
