// Turns what the RTF reader reports into batches of building steps (stepbatch.h), on the reading
// thread: it makes every format Qt needs once for the whole load, decodes pictures, merges runs
// of one format, prices every step for the window's thread, and keeps what is shown inside the
// display limits (displaylimits.h): a long paragraph goes on in pieces, and a table past its
// limit goes on as paragraphs below it. Each finished batch goes to the handler, in order.
#pragma once

#include "document/displaylimits.h"
#include "document/loadoutcome.h"
#include "document/stepbatch.h"
#include "rtf/parser.h"
#include "rtf/sink.h"
#include "rtf/source.h"

#include <QBrush>
#include <QHash>
#include <QString>
#include <QStringView>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace dapplex {

class DocumentRecorder final : public rtf::Sink {
public:
    using BatchHandler = std::function<void(StepBatch&& batch)>;

    // Links the document gives no colour of its own are drawn in linkBrush. Pictures stop
    // decoding once cancelled (when given) is set.
    DocumentRecorder(const QBrush& linkBrush, BatchHandler handler,
                     const std::atomic<bool>* cancelled = nullptr);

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
    // False once the document has reached the height, or the memory, the view shows at most
    // (MaxShownHeight, MaxShownBytes).
    bool WantsMore() const override { return !full_; }

    // A document that is not RTF, as text: one paragraph a line, in the document's own font. The
    // text may come in pieces, a line going on from one to the next; EndPlainText ends the last.
    void PlainText(QStringView text);
    void EndPlainText();

    // Hands over what is held so far, as a batch: before a read that may wait, so that what
    // has arrived is shown meanwhile.
    void Flush() { Publish(); }

    // Hands over what is still held, as the last batch, and adds to outcome what the limits
    // left out.
    void Finish(LoadOutcome& outcome);

private:
    enum class TableState : std::uint8_t { None, Begun, Open, AsParagraphs };

    // The key of a character format in the load's table: the reader's format and link, or a
    // text file's plain format.
    struct CharKey {
        rtf::CharFormat format;
        std::u16string link;
        bool plain = false;
        friend bool operator==(const CharKey&, const CharKey&) = default;
    };
    struct CharKeyHash {
        std::size_t operator()(const CharKey& key) const;
    };
    struct ParagraphHash {
        std::size_t operator()(const rtf::ParagraphFormat& format) const;
    };

    DocumentStep& Add(DocumentStep::Kind kind, std::uint32_t cost);
    void AddText(std::u16string_view text, std::uint32_t format);
    std::size_t TableRoom(std::size_t runCost) const;
    void AddPiece();
    void StartBlock(DocumentStep::Kind kind, std::uint32_t format);
    std::size_t CountRun(std::uint32_t format);
    std::uint32_t CharFormatNumber(const rtf::CharFormat& format, std::u16string_view link,
                                   bool plain);
    std::uint32_t BlockFormatNumber(const rtf::ParagraphFormat& format);
    std::uint32_t PlainBlockFormatNumber();
    std::uint32_t FontNumber(const QTextCharFormat& format);
    void EndPlainLine();
    bool CutTableBefore(std::size_t cost);
    void CutTable();
    bool Fits(double height, std::size_t bytes);
    void PublishIfFull();
    void Publish();

    QBrush linkBrush_;
    BatchHandler handler_;
    const std::atomic<bool>* cancelled_;
    StepBatch batch_;

    // ---- The load's formats, each numbered once
    std::unordered_map<int, QString> fontFamilies_;
    std::unordered_map<CharKey, std::uint32_t, CharKeyHash> charFormats_;
    std::uint32_t charFormatCount_ = 0;
    CharKey lastCharKey_; // the last format looked up, which the next run nearly always has
    std::int64_t lastCharFormat_ = -1;
    std::unordered_map<rtf::ParagraphFormat, std::uint32_t, ParagraphHash> blockFormats_;
    std::uint32_t blockFormatCount_ = 0;
    std::int64_t plainBlockFormat_ = -1; // a text file's paragraphs have no format

    // ---- How high the document comes, and what memory it takes, as estimated (displaylimits.h)
    struct BlockGeometry {
        double lineWidth = EstimatedLineWidth; // what the indents leave of a line
        double margins = 0;                    // above and below each block
    };
    std::vector<BlockGeometry> geometryOfBlockFormat_; // by block format number
    std::vector<double> pixelsOfFormat_;               // font size, by character format number
    double heightLeft_ = MaxShownHeight;
    std::size_t bytesLeft_ = MaxShownBytes; // of the memory the shown document may take
    bool full_ = false;                     // the rest of the document is left out

    // ---- Fonts and scripts used so far, which cost the window's thread most the first time
    QHash<QString, std::uint32_t> fonts_;     // by what makes a font engine
    QHash<QString, std::uint32_t> families_;  // by the families asked for
    std::vector<std::uint32_t> fontOfFormat_; // by character format number
    std::vector<std::uint32_t> familyOfFont_; // by font number
    std::unordered_set<std::uint32_t> scripts_;
    std::unordered_set<std::uint64_t> fontScripts_;   // font and script, as used together
    std::unordered_set<std::uint64_t> familyScripts_; // family and script

    // ---- The block being filled
    std::size_t blockCharacters_ = 0;
    std::size_t blockRuns_ = 0;
    std::unordered_set<std::uint32_t> blockFonts_;
    std::int64_t blockFormat_ = -1;  // the format of the block's last run
    std::size_t clusterMarks_ = 0;   // the combining marks the block ends with
    std::size_t wordCharacters_ = 0; // the characters of the word it ends with
    bool inParagraph_ = false;
    bool plainLineOpen_ = false;        // a text file's line, begun in a piece before
    std::uint32_t paragraphFormat_ = 0; // the format the open paragraph began in

    // ---- The table being filled
    TableState table_ = TableState::None;
    std::size_t tableCost_ = 0;
    int tableRows_ = 0;
    int tableColumns_ = 0;
    int tableColumn_ = -1; // the cell of the row the content goes into
    std::size_t tablesShown_ = 0;
    bool tablesCut_ = false;

    int images_ = 0;
    qint64 imagePixelsLeft_;
};

// Records what source holds into recorder, up to options.maxCharacters, reading it a piece at a
// time: as RTF, or, when it is not RTF, as UTF-8 text. Every batch has gone to the recorder's
// handler when it returns, and outcome says what was left out. The reader's result says whether
// the bytes were RTF; a source with no bytes at all records nothing.
rtf::ParseResult RecordFile(rtf::ByteSource& source, DocumentRecorder& recorder,
                            const rtf::ParseOptions& options, LoadOutcome& outcome);
rtf::ParseResult RecordFile(std::string_view bytes, DocumentRecorder& recorder,
                            const rtf::ParseOptions& options, LoadOutcome& outcome);

} // namespace dapplex
