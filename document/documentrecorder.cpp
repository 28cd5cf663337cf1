#include "document/documentrecorder.h"

#include "document/displaylimits.h"
#include "document/rtfqtformats.h"

#include <QByteArrayView>
#include <QChar>
#include <QStringDecoder>
#include <QStringList>
#include <algorithm>
#include <cstring>
#include <functional>
#include <optional>
#include <utility>

namespace dapplex {

namespace {

// A batch goes to the window's thread once it holds this many steps or characters: small enough
// that the first batch of a huge document is shown at once, and that each of its allocations
// stays under 64 KiB (the window's thread frees them, and freeing a larger block makes the
// allocator first gather up every small block the reading thread has freed, which took 20 to
// 40 ms), large enough that handing batches over costs nothing.
constexpr std::size_t StepsPerBatch = 1024;
constexpr qsizetype CharactersPerBatch = 8 * 1024;

// A block, and a table row, is at least a line of the default size (12 points) high.
constexpr double MinLineHeight = LineHeight * 12 * PixelsPerPoint;

// A long paragraph is broken after a space within this many characters before its limit;
// with no space there (one enormous word), right at the limit.
constexpr std::size_t BreakSearch = MaxBlockCharacters / 4;

bool IsHighSurrogate(char16_t c) {
    return c >= 0xD800 && c < 0xDC00;
}

bool IsLowSurrogate(char16_t c) {
    return c >= 0xDC00 && c < 0xE000;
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

// The character (whole, a surrogate pair taken together) at text[at], and its length.
std::pair<char32_t, std::size_t> CharacterAt(std::u16string_view text, std::size_t at) {
    if (IsHighSurrogate(text[at]) && at + 1 < text.size() && IsLowSurrogate(text[at + 1])) {
        return {QChar::surrogateToUcs4(text[at], text[at + 1]), 2};
    }
    return {text[at], 1};
}

// What Qt looks up a font for: a script, or for the symbols all scripts share (arrows, emoji,
// dingbats) the range they stand in; nothing for what every font draws (ASCII punctuation,
// digits) and for marks, which take their character's font.
constexpr std::uint32_t NoScript = 0;

std::uint32_t ScriptOf(char32_t character) {
    const QChar::Script script = QChar::script(character);
    switch (script) {
    case QChar::Script_Unknown:
    case QChar::Script_Inherited:
        return NoScript;
    case QChar::Script_Common:
        return character < 0x2000 ? NoScript : QChar::ScriptCount + (character >> 10);
    default:
        return std::uint32_t(script);
    }
}

// Where a line may break inside a table cell without a space: between ideographs.
bool BreaksWords(char32_t character) {
    if (QChar::isSpace(character)) {
        return true;
    }
    switch (QChar::script(character)) {
    case QChar::Script_Han:
    case QChar::Script_Hiragana:
    case QChar::Script_Katakana:
    case QChar::Script_Hangul:
    case QChar::Script_Yi:
        return true;
    default:
        return false;
    }
}

bool IsMark(char32_t character) {
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return true;
    default:
        return false;
    }
}

template <typename T> void Combine(std::size_t& seed, const T& value) {
    seed ^= std::hash<T>{}(value) + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2);
}

void Combine(std::size_t& seed, const std::optional<rtf::Color>& color) {
    Combine(seed, color ? (1 << 24) | (color->red << 16) | (color->green << 8) | color->blue : 0);
}

} // namespace

std::size_t DocumentRecorder::CharKeyHash::operator()(const CharKey& key) const {
    const rtf::CharFormat& f = key.format;
    std::size_t seed = std::hash<std::u16string>{}(key.link);
    Combine(seed, f.font);
    Combine(seed, f.sizeHalfPoints);
    Combine(seed, f.color);
    Combine(seed, f.highlight);
    Combine(seed, (f.bold << 0) | (f.italic << 1) | (f.strike << 2) | (f.hidden << 3) |
                      (int(f.underline) << 4) | (int(f.vertical) << 8) | (int(f.capitals) << 12) |
                      (key.plain << 16));
    return seed;
}

std::size_t DocumentRecorder::ParagraphHash::operator()(const rtf::ParagraphFormat& f) const {
    std::size_t seed = std::size_t(f.alignment) | (f.rightToLeft << 4) | (f.inTable << 5);
    for (const int value :
         {f.leftIndent, f.rightIndent, f.firstLineIndent, f.spaceBefore, f.spaceAfter}) {
        Combine(seed, value);
    }
    return seed;
}

