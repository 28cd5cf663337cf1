#include "platform/documentrecorder.h"

#include "platform/displaylimits.h"
#include "platform/rtfqtformats.h"

#include <QUrl>
#include <QVariant>
#include <algorithm>
#include <optional>
#include <utility>

namespace dapplex {

namespace {

// A part goes to the window's thread once it holds this many steps or characters: small enough
// that the first part of a huge document is shown at once, large enough that handing parts
// over costs nothing.
constexpr std::size_t StepsPerPart = 4096;
constexpr qsizetype CharactersPerPart = 64 * 1024;

// A long paragraph is broken after a space within this many characters before its limit;
// with no space there (one enormous word), right at the limit.
constexpr std::size_t BreakSearch = MaxBlockCharacters / 4;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

// Where to end the part of text that fits in room characters.
std::size_t BreakPoint(std::u16string_view text, std::size_t room) {
    for (std::size_t at = room; at > 0 && room - at < BreakSearch; --at) {
        if (text[at - 1] == u' ') {
            return at;
        }
    }
    // Never between the two halves of a character.
    return room > 1 && IsHighSurrogate(text[room - 1]) ? room - 1 : room;
}

} // namespace

DocumentRecorder::DocumentRecorder(const QBrush& linkBrush, PartHandler handler)
    : linkBrush_(linkBrush)
    , handler_(std::move(handler))
    , imagePixelsLeft_(MaxDocumentImagePixels) {}

void DocumentRecorder::Add(DocumentStep::Kind kind, std::uint32_t index, std::uint32_t offset,
                           std::uint32_t length) {
    part_.steps.push_back(DocumentStep{kind, index, offset, length});
}

void DocumentRecorder::PublishIfFull() {
    if (part_.steps.size() >= StepsPerPart || part_.text.size() >= CharactersPerPart) {
        Finish();
    }
}

void DocumentRecorder::Finish() {
    if (part_.steps.empty()) {
        return;
    }
    handler_(std::exchange(part_, DocumentPart{}));
    lastFormatIndex_ = -1;
    lastBlockFormatIndex_ = -1;
    plainBlockFormatIndex_ = -1;
    blockFormat_ = -1;
}

// ---- Formats

void DocumentRecorder::Font(int number, std::u16string_view name, rtf::FontFamily) {
    if (!name.empty()) {
        fontFamilies_[number] = ToQString(name);
        haveLastFormat_ = false;
    }
}

std::uint32_t DocumentRecorder::CharFormatIndex(const rtf::CharFormat& format,
                                                std::u16string_view link) {
    if (!haveLastFormat_ || lastPlain_ || format != lastFormat_ || link != lastLink_) {
        lastQtFormat_ = ToCharFormat(format, link, fontFamilies_, linkBrush_);
        lastFormat_ = format;
        lastLink_.assign(link);
        lastPlain_ = false;
        haveLastFormat_ = true;
        lastFormatIndex_ = -1;
    }
    return LastFormatIndex();
}

std::uint32_t DocumentRecorder::PlainFormatIndex() {
    if (!haveLastFormat_ || !lastPlain_) {
        lastQtFormat_ = QTextCharFormat();
        lastPlain_ = true;
        haveLastFormat_ = true;
        lastFormatIndex_ = -1;
    }
    return LastFormatIndex();
}

// The last format used, in the part: added to it the first time the part needs it.
std::uint32_t DocumentRecorder::LastFormatIndex() {
    if (lastFormatIndex_ < 0) {
        lastFormatIndex_ = std::int64_t(part_.charFormats.size());
        part_.charFormats.push_back(lastQtFormat_);
    }
    return std::uint32_t(lastFormatIndex_);
}

// ---- Paragraphs

void DocumentRecorder::BeginParagraph(const rtf::ParagraphFormat& format) {
    if (table_ == TableState::Open && !TableIsFull()) {
        ++tableBlocks_;
    }
    StartBlock(DocumentStep::Kind::BeginParagraph, BlockFormatIndex(format));
}

void DocumentRecorder::AddPiece() {
    StartBlock(DocumentStep::Kind::Piece);
}

// A paragraph or a piece of one: a new block, with nothing in it yet to count.
void DocumentRecorder::StartBlock(DocumentStep::Kind kind, std::uint32_t format) {
    Add(kind, format);
    blockCharacters_ = 0;
    blockRuns_ = 0;
    blockFormat_ = -1;
}

std::uint32_t DocumentRecorder::BlockFormatIndex(const rtf::ParagraphFormat& format) {
    if (!haveLastBlockFormat_ || format != lastBlockFormat_) {
        lastBlockFormat_ = format;
        haveLastBlockFormat_ = true;
        lastBlockFormatIndex_ = -1;
    }
    if (lastBlockFormatIndex_ < 0) {
        lastBlockFormatIndex_ = std::int64_t(part_.blockFormats.size());
        part_.blockFormats.push_back(ToBlockFormat(format));
    }
    return std::uint32_t(lastBlockFormatIndex_);
}

std::uint32_t DocumentRecorder::PlainBlockFormatIndex() {
    if (plainBlockFormatIndex_ < 0) {
        plainBlockFormatIndex_ = std::int64_t(part_.blockFormats.size());
        part_.blockFormats.emplace_back();
    }
    return std::uint32_t(plainBlockFormatIndex_);
}

void DocumentRecorder::EndParagraph(const rtf::ParagraphFormat& format) {
    Add(DocumentStep::Kind::EndParagraph, BlockFormatIndex(format));
    PublishIfFull();
}

// A change of format starts a new run; too many in one block and the paragraph goes on in the
// next.
void DocumentRecorder::CountRun(std::uint32_t format) {
    if (blockFormat_ == std::int64_t(format)) {
        return;
    }
    if (blockRuns_ >= MaxBlockRuns) {
        AddPiece();
    }
    ++blockRuns_;
    blockFormat_ = format;
}

void DocumentRecorder::AddText(std::u16string_view text, std::uint32_t format) {
    while (!text.empty()) {
        if (blockCharacters_ >= MaxBlockCharacters) {
            AddPiece();
        }
        CountRun(format);
        const std::size_t room = MaxBlockCharacters - blockCharacters_;
        const std::size_t length = text.size() <= room ? text.size() : BreakPoint(text, room);
        const auto offset = std::uint32_t(part_.text.size());
        part_.text.append(ToQString(text.substr(0, length)));
        // A run that goes on in the same format extends the step before it.
        DocumentStep* last = part_.steps.empty() ? nullptr : &part_.steps.back();
        if (last != nullptr && last->kind == DocumentStep::Kind::Text && last->index == format &&
            last->offset + last->length == offset) {
            last->length += std::uint32_t(length);
        } else {
            Add(DocumentStep::Kind::Text, format, offset, std::uint32_t(length));
        }
        blockCharacters_ += length;
        text.remove_prefix(length);
        if (!text.empty()) {
            AddPiece();
        }
    }
    PublishIfFull();
}

void DocumentRecorder::Text(std::u16string_view text, const rtf::CharFormat& format,
                            std::u16string_view link) {
    AddText(text, CharFormatIndex(format, link));
}

void DocumentRecorder::Image(const rtf::Picture& picture, const rtf::CharFormat& format,
                             std::u16string_view link) {
    std::optional<DecodedPicture> decoded = DecodePicture(picture, imagePixelsLeft_);
    if (!decoded) {
        return;
    }
    DocumentImage image;
    image.image = std::move(decoded->image);
    image.format.merge(ToCharFormat(format, link, fontFamilies_, linkBrush_));
    image.format.setName(QStringLiteral("rtf-image:%1").arg(++images_));
    image.format.setWidth(decoded->width);
    image.format.setHeight(decoded->height);
    if (blockCharacters_ >= MaxBlockCharacters || blockRuns_ >= MaxBlockRuns) {
        AddPiece();
    }
    Add(DocumentStep::Kind::Image, std::uint32_t(part_.images.size()));
    part_.images.push_back(std::move(image));
    ++blockCharacters_;
    ++blockRuns_;
    blockFormat_ = -1;
    PublishIfFull();
}

void DocumentRecorder::PlainText(QStringView text) {
    const std::u16string_view all(reinterpret_cast<const char16_t*>(text.utf16()),
                                  std::size_t(text.size()));
    std::size_t start = 0;
    while (true) {
        const std::size_t end = all.find(u'\n', start);
        StartBlock(DocumentStep::Kind::BeginParagraph, PlainBlockFormatIndex());
        const std::u16string_view line = all.substr(
            start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        if (!line.empty()) {
            AddText(line, PlainFormatIndex());
        }
        // (The line may have filled a part: the index is taken anew.)
        Add(DocumentStep::Kind::EndParagraph, PlainBlockFormatIndex());
        if (end == std::u16string_view::npos) {
            break;
        }
        start = end + 1;
        PublishIfFull();
    }
}

// ---- Tables

// True, once the table holds as many paragraphs as it may: the rest of it goes on as
// paragraphs below it.
bool DocumentRecorder::TableIsFull() {
    if (table_ == TableState::AsParagraphs) {
        return true;
    }
    if (tableBlocks_ < MaxTableBlocks) {
        return false;
    }
    if (table_ == TableState::Open) {
        Add(DocumentStep::Kind::EndTable);
    }
    table_ = TableState::AsParagraphs;
    tablesCut_ = true;
    return true;
}

void DocumentRecorder::BeginTable() {
    table_ = TableState::Begun; // made at its first row, which gives the column widths
    tableBlocks_ = 0;
}

void DocumentRecorder::BeginRow(const rtf::RowFormat& row) {
    if (TableIsFull()) {
        return;
    }
    const auto columns = std::uint32_t(std::max<std::size_t>(1, row.cellRightEdges.size()));
    if (table_ == TableState::Begun) {
        Add(DocumentStep::Kind::BeginTable, std::uint32_t(part_.tableFormats.size()), 0, columns);
        part_.tableFormats.push_back(ToTableFormat(row));
        table_ = TableState::Open;
    } else {
        Add(DocumentStep::Kind::BeginRow, 0, 0, columns);
    }
}

void DocumentRecorder::BeginCell() {
    if (TableIsFull()) {
        return;
    }
    Add(DocumentStep::Kind::BeginCell);
}

void DocumentRecorder::EndTable() {
    if (table_ == TableState::Open) {
        Add(DocumentStep::Kind::EndTable);
    }
    table_ = TableState::None;
    PublishIfFull();
}

RecordedFile RecordFile(std::string_view bytes, DocumentRecorder& recorder,
                        const rtf::ParseOptions& options) {
    RecordedFile file;
    file.parse = rtf::Parse(bytes, recorder, options);
    file.cutShort = file.parse.cutShort;
    if (!file.parse.IsRtf()) {
        QString text = QString::fromUtf8(bytes.data(), qsizetype(bytes.size()));
        if (text.size() > qsizetype(options.maxCharacters)) {
            text.truncate(qsizetype(options.maxCharacters));
            file.cutShort = true;
        }
        recorder.PlainText(text);
    }
    recorder.Finish();
    file.tablesCut = recorder.TablesCut();
    return file;
}

} // namespace dapplex