DocumentRecorder::DocumentRecorder(const QBrush& linkBrush, BatchHandler handler,
                                   const std::atomic<bool>* cancelled)
    : linkBrush_(linkBrush)
    , handler_(std::move(handler))
    , cancelled_(cancelled)
    , imagePixelsLeft_(MaxDocumentImagePixels) {}

DocumentStep& DocumentRecorder::Add(DocumentStep::Kind kind, std::uint32_t cost) {
    DocumentStep& step = batch_.steps.emplace_back();
    step.kind = kind;
    step.cost = cost;
    if (table_ == TableState::Open) {
        tableCost_ += cost;
    }
    return step;
}

void DocumentRecorder::PublishIfFull() {
    if (batch_.steps.size() >= StepsPerBatch || batch_.text.size() >= CharactersPerBatch) {
        Publish();
    }
}

void DocumentRecorder::Publish() {
    if (!batch_.steps.empty()) {
        handler_(std::exchange(batch_, StepBatch{}));
    }
}

void DocumentRecorder::Finish(LoadOutcome& outcome) {
    Publish();
    outcome.tablesCut = outcome.tablesCut || tablesCut_;
    outcome.cutShort = outcome.cutShort || full_;
}

// ---- Formats

void DocumentRecorder::Font(int number, std::u16string_view name, rtf::FontFamily) {
    if (name.empty()) {
        return;
    }
    QString& family = fontFamilies_[number];
    if (family != ToQString(name)) {
        family = ToQString(name);
        // Formats made with the font's old name keep their numbers; new ones take the new name.
        charFormats_.clear();
        lastCharFormat_ = -1;
    }
}

std::uint32_t DocumentRecorder::CharFormatNumber(const rtf::CharFormat& format,
                                                 std::u16string_view link, bool plain) {
    if (lastCharFormat_ >= 0 && format == lastCharKey_.format && link == lastCharKey_.link &&
        plain == lastCharKey_.plain) {
        return std::uint32_t(lastCharFormat_);
    }
    lastCharKey_ = CharKey{format, std::u16string(link), plain};
    const auto [entry, added] = charFormats_.try_emplace(lastCharKey_, charFormatCount_);
    if (added) {
        Fits(0, FormatBytes); // the text in it is left out once the document is full
        const QTextCharFormat made =
            plain ? QTextCharFormat() : ToCharFormat(format, link, fontFamilies_, linkBrush_);
        fontOfFormat_.push_back(FontNumber(made));
        pixelsOfFormat_.push_back(
            (made.hasProperty(QTextFormat::FontPointSize) ? made.fontPointSize() : 12) *
            PixelsPerPoint);
        batch_.newCharFormats.push_back(made);
        ++charFormatCount_;
    }
    lastCharFormat_ = entry->second;
    return entry->second;
}

// The formats that Qt draws with the same font engine share a number, and so do the fonts of
// one family.
std::uint32_t DocumentRecorder::FontNumber(const QTextCharFormat& format) {
    const QString family = format.fontFamilies().toStringList().join(u',');
    const QString key = family + u'|' + QString::number(format.fontPointSize()) + u'|' +
                        QString::number(format.fontWeight()) + u'|' +
                        QString::number(int(format.fontItalic())) + u'|' +
                        QString::number(int(format.fontCapitalization())) + u'|' +
                        QString::number(int(format.verticalAlignment()));
    const auto found = fonts_.constFind(key);
    if (found != fonts_.cend()) {
        return *found;
    }
    const auto number = std::uint32_t(fonts_.size());
    fonts_.insert(key, number);
    const auto familyFound = families_.constFind(family);
    familyOfFont_.push_back(familyFound != families_.cend() ? *familyFound
                                                            : std::uint32_t(families_.size()));
    if (familyFound == families_.cend()) {
        families_.insert(family, familyOfFont_.back());
    }
    return number;
}

std::uint32_t DocumentRecorder::BlockFormatNumber(const rtf::ParagraphFormat& format) {
    const auto [entry, added] = blockFormats_.try_emplace(format, blockFormatCount_);
    if (added) {
        Fits(0, FormatBytes);
        const QTextBlockFormat made = ToBlockFormat(format);
        const double indents =
            made.leftMargin() + made.rightMargin() + std::max(0.0, made.textIndent());
        geometryOfBlockFormat_.push_back({std::max(MinLineWidth, EstimatedLineWidth - indents),
                                          made.topMargin() + made.bottomMargin()});
        batch_.newBlockFormats.push_back(made);
        ++blockFormatCount_;
    }
    return entry->second;
}

std::uint32_t DocumentRecorder::PlainBlockFormatNumber() {
    if (plainBlockFormat_ < 0) {
        plainBlockFormat_ = blockFormatCount_++;
        geometryOfBlockFormat_.emplace_back();
        batch_.newBlockFormats.emplace_back();
    }
    return std::uint32_t(plainBlockFormat_);
}

// Takes height and memory from what is left of MaxShownHeight and MaxShownBytes; once something
// does not fit, the document is full, and the rest is left out.
bool DocumentRecorder::Fits(double height, std::size_t bytes) {
    if (full_ || height > heightLeft_ || bytes > bytesLeft_) {
        full_ = true;
        return false;
    }
    heightLeft_ -= height;
    bytesLeft_ -= bytes;
    return true;
}

// ---- Paragraphs

void DocumentRecorder::BeginParagraph(const rtf::ParagraphFormat& format) {
    if (full_) {
        return;
    }
    if (table_ == TableState::Open) {
        CutTableBefore(BlockCost);
    }
    StartBlock(DocumentStep::Kind::BeginParagraph, BlockFormatNumber(format));
}

// The paragraph goes on in a new block; in a table that has no room for one, below the table.
void DocumentRecorder::AddPiece() {
    if (table_ == TableState::Open && CutTableBefore(BlockCost)) {
        return;
    }
    StartBlock(DocumentStep::Kind::Piece, paragraphFormat_);
}

// A paragraph or a piece of one: a new block, with nothing in it yet to count, but at least a
// line high.
void DocumentRecorder::StartBlock(DocumentStep::Kind kind, std::uint32_t format) {
    if (!Fits(geometryOfBlockFormat_[format].margins + MinLineHeight, BlockBytes)) {
        return;
    }
    Add(kind, BlockCost).format = format;
    if (kind == DocumentStep::Kind::BeginParagraph) {
        inParagraph_ = true;
        paragraphFormat_ = format;
    }
    blockCharacters_ = 0;
    blockRuns_ = 0;
    blockFonts_.clear();
    blockFormat_ = -1;
    clusterMarks_ = 0;
    wordCharacters_ = 0;
}

void DocumentRecorder::EndParagraph(const rtf::ParagraphFormat& format) {
    if (full_) {
        return;
    }
    Add(DocumentStep::Kind::EndParagraph, 0).format = BlockFormatNumber(format);
    inParagraph_ = false;
    PublishIfFull();
}

// A change of format starts a new run; too many in one block, or too many fonts, and the
// paragraph goes on in the next. Returns what the run costs beyond its characters.
std::size_t DocumentRecorder::CountRun(std::uint32_t format) {
    if (blockFormat_ == std::int64_t(format)) {
        return 0;
    }
    const std::uint32_t font = fontOfFormat_[format];
    if (blockRuns_ >= MaxBlockRuns ||
        (blockFonts_.size() >= MaxBlockFonts && !blockFonts_.contains(font))) {
        AddPiece();
    }
    ++blockRuns_;
    blockFonts_.insert(font);
    blockFormat_ = format;
    return RunCost;
}

// What is left of the open table's limit for text, after a run that costs runCost.
std::size_t DocumentRecorder::TableRoom(std::size_t runCost) const {
    if (table_ != TableState::Open) {
        return MaxTableCost;
    }
    return MaxTableCost - std::min(tableCost_ + runCost, MaxTableCost);
}

void DocumentRecorder::AddText(std::u16string_view text, std::uint32_t format) {
    const std::uint32_t font = fontOfFormat_[format];
    const double pixels = pixelsOfFormat_[format];
    while (!text.empty() && !full_) {
        if (blockCharacters_ >= MaxBlockCharacters) {
            AddPiece();
        }
        const std::size_t runCost = CountRun(format);
        const std::size_t tableRoom = TableRoom(runCost);
        const std::size_t blockRoom = MaxBlockCharacters - blockCharacters_;
        const std::size_t room = std::min(blockRoom, tableRoom);
        const std::size_t fits = text.size() <= room ? text.size() : BreakPoint(text, room);
        // A step never takes more than a part of a slice.
        std::size_t length = std::min(fits, MaxStepCharacters);

        // What the text costs the first time Qt lays it out: a script the document has not used
        // yet ends the step before it, so that it comes in a step (and a slice) of its own. A
        // character with too many marks, and in a table a word too long, end the block.
        std::size_t firstUse = 0;
        std::size_t lineBreaks = 0;
        bool breakBlock = false;
        const bool inTable = table_ == TableState::Open;
        for (std::size_t at = 0; at < length;) {
            // Text that is the first in a font or a script goes in a short step: its slice has
            // the font to make.
            if (firstUse > 0 && at >= FirstUseCharacters) {
                length = at;
                break;
            }
            const auto [character, size] = CharacterAt(text, at);
            const std::uint32_t script = ScriptOf(character);
            if (at + size > length ||
                (at > 0 && script != NoScript && !scripts_.contains(script))) {
                length = at;
                break;
            }
            clusterMarks_ = IsMark(character) ? clusterMarks_ + 1 : 0;
            wordCharacters_ = inTable && !BreaksWords(character) ? wordCharacters_ + 1 : 0;
            if (clusterMarks_ > MaxClusterMarks || wordCharacters_ > MaxCellWordCharacters) {
                length = at;
                breakBlock = true;
                break;
            }
            lineBreaks += character == QChar::LineSeparator ? 1 : 0;
            // What every font draws still needs the font made once.
            if (script != NoScript && scripts_.insert(script).second) {
                firstUse += FirstScriptCost;
            }
            if (fontScripts_.insert((std::uint64_t(font) << 32) | script).second) {
                firstUse += FirstFontCost;
            }
            const std::uint64_t family = familyOfFont_[font];
            if (familyScripts_.insert((family << 32) | script).second) {
                firstUse += FirstFamilyCost;
            }
            at += size;
        }

        // The lines the text takes, and each line break one more; in a table, a narrow column
        // may set each character on a line of its own.
        const double lines =
            double(lineBreaks) + (inTable ? double(length)
                                          : double(length) * CharacterWidth * pixels /
                                                geometryOfBlockFormat_[paragraphFormat_].lineWidth);
        const double height = lines * LineHeight * pixels;
        if (length > 0 && !Fits(height, length * CharacterBytes + (runCost > 0 ? RunBytes : 0))) {
            break;
        }
        if (length > 0) {
            const auto offset = std::uint32_t(batch_.text.size());
            batch_.text.append(ToQString(text.substr(0, length)));
            // A run that goes on in the same format extends the step before it.
            DocumentStep* last = batch_.steps.empty() ? nullptr : &batch_.steps.back();
            if (firstUse == 0 && last != nullptr && last->kind == DocumentStep::Kind::Text &&
                last->format == format && last->offset + last->length == offset &&
                last->length + length <= MaxStepCharacters) {
                last->length += std::uint32_t(length);
                last->cost += std::uint32_t(length);
                tableCost_ += table_ == TableState::Open ? length : 0;
            } else {
                DocumentStep& step = Add(DocumentStep::Kind::Text, std::uint32_t(length + runCost));
                step.format = format;
                step.offset = offset;
                step.length = std::uint32_t(length);
                // A font is made once: no part of what a table costs each time it is laid out.
                step.cost += std::uint32_t(firstUse);
            }
            blockCharacters_ += length;
            text.remove_prefix(length);
        }
        if (breakBlock) {
            AddPiece(); // the character that broke the limit starts the next block
        } else if (length == fits && room == blockRoom && !text.empty()) {
            AddPiece(); // the block is as full as it gets
        } else if (length == 0) {
            // Not one more character fits (a character in two halves): the table, or the
            // block, is full.
            if (tableRoom < 2) {
                CutTable();
            } else {
                AddPiece();
            }
        }
    }
    PublishIfFull();
}

void DocumentRecorder::Text(std::u16string_view text, const rtf::CharFormat& format,
                            std::u16string_view link) {
    if (full_) {
        return;
    }
    AddText(text, CharFormatNumber(format, link, false));
}

void DocumentRecorder::Image(const rtf::Picture& picture, const rtf::CharFormat& format,
                             std::u16string_view link) {
    if (full_) {
        return;
    }
    std::optional<DecodedPicture> decoded = DecodePicture(picture, imagePixelsLeft_, cancelled_);
    if (!decoded || !Fits(decoded->height, std::size_t(decoded->image.sizeInBytes()))) {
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
    if (table_ == TableState::Open) {
        CutTableBefore(ImageCost);
    }
    Add(DocumentStep::Kind::Image, ImageCost).index = std::uint32_t(batch_.images.size());
    batch_.images.push_back(std::move(image));
    ++blockCharacters_;
    ++blockRuns_;
    blockFormat_ = -1;
    clusterMarks_ = 0;
    wordCharacters_ = 0;
    PublishIfFull();
}

void DocumentRecorder::PlainText(QStringView text) {
    const std::u16string_view all(reinterpret_cast<const char16_t*>(text.utf16()),
                                  std::size_t(text.size()));
    const std::uint32_t plain = CharFormatNumber({}, {}, true);
    std::size_t start = 0;
    while (!full_) {
        if (!plainLineOpen_) {
            StartBlock(DocumentStep::Kind::BeginParagraph, PlainBlockFormatNumber());
            plainLineOpen_ = !full_;
        }
        const std::size_t end = all.find(u'\n', start);
        const std::u16string_view line = all.substr(
            start, end == std::u16string_view::npos ? std::u16string_view::npos : end - start);
        if (!line.empty()) {
            AddText(line, plain);
        }
        if (end == std::u16string_view::npos) {
            break; // the line goes on in the next piece
        }
        EndPlainLine();
        start = end + 1;
        PublishIfFull();
    }
}

// The text file is over: its last line ends, empty if the file ended with a line end.
void DocumentRecorder::EndPlainText() {
    if (!plainLineOpen_ && !full_) {
        StartBlock(DocumentStep::Kind::BeginParagraph, PlainBlockFormatNumber());
        plainLineOpen_ = !full_;
    }
    EndPlainLine();
}

void DocumentRecorder::EndPlainLine() {
    if (plainLineOpen_ && !full_) {
        Add(DocumentStep::Kind::EndParagraph, 0).format = PlainBlockFormatNumber();
        inParagraph_ = false;
    }
    plainLineOpen_ = false;
}

// ---- Tables

// Ends the open table when cost would take it past its limit (see CutTable). True when it did.
bool DocumentRecorder::CutTableBefore(std::size_t cost) {
    if (table_ != TableState::Open || tableCost_ + cost <= MaxTableCost) {
        return false;
    }
    CutTable();
    return true;
}

// The rest of the table goes on as paragraphs below it, and a paragraph ended in the middle goes
// on there, in the format it began in.
void DocumentRecorder::CutTable() {
    Add(DocumentStep::Kind::EndTable, 0);
    table_ = TableState::AsParagraphs;
    tablesCut_ = true;
    if (inParagraph_) {
        StartBlock(DocumentStep::Kind::BeginParagraph, paragraphFormat_);
    }
}

void DocumentRecorder::BeginTable() {
    if (full_) {
        return;
    }
    if (tablesShown_ >= MaxShownTables) {
        table_ = TableState::AsParagraphs;
        tablesCut_ = true;
        return;
    }
    table_ = TableState::Begun; // made at its first row, which gives the column widths
    tableCost_ = 0;
    tableRows_ = 0;
    tableColumns_ = 0;
}

void DocumentRecorder::BeginRow(const rtf::RowFormat& row) {
    const int columns = int(std::max<std::size_t>(1, row.cellRightEdges.size()));
    tableColumn_ = -1;
    if (table_ == TableState::Begun) {
        if (!Fits(MinLineHeight, TableBytes + columns * CellBytes)) {
            return;
        }
        DocumentStep& step = Add(DocumentStep::Kind::BeginTable, 0);
        step.index = std::uint32_t(batch_.tables.size());
        step.columns = std::uint16_t(columns);
        step.cost = std::uint32_t(columns * CellCost);
        batch_.tables.push_back(ToTableFormat(row));
        table_ = TableState::Open;
        ++tablesShown_;
        tableCost_ = step.cost;
        tableRows_ = 1;
        tableColumns_ = columns;
        return;
    }
    if (table_ != TableState::Open) {
        return;
    }
    // A row has the table's columns, and makes the table wider when it has more.
    const int wider = std::max(0, columns - tableColumns_);
    const std::size_t cells = tableColumns_ + wider * tableRows_;
    if (CutTableBefore(cells * CellCost) || !Fits(MinLineHeight, cells * CellBytes)) {
        return;
    }
    Add(DocumentStep::Kind::BeginRow, std::uint32_t(cells * CellCost)).columns =
        std::uint16_t(columns);
    ++tableRows_;
    tableColumns_ += wider;
}

void DocumentRecorder::BeginCell() {
    if (table_ != TableState::Open || full_) {
        return;
    }
    // A cell past the row's columns adds a column to every row.
    const bool wider = tableColumn_ + 1 >= tableColumns_;
    const std::size_t cells = wider ? tableRows_ : 0;
    if (CutTableBefore(cells * CellCost) || !Fits(0, cells * CellBytes)) {
        return;
    }
    const std::size_t cost = cells * CellCost;
    Add(DocumentStep::Kind::BeginCell, std::uint32_t(cost));
    ++tableColumn_;
    tableColumns_ += wider ? 1 : 0;
}

void DocumentRecorder::EndTable() {
    if (table_ == TableState::Open && !full_) {
        Add(DocumentStep::Kind::EndTable, 0);
    }
    table_ = TableState::None;
    PublishIfFull();
}

namespace {

// Bytes looked at to tell RTF from text: enough for a byte order mark and blank lines.
constexpr std::size_t PeekBytes = 4096;

// The bytes already read from a source to look at them, then the rest of the source.
class PeekedSource final : public rtf::ByteSource {
public:
    PeekedSource(std::string peeked, rtf::ByteSource& rest)
        : peeked_(std::move(peeked))
        , rest_(rest) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        if (given_ < peeked_.size()) {
            const std::size_t count = std::min(size, peeked_.size() - given_);
            std::memcpy(buffer, peeked_.data() + given_, count);
            given_ += count;
            return count;
        }
        return rest_.Read(buffer, size);
    }

private:
    std::string peeked_;
    std::size_t given_ = 0;
    rtf::ByteSource& rest_;
};

// A text file, decoded as UTF-8 a piece at a time, one paragraph a line.
bool RecordText(rtf::ByteSource& source, DocumentRecorder& recorder, std::size_t maxCharacters) {
    QStringDecoder decoder(QStringDecoder::Utf8);
    std::string piece(std::size_t(FilePieceBytes), '\0');
    std::size_t characters = 0;
    bool cutShort = false;
    while (recorder.WantsMore() && !cutShort) {
        const std::size_t read = source.Read(piece.data(), piece.size());
        if (read == 0) {
            break;
        }
        QString text = decoder.decode(QByteArrayView(piece.data(), qsizetype(read)));
        if (characters + std::size_t(text.size()) > maxCharacters) {
            text.truncate(qsizetype(maxCharacters - characters));
            cutShort = true;
        }
        characters += std::size_t(text.size());
        recorder.PlainText(text);
    }
    recorder.EndPlainText();
    return cutShort;
}

// Reads up to size bytes, as many reads as it takes.
std::string ReadUpTo(rtf::ByteSource& source, std::size_t size) {
    std::string bytes(size, '\0');
    std::size_t have = 0;
    while (have < size) {
        const std::size_t read = source.Read(bytes.data() + have, size - have);
        if (read == 0) {
            break;
        }
        have += read;
    }
    bytes.resize(have);
    return bytes;
}

class ViewSource final : public rtf::ByteSource {
public:
    explicit ViewSource(std::string_view bytes)
        : bytes_(bytes) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min(size, bytes_.size());
        std::memcpy(buffer, bytes_.data(), count);
        bytes_.remove_prefix(count);
        return count;
    }

private:
    std::string_view bytes_;
};

} // namespace

rtf::ParseResult RecordFile(rtf::ByteSource& source, DocumentRecorder& recorder,
                            const rtf::ParseOptions& options, LoadOutcome& outcome) {
    std::string peeked = ReadUpTo(source, PeekBytes);
    rtf::ParseResult result;
    if (peeked.empty()) {
        result.problem = rtf::Problem::NotRtf; // nothing to show at all
        return result;
    }
    const bool rtf = rtf::LooksLikeRtf(peeked);
    PeekedSource all(std::move(peeked), source);
    bool cutShort = false;
    if (rtf) {
        result = rtf::Parse(all, recorder, options);
        cutShort = result.cutShort;
    } else {
        result.problem = rtf::Problem::NotRtf;
        cutShort = RecordText(all, recorder, options.maxCharacters);
    }
    recorder.Finish(outcome);
    outcome.cutShort = outcome.cutShort || cutShort;
    return result;
}

rtf::ParseResult RecordFile(std::string_view bytes, DocumentRecorder& recorder,
                            const rtf::ParseOptions& options, LoadOutcome& outcome) {
    ViewSource source(bytes);
    return RecordFile(source, recorder, options, outcome);
}

} // namespace dapplex
