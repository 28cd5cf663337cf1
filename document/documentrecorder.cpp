#include "document/documentrecorder.h"

#include "document/characters.h"
#include "document/displaylimits.h"
#include "document/rtfqtformats.h"

#include <QChar>
#include <QStringList>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>

namespace dapplex {

namespace {

// A batch goes to the window's thread once it holds this many steps or characters (checked as a
// piece begins): small enough that the first batch of a huge document is shown at once, and that
// each of its allocations stays under 64 KiB (the window's thread frees them, and freeing a
// larger block makes the allocator first gather up every small block the reading thread has
// freed, which took 20 to 40 ms), large enough that handing batches over costs nothing. A piece
// adds at most a block's runs to it, and a table has a batch of its own.
constexpr std::size_t StepsPerBatch = 1024;
constexpr qsizetype CharactersPerBatch = 8 * 1024;

// A paragraph is held until its end gives its format, up to this many blocks; a longer one goes
// to the window as it comes, in the format it began in.
constexpr std::size_t MaxHeldBlocks = 64;

// Making the fonts some text needs goes to the window in steps of their own, each of one
// character, or of as many as took the reading thread this long together.
constexpr std::size_t MinLoadFontsMicroseconds = 100;

// The fewest characters a block split for time holds (MeasureBlock).
constexpr std::size_t MinSplitCharacters = 64;

bool StartsBlock(DocumentStep::Kind kind) {
    return kind == DocumentStep::Kind::BeginParagraph || kind == DocumentStep::Kind::Piece;
}

// Steps that put something into the block before them.
bool InBlock(DocumentStep::Kind kind) {
    return kind == DocumentStep::Kind::Text || kind == DocumentStep::Kind::Image;
}

// The text of a block, steps first up to end, as Qt holds it, and where each step's begins in it.
struct BlockText {
    QString text;
    std::vector<qsizetype> starts; // by step, from first
};

BlockText TextOfBlock(const StepBatch& batch, std::size_t first, std::size_t end) {
    BlockText block;
    for (std::size_t at = first; at < end; ++at) {
        const DocumentStep& step = batch.steps[at];
        block.starts.push_back(block.text.size());
        if (step.kind == DocumentStep::Kind::Text) {
            block.text.append(QStringView(batch.text).mid(step.offset, step.length));
        } else if (step.kind == DocumentStep::Kind::Image) {
            block.text.append(QChar::ObjectReplacementCharacter);
        }
    }
    return block;
}

// The end of the block of steps that begins at first, before last.
std::size_t BlockEnd(const StepBatch& batch, std::size_t first, std::size_t last) {
    std::size_t end = first;
    while (end < last && InBlock(batch.steps[end].kind)) {
        ++end;
    }
    return end;
}

// A piece of a text step that Qt shapes in one run of one script (ScriptFonts::RunsOf of its
// block): from up to until in the block's text, where the step begins at stepStart.
struct ScriptPiece {
    const DocumentStep& step;
    const QString& blockText;
    qsizetype stepStart;
    qsizetype from;
    qsizetype until;
    const ScriptFonts::Run& run;
};

// Walks steps first up to last as Qt shapes their blocks: each piece of text in one run goes to
// text, every other step to other.
template <typename Other, typename Text>
void ForEachScriptPiece(const StepBatch& batch, std::size_t first, std::size_t last, Other other,
                        Text text) {
    for (std::size_t at = first; at < last;) {
        if (!InBlock(batch.steps[at].kind)) {
            other(batch.steps[at++]);
            continue;
        }
        const std::size_t end = BlockEnd(batch, at, last);
        const BlockText block = TextOfBlock(batch, at, end);
        const std::vector<ScriptFonts::Run> runs = ScriptFonts::RunsOf(block.text);
        std::size_t run = 0;
        for (std::size_t next = at; next < end; ++next) {
            const DocumentStep& step = batch.steps[next];
            if (step.kind != DocumentStep::Kind::Text) {
                other(step);
                continue;
            }
            const qsizetype start = block.starts[next - at];
            for (qsizetype from = start; from < start + step.length;) {
                while (runs[run].start + runs[run].length <= from) {
                    ++run;
                }
                const qsizetype until =
                    std::min<qsizetype>(start + step.length, runs[run].start + runs[run].length);
                text(ScriptPiece{step, block.text, start, from, until, runs[run]});
                from = until;
            }
        }
        at = end;
    }
}

// The characters a step puts into the document.
std::size_t CharactersOf(const DocumentStep& step) {
    switch (step.kind) {
    case DocumentStep::Kind::Text:
        return step.length;
    case DocumentStep::Kind::Image:
        return 1;
    default:
        return 0;
    }
}

std::uint32_t CostOf(std::size_t microseconds) {
    return std::uint32_t(
        std::clamp<std::size_t>(microseconds, 1, std::numeric_limits<std::uint32_t>::max()));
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
                      (key.plain << 16) | (key.scriptFont << 17));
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

DocumentRecorder::DocumentRecorder(const PageMetrics& page, const QBrush& linkBrush,
                                   BatchHandler handler, const std::atomic<bool>* cancelled,
                                   std::function<void()> waitTurn)
    : page_(page)
    , linkBrush_(linkBrush)
    , handler_(std::move(handler))
    , cancelled_(cancelled)
    , probe_(page, std::move(waitTurn))
    , imagePixelsLeft_(MaxDocumentImagePixels) {}

DocumentRecorder::~DocumentRecorder() = default;

bool DocumentRecorder::Cancelled() const {
    return cancelled_ != nullptr && cancelled_->load(std::memory_order_relaxed);
}

// ---- Formats

void DocumentRecorder::Font(int number, std::u16string_view name, rtf::FontFamily) {
    if (name.empty()) {
        return;
    }
    QString& family = fontFamilies_[number];
    if (family != ToQString(name)) {
        family = ToQString(name);
        Fits(FormatStringCharacterBytes * name.size());
        // Formats made with the font's old name keep their numbers; new ones take the new name.
        charFormats_.clear();
        lastCharKey_ = nullptr;
    }
}

// The format Qt draws text of the reader's format in, in a script's font choice.
QTextCharFormat DocumentRecorder::MakeCharFormat(const rtf::CharFormat& format,
                                                 std::u16string_view link, bool plain,
                                                 std::uint8_t scriptFont) const {
    QTextCharFormat made =
        plain ? QTextCharFormat() : ToCharFormat(format, link, fontFamilies_, linkBrush_, page_);
    if (scriptFont > 0) {
        QStringList families = made.fontFamilies().toStringList();
        if (families.isEmpty()) {
            families.push_back(page_.font.family());
        }
        families.push_back(scriptFonts_.Choices()[scriptFont - 1].fallback);
        SetFontFamilies(made, families);
    }
    return made;
}

std::uint32_t DocumentRecorder::CharFormatNumber(const rtf::CharFormat& format,
                                                 std::u16string_view link, bool plain,
                                                 std::uint8_t scriptFont) {
    if (lastCharKey_ != nullptr && format == lastCharKey_->format && link == lastCharKey_->link &&
        plain == lastCharKey_->plain && scriptFont == lastCharKey_->scriptFont) {
        return lastCharFormat_;
    }
    CharKey key{format, std::u16string(link), plain, scriptFont};
    auto entry = charFormats_.find(key);
    if (entry == charFormats_.end()) {
        const auto make = [&] {
            return MakeCharFormat(format, link, plain, scriptFont);
        };
        const QTextCharFormat made = make();
        // The link's target is kept in the key, its address twice in the view's document.
        const std::size_t strings = link.size() + 2 * std::size_t(made.anchorHref().size());
        // The key is kept once more, by number, to make the format's script choices from. Once
        // full, the text in the format is left out.
        Fits(FormatBytes + FormatStringCharacterBytes * (strings + link.size()));
        fontOfFormat_.push_back(FontNumber(made));
        keyOfFormat_.push_back(key);
        FormatsBatch().newCharFormats.push_back(made);
        // Made again for the reading thread: no format object is shared with the window's.
        probe_.AddCharFormat(make());
        entry = charFormats_.emplace(std::move(key), charFormatCount_++).first;
    }
    lastCharKey_ = &entry->first;
    lastCharFormat_ = entry->second;
    return entry->second;
}

// The formats that Qt draws with the same font engine share a number.
std::uint32_t DocumentRecorder::FontNumber(const QTextCharFormat& format) {
    const QString key = format.fontFamilies().toStringList().join(u',') + u'|' +
                        QString::number(int(format.fontStyleStrategy())) + u'|' +
                        QString::number(format.fontPointSize()) + u'|' +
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
    return number;
}

std::uint32_t DocumentRecorder::BlockFormatNumber(const rtf::ParagraphFormat& format) {
    const auto [entry, added] = blockFormats_.try_emplace(format, blockFormatCount_);
    if (added) {
        Fits(FormatBytes);
        FormatsBatch().newBlockFormats.push_back(ToBlockFormat(format, page_));
        probe_.AddBlockFormat(ToBlockFormat(format, page_));
        ++blockFormatCount_;
    }
    return entry->second;
}

std::uint32_t DocumentRecorder::PlainBlockFormatNumber() {
    if (plainBlockFormat_ < 0) {
        plainBlockFormat_ = blockFormatCount_++;
        FormatsBatch().newBlockFormats.emplace_back();
        probe_.AddBlockFormat({});
    }
    return std::uint32_t(plainBlockFormat_);
}

// Takes bytes from what is left of MaxShownBytes; once something does not fit, the document is
// full, and the rest is left out.
bool DocumentRecorder::Fits(std::size_t bytes) {
    if (full_ || bytes > bytesLeft_) {
        full_ = true;
        return false;
    }
    bytesLeft_ -= bytes;
    return true;
}

// Adds height, as laid out, to the document's; false, and nothing more is shown, once it would
// pass MaxShownHeight.
bool DocumentRecorder::AddHeight(double height) {
    if (height_ + height > MaxShownHeight) {
        full_ = true;
        heightFull_ = true;
        return false;
    }
    height_ += height;
    return true;
}

// ---- Batches, and what they hold until it is laid out

// Formats go with the first batch not yet handed over: a step of a held batch may take a format
// made after it (a paragraph's, at its end), and the window needs every format before the batch
// whose steps use it.
StepBatch& DocumentRecorder::FormatsBatch() {
    return held_.empty() ? batch_ : held_.front();
}

StepBatch& DocumentRecorder::BatchAt(std::size_t number) {
    if (number == batchNumber_) {
        return batch_;
    }
    return held_[held_.size() - (batchNumber_ - number)];
}

DocumentStep& DocumentRecorder::StepAt(const StepPlace& place) {
    return BatchAt(place.batch).steps[place.step];
}

DocumentStep& DocumentRecorder::Add(DocumentStep::Kind kind, std::size_t tableSize) {
    DocumentStep& step = batch_.steps.emplace_back();
    step.kind = kind;
    ++fragments_;
    if (table_ == TableState::Open) {
        tableSize_ += tableSize;
    }
    return step;
}

// Before a piece begins outside a table: a batch that is full goes on to the window, or, while
// a paragraph is held, waits with it.
void DocumentRecorder::BeginUnit() {
    if (batch_.steps.size() >= StepsPerBatch || batch_.text.size() >= CharactersPerBatch) {
        CloseBatch();
    }
}

void DocumentRecorder::CloseBatch() {
    if (batch_.steps.empty()) {
        return;
    }
    if (holding_) {
        held_.push_back(std::exchange(batch_, StepBatch{}));
        ++batchNumber_;
    } else {
        Publish();
    }
}

// Hands batch_ to the window; every step in it is laid out. A batch without steps keeps its
// formats for the next.
void DocumentRecorder::Publish() {
    if (batch_.steps.empty()) {
        return;
    }
    handler_(std::exchange(batch_, StepBatch{}));
    ++batchNumber_;
    unmeasured_ = {batchNumber_, 0};
}

void DocumentRecorder::PublishHeld() {
    for (StepBatch& batch : held_) {
        handler_(std::move(batch));
    }
    held_.clear();
}

void DocumentRecorder::Flush() {
    // Between paragraphs everything recorded is laid out; a paragraph or a table waits.
    if (!holding_ && !inParagraph_ && table_ != TableState::Open) {
        MeasurePending();
        Publish();
    }
}

void DocumentRecorder::Finish(LoadOutcome& outcome) {
    if (table_ == TableState::Open) {
        // Cut off by the limits: what was read of it is shown.
        Add(DocumentStep::Kind::EndTable);
        EndHeldTable();
        table_ = TableState::None;
    }
    MeasurePending();
    holding_ = false;
    PublishHeld();
    Publish();
    outcome.tablesCut = outcome.tablesCut || tablesCut_;
    outcome.cutShort = outcome.cutShort || full_;
}

// ---- Laying the blocks out

// Lays out every block recorded since the last that was, outside tables: they are complete.
void DocumentRecorder::MeasurePending() {
    while (unmeasured_.batch <= batchNumber_) {
        StepBatch& batch = BatchAt(unmeasured_.batch);
        if (!heightFull_ && !Cancelled()) {
            LayOutBlocks(batch, unmeasured_.step);
        }
        if (unmeasured_.batch == batchNumber_) {
            unmeasured_.step = batch_.steps.size();
            break;
        }
        ++unmeasured_.batch;
        unmeasured_.step = 0;
    }
}

// Lays out the blocks of batch from first on, each a piece of its own.
void DocumentRecorder::LayOutBlocks(StepBatch& batch, std::size_t first) {
    std::size_t piece = first;
    while (piece < batch.steps.size() && !heightFull_) {
        if (Cancelled()) {
            return;
        }
        std::size_t end = piece + 1;
        while (end < batch.steps.size() && !StartsBlock(batch.steps[end].kind)) {
            ++end;
        }
        piece = LayOutBlock(batch, piece, end);
    }
}

// Lays out the block of steps first up to last, the fonts it draws first made before it; returns
// where the next block begins.
std::size_t DocumentRecorder::LayOutBlock(StepBatch& batch, std::size_t first, std::size_t last) {
    last = FitScripts(batch, first, last);
    const std::vector<DocumentStep> fonts = LoadFontsFor(batch, first, last);
    const std::size_t end = MeasureBlock(batch, first, last);
    if (heightFull_) {
        return batch.steps.size();
    }
    batch.steps.insert(batch.steps.begin() + std::ptrdiff_t(first), fonts.begin(), fonts.end());
    probe_.StartOverIfFull();
    return end + fonts.size();
}

// Qt shapes each run of a block's text in one script, across changes of format
// (ScriptFonts::RunsOf): the text of a run in a script that needs a font of its own is drawn in
// that script's choice, also where the text was cut into blocks after the choice was made. Does
// that for the blocks among steps first up to last; returns where they end now.
std::size_t DocumentRecorder::FitScripts(StepBatch& batch, std::size_t first, std::size_t last) {
    std::vector<DocumentStep> fitted;
    bool changed = false;
    const auto keep = [&fitted](const DocumentStep& step) {
        fitted.push_back(step);
    };
    ForEachScriptPiece(batch, first, last, keep, [&](const ScriptPiece& piece) {
        const std::uint8_t choice = scriptFonts_.ChoiceOf(piece.run.script);
        std::uint32_t format = piece.step.format;
        if (choice != 0 && keyOfFormat_[format].scriptFont != choice) {
            const CharKey key = keyOfFormat_[format];
            format = CharFormatNumber(key.format, key.link, key.plain, choice);
            changed = true;
        }
        const auto offset = std::uint32_t(piece.step.offset + (piece.from - piece.stepStart));
        const auto length = std::uint32_t(piece.until - piece.from);
        DocumentStep* before = fitted.empty() ? nullptr : &fitted.back();
        if (before != nullptr && before->kind == DocumentStep::Kind::Text &&
            before->format == format && before->offset + before->length == offset) {
            before->length += length;
        } else {
            DocumentStep& step = fitted.emplace_back(piece.step);
            step.format = format;
            step.offset = offset;
            step.length = length;
        }
    });
    if (!changed) {
        return last;
    }
    batch.steps.erase(batch.steps.begin() + std::ptrdiff_t(first),
                      batch.steps.begin() + std::ptrdiff_t(last));
    batch.steps.insert(batch.steps.begin() + std::ptrdiff_t(first), fitted.begin(), fitted.end());
    fragments_ += fitted.size() - std::min(fitted.size(), last - first);
    return first + fitted.size();
}

// The fonts that the text of steps first up to last draws for the first time, in the scripts Qt
// shapes it in, made by the probe: LoadFonts steps, for each font and script, of a character at a
// time, or of as many as took MinLoadFontsMicroseconds together. What one character needs is the
// fonts that draw it, which Qt finds and loads one after another: text that needs many fonts
// would need them all in one step.
std::vector<DocumentStep> DocumentRecorder::LoadFontsFor(StepBatch& batch, std::size_t first,
                                                         std::size_t last) {
    std::vector<FontUse::Group> groups;
    ForEachScriptPiece(
        batch, first, last, [](const DocumentStep&) {},
        [&](const ScriptPiece& piece) {
            const ScriptFonts::Run& in = piece.run;
            const QStringView block(piece.blockText);
            const QStringView setter =
                in.setter < 0 ? QStringView() : block.mid(in.setter, in.setterLength);
            fontUse_.Draw(fontOfFormat_[piece.step.format], piece.step.format,
                          block.mid(piece.from, piece.until - piece.from), std::uint32_t(in.script),
                          setter, groups);
        });
    std::vector<DocumentStep> loads;
    for (const FontUse::Group& group : groups) {
        QString together;
        std::size_t microseconds = 0;
        for (qsizetype at = 0; at < group.characters.size();) {
            const qsizetype size = CharacterAt(group.characters, at).second;
            const QString characters = group.context + group.characters.mid(at, size);
            microseconds += probe_.LoadFonts(characters, group.format);
            together += characters;
            at += size;
            if (microseconds >= MinLoadFontsMicroseconds || at == group.characters.size()) {
                DocumentStep& load = loads.emplace_back();
                load.kind = DocumentStep::Kind::LoadFonts;
                load.format = group.format;
                load.offset = std::uint32_t(batch.text.size());
                load.length = std::uint32_t(together.size());
                load.cost = CostOf(microseconds);
                batch.text.append(together);
                together.clear();
                microseconds = 0;
            }
        }
    }
    return loads;
}

// Lays the block of steps first up to last out and charges its first step with what that took;
// a block that took longer than MaxBlockMicroseconds is split in two, and each half laid out
// again. A block of fewer than MinSplitCharacters is kept whole: so few characters take long
// only once, for what the first use of something costs (the thread's first layout, a font's
// first use, a machine busy elsewhere), which a split would not make shorter, and which would
// show the same document cut differently from one load to the next. Returns where the block, or
// its halves, end.
std::size_t DocumentRecorder::MeasureBlock(StepBatch& batch, std::size_t first, std::size_t last) {
    const LayoutProbe::Layout layout = probe_.Lay(batch, first, last);
    std::size_t characters = 0;
    for (std::size_t at = first + 1; at < last; ++at) {
        characters += CharactersOf(batch.steps[at]);
    }
    if (layout.microseconds > MaxBlockMicroseconds && characters >= MinSplitCharacters) {
        const std::size_t steps = batch.steps.size();
        const std::size_t middle = SplitBlock(batch, first, last);
        if (middle > first) {
            const std::size_t end = last + (batch.steps.size() - steps);
            probe_.StartOver(); // without the block laid out whole
            const std::size_t firstHalfEnd = LayOutBlock(batch, first, middle);
            if (heightFull_) {
                return batch.steps.size();
            }
            return LayOutBlock(batch, firstHalfEnd, end + (firstHalfEnd - middle));
        }
    }
    if (!AddHeight(layout.height)) {
        LeaveOutFrom(batch, first);
        return batch.steps.size();
    }
    batch.steps[first].cost = CostOf(layout.microseconds);
    return last;
}

// Splits the block of steps first up to last into two, near its middle and where a grapheme
// ends: returns the step that begins the second, or first when the block holds a single
// character.
std::size_t DocumentRecorder::SplitBlock(StepBatch& batch, std::size_t first, std::size_t last) {
    std::size_t total = 0;
    for (std::size_t at = first + 1; at < last; ++at) {
        total += CharactersOf(batch.steps[at]);
    }
    if (total < 2 || !Fits(BlockBytes)) {
        return first;
    }
    const std::size_t target = total / 2;
    std::size_t position = 0;
    for (std::size_t at = first + 1; at < last; ++at) {
        const DocumentStep step = batch.steps[at];
        const std::size_t size = CharactersOf(step);
        if (position + size <= target) {
            position += size;
            continue;
        }
        std::size_t local = target - position; // where in the step the middle falls
        if (step.kind == DocumentStep::Kind::Text && local > 0) {
            // Where a line may break near the middle, so that no word is cut; else where a
            // grapheme ends.
            const QString text = batch.text.mid(step.offset, step.length);
            QTextBoundaryFinder lines(QTextBoundaryFinder::Line, text);
            lines.setPosition(qsizetype(local));
            const qsizetype line =
                lines.isAtBoundary() ? qsizetype(local) : lines.toPreviousBoundary();
            QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
            graphemes.setPosition(qsizetype(local));
            if (line > 0 && qsizetype(local) - line < qsizetype(local) / 2) {
                local = std::size_t(line);
            } else if (!graphemes.isAtBoundary()) {
                const qsizetype before = graphemes.toPreviousBoundary();
                if (before > 0 || position > 0) {
                    local = std::size_t(std::max<qsizetype>(0, before));
                } else {
                    graphemes.setPosition(qsizetype(local));
                    const qsizetype after = graphemes.toNextBoundary();
                    local = after < 0 ? size : std::size_t(after);
                }
            }
        }
        std::size_t split = at; // the second half begins before step at
        if (local >= size) {
            if (at + 1 >= last) {
                return first; // the middle is the block's last character
            }
            split = at + 1;
        } else if (local > 0) {
            DocumentStep rest = step;
            rest.offset += std::uint32_t(local);
            rest.length -= std::uint32_t(local);
            batch.steps[at].length = std::uint32_t(local);
            batch.steps.insert(batch.steps.begin() + std::ptrdiff_t(at) + 1, rest);
            ++fragments_;
            split = at + 1;
        }
        DocumentStep piece;
        piece.kind = DocumentStep::Kind::Piece;
        piece.format = batch.steps[first].format;
        batch.steps.insert(batch.steps.begin() + std::ptrdiff_t(split), piece);
        ++fragments_;
        return split;
    }
    return first;
}

// Nothing from step on is shown: the document reached the height it may have.
void DocumentRecorder::LeaveOutFrom(StepBatch& batch, std::size_t step) {
    batch.steps.resize(std::min(step, batch.steps.size()));
    bool after = false;
    for (std::size_t number = batchNumber_ - held_.size(); number <= batchNumber_; ++number) {
        StepBatch& later = BatchAt(number);
        if (after) {
            later.steps.clear(); // its formats still go, for the numbers after them
        }
        after = after || &later == &batch;
    }
}

// ---- Paragraphs

void DocumentRecorder::BeginParagraph(const rtf::ParagraphFormat& format) {
    if (full_) {
        return;
    }
    if (table_ == TableState::Open) {
        CutTableBefore(TableBlockSize);
    }
    StartBlock(DocumentStep::Kind::BeginParagraph, BlockFormatNumber(format));
}

// The paragraph goes on in a new block; in a table that has no room for one, below the table.
void DocumentRecorder::AddPiece() {
    if (table_ == TableState::Open && CutTableBefore(TableBlockSize)) {
        return;
    }
    StartBlock(DocumentStep::Kind::Piece, paragraphFormat_);
}

// A paragraph or a piece of one: a new block, with nothing in it yet to count. Outside a table,
// a paragraph is held until its end; the blocks of one too long to hold are laid out as they
// end.
void DocumentRecorder::StartBlock(DocumentStep::Kind kind, std::uint32_t format) {
    if (!Fits(BlockBytes)) {
        return;
    }
    if (table_ != TableState::Open) {
        if (!holding_) {
            MeasurePending();
            if (heightFull_) {
                return;
            }
        }
        BeginUnit();
        if (kind == DocumentStep::Kind::BeginParagraph) {
            holding_ = true;
            heldBlocks_ = 0;
        } else if (holding_ && ++heldBlocks_ >= MaxHeldBlocks) {
            // Too long to hold: what is held goes now, the rest as it comes, all in the format
            // the paragraph began in.
            MeasurePending();
            holding_ = false;
            PublishHeld();
            if (heightFull_) {
                return;
            }
            BeginUnit();
        }
    }
    const StepPlace place = Here();
    DocumentStep& step = Add(kind, TableBlockSize);
    step.format = format;
    if (kind == DocumentStep::Kind::BeginParagraph) {
        inParagraph_ = true;
        paragraphFormat_ = format;
        paragraphBegin_ = place;
    }
    blockCharacters_ = 0;
    blockRuns_ = 0;
    blockFonts_.clear();
    blockFormat_ = -1;
    scan_.StartBlock();
    scriptFonts_.StartBlock();
    CheckTable();
}

void DocumentRecorder::EndParagraph(const rtf::ParagraphFormat& format) {
    if (full_ || !inParagraph_) {
        return;
    }
    const std::uint32_t number = BlockFormatNumber(format);
    // The format its end gives is the paragraph's, in every block of it: its pieces take the
    // format of its first.
    if (number != paragraphFormat_ && (holding_ || table_ == TableState::Open)) {
        StepAt(paragraphBegin_).format = number;
    }
    inParagraph_ = false;
    if (table_ == TableState::Open) {
        return;
    }
    MeasurePending();
    holding_ = false;
    PublishHeld();
}

// A change of format starts a new run; too many in one block, or too many fonts, and the
// paragraph goes on in the next. True when the text begins a run.
bool DocumentRecorder::CountRun(std::uint32_t format) {
    if (blockFormat_ == std::int64_t(format)) {
        return false;
    }
    const std::uint32_t font = fontOfFormat_[format];
    if (blockRuns_ >= MaxBlockRuns ||
        (blockFonts_.size() >= MaxBlockFonts && !blockFonts_.contains(font))) {
        AddPiece();
    }
    ++blockRuns_;
    blockFonts_.insert(font);
    blockFormat_ = format;
    return true;
}

// What is left of the open table's size for text, after a run that adds runSize.
std::size_t DocumentRecorder::TableRoom(std::size_t runSize) const {
    if (table_ != TableState::Open) {
        return std::numeric_limits<std::size_t>::max();
    }
    return MaxTableSize - std::min(tableSize_ + runSize, MaxTableSize);
}

// Text goes into the document in pieces: the scan says where the block has to end, the price
// is what the text takes of the memory the document may have, and a piece in the format of the
// step before it goes on in that step.
void DocumentRecorder::AddText(std::u16string_view text, std::uint32_t format) {
    while (!text.empty() && !full_) {
        if (blockCharacters_ >= MaxBlockCharacters) {
            AddPiece();
        }
        const bool newRun = CountRun(format);
        const std::size_t room =
            std::min(MaxBlockCharacters - blockCharacters_, TableRoom(newRun ? TableRunSize : 0));
        const TextScan::Piece piece = scan_.Take(text, room, table_ == TableState::Open);
        if (piece.length > 0) {
            if (!PriceText(piece.length, newRun)) {
                break;
            }
            MergeText(text.substr(0, piece.length), format);
            text.remove_prefix(piece.length);
        }
        if (!text.empty() && (piece.endsBlock || piece.length == 0)) {
            AddPiece(); // the block, or the table, is as full as it gets
        }
    }
    CheckTable();
}

bool DocumentRecorder::PriceText(std::size_t length, bool newRun) {
    return Fits(length * CharacterBytes + (newRun ? RunBytes : 0));
}

// A piece of text in the format of the step before it, with nothing between, extends that step.
void DocumentRecorder::MergeText(std::u16string_view text, std::uint32_t format) {
    const auto offset = std::uint32_t(batch_.text.size());
    const auto length = std::uint32_t(text.size());
    batch_.text.append(ToQString(text));
    DocumentStep* last = batch_.steps.empty() ? nullptr : &batch_.steps.back();
    if (last != nullptr && last->kind == DocumentStep::Kind::Text && last->format == format &&
        last->offset + last->length == offset) {
        last->length += length;
        tableSize_ += table_ == TableState::Open ? length : 0;
    } else {
        DocumentStep& step = Add(DocumentStep::Kind::Text, length + TableRunSize);
        step.format = format;
        step.offset = offset;
        step.length = length;
    }
    blockCharacters_ += length;
}

void DocumentRecorder::Text(std::u16string_view text, const rtf::CharFormat& format,
                            std::u16string_view link) {
    if (full_) {
        return;
    }
    AddTextInScriptFonts(text, format, link, false);
}

// Text, the pieces of it in a script that needs a font of its own given that font's format, and
// none in a script that no installed font draws.
void DocumentRecorder::AddTextInScriptFonts(std::u16string_view text, const rtf::CharFormat& format,
                                            std::u16string_view link, bool plain) {
    const std::optional<QString> drawable =
        scriptFonts_.Undrawable(QStringView(text.data(), qsizetype(text.size())));
    if (drawable) {
        text = std::u16string_view(reinterpret_cast<const char16_t*>(drawable->utf16()),
                                   std::size_t(drawable->size()));
    }
    std::size_t at = 0;
    for (const ScriptFonts::Piece& piece :
         scriptFonts_.Split(QStringView(text.data(), qsizetype(text.size())))) {
        AddText(text.substr(at, std::size_t(piece.length)),
                CharFormatNumber(format, link, plain, piece.choice));
        at += std::size_t(piece.length);
    }
}

void DocumentRecorder::Image(const rtf::Picture& picture, const rtf::CharFormat& format,
                             std::u16string_view link) {
    if (full_) {
        return;
    }
    // Decoded only when its pixels fit in what the document may still take: one that does not
    // is shown as the placeholder, and what follows it still is.
    const qint64 allowed = std::min<qint64>(imagePixelsLeft_, qint64(bytesLeft_ / 4));
    qint64 left = allowed;
    PictureProblem problem = PictureProblem::None;
    std::optional<DecodedPicture> decoded = DecodePicture(picture, left, cancelled_, &problem);
    if (!decoded && problem == PictureProblem::Damaged) {
        return;
    }
    imagePixelsLeft_ -= allowed - left;
    const bool placeholder = !decoded;
    DecodedPicture shown = decoded ? std::move(*decoded) : PicturePlaceholder();
    if (!Fits(std::size_t(shown.image.sizeInBytes()))) {
        return;
    }
    DocumentImage image;
    image.image = std::move(shown.image);
    image.format.merge(ToCharFormat(format, link, fontFamilies_, linkBrush_, page_));
    image.format.setName(placeholder ? QStringLiteral("rtf-image:placeholder")
                                     : QStringLiteral("rtf-image:%1").arg(++images_));
    image.format.setWidth(shown.width);
    image.format.setHeight(shown.height);
    if (blockCharacters_ >= MaxBlockCharacters || blockRuns_ >= MaxBlockRuns) {
        AddPiece();
    }
    if (table_ == TableState::Open) {
        CutTableBefore(TableImageSize);
    }
    Add(DocumentStep::Kind::Image, TableImageSize).index = std::uint32_t(batch_.images.size());
    batch_.images.push_back(std::move(image));
    ++blockCharacters_;
    ++blockRuns_;
    blockFormat_ = -1;
    scan_.TakeObject();
    CheckTable();
}

void DocumentRecorder::PlainText(QStringView text) {
    const std::u16string_view all(reinterpret_cast<const char16_t*>(text.utf16()),
                                  std::size_t(text.size()));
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
            AddTextInScriptFonts(line, {}, {}, true);
        }
        if (end == std::u16string_view::npos) {
            break; // the line goes on in the next piece
        }
        EndPlainLine();
        start = end + 1;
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
        inParagraph_ = false;
        MeasurePending();
        holding_ = false;
        PublishHeld();
    }
    plainLineOpen_ = false;
}

// ---- Tables

// Ends the open table when size would take it past MaxTableSize (see CutTable). True when it
// did.
bool DocumentRecorder::CutTableBefore(std::size_t size) {
    if (table_ != TableState::Open || tableSize_ + size <= MaxTableSize) {
        return false;
    }
    CutTable();
    return true;
}

// The rest of the table goes on as paragraphs below it, and a paragraph ended in the middle goes
// on there, in the format it began in.
void DocumentRecorder::CutTable() {
    Add(DocumentStep::Kind::EndTable);
    table_ = TableState::AsParagraphs;
    tablesCut_ = true;
    EndHeldTable();
    if (inParagraph_ && !full_) {
        StartBlock(DocumentStep::Kind::BeginParagraph, paragraphFormat_);
    }
}

// Lays the open table out as far as it has come, each time its size has doubled: a table that
// took more than half of MaxTableMicroseconds ends here.
void DocumentRecorder::CheckTable() {
    if (table_ != TableState::Open || tableSize_ < tableCheckpoint_ || full_ || Cancelled()) {
        return;
    }
    tableCheckpoint_ = 2 * tableSize_;
    const std::size_t end = batch_.steps.size();
    // From the start of the block laid out last: Qt gives its text the scripts of all of it.
    std::size_t block = tableMeasured_;
    while (block > tableBegin_ && InBlock(batch_.steps[block - 1].kind)) {
        --block;
    }
    const std::vector<DocumentStep> fonts = LoadFontsFor(batch_, block, end);
    tableFonts_.insert(tableFonts_.end(), fonts.begin(), fonts.end());
    const LayoutProbe::Layout layout = probe_.Lay(batch_, tableMeasured_, end);
    tableMeasured_ = end;
    tableInParts_ = true;
    if (layout.microseconds > MaxTableMicroseconds / 2) {
        CutTable();
    }
}

// The table is complete: laid out as a whole, as the window lays it out, in one slice. One that
// took longer than MaxTableMicroseconds is shown as paragraphs.
void DocumentRecorder::EndHeldTable() {
    const std::size_t end = FitScripts(batch_, tableBegin_, batch_.steps.size());
    const std::vector<DocumentStep> fonts = LoadFontsFor(batch_, tableBegin_, end);
    tableFonts_.insert(tableFonts_.end(), fonts.begin(), fonts.end());
    if (tableInParts_) {
        probe_.StartOver();
    }
    const LayoutProbe::Layout layout = probe_.Lay(batch_, tableBegin_, end);
    // Adding a table makes the window's document look through all it holds for frames.
    const std::size_t microseconds =
        layout.microseconds + fragments_ * FrameScanNanosecondsPerFragment / 1000;
    batch_.steps.insert(batch_.steps.begin() + std::ptrdiff_t(tableBegin_), tableFonts_.begin(),
                        tableFonts_.end());
    const std::size_t begin = tableBegin_ + tableFonts_.size();
    tableFonts_.clear();
    if (microseconds > MaxTableMicroseconds) {
        TableToParagraphs(begin);
        return;
    }
    if (!AddHeight(layout.height)) {
        LeaveOutFrom(batch_, begin);
        return;
    }
    batch_.steps[begin].cost = CostOf(microseconds);
    unmeasured_ = Here();
    probe_.StartOverIfFull();
}

// The table from its BeginTable step at begin is shown as the paragraphs of its cells, each
// laid out as a block.
void DocumentRecorder::TableToParagraphs(std::size_t begin) {
    std::erase_if(batch_.steps, [&, at = std::size_t(0)](const DocumentStep& step) mutable {
        const bool table = step.kind == DocumentStep::Kind::BeginTable ||
                           step.kind == DocumentStep::Kind::BeginRow ||
                           step.kind == DocumentStep::Kind::BeginCell ||
                           step.kind == DocumentStep::Kind::EndTable;
        return at++ >= begin && table;
    });
    tablesCut_ = true;
    probe_.StartOver();
    LayOutBlocks(batch_, begin);
    unmeasured_ = Here();
}

void DocumentRecorder::BeginTable() {
    if (full_) {
        return;
    }
    // A table in a document that already holds so much that adding it alone would take too
    // long is shown as paragraphs, as are tables past MaxShownTables.
    if (tablesShown_ >= MaxShownTables ||
        fragments_ * FrameScanNanosecondsPerFragment / 1000 > MaxTableMicroseconds / 2) {
        table_ = TableState::AsParagraphs;
        tablesCut_ = true;
        return;
    }
    table_ = TableState::Begun; // made at its first row, which gives the column widths
    tableSize_ = 0;
    tableRows_ = 0;
    tableColumns_ = 0;
}

void DocumentRecorder::BeginRow(const rtf::RowFormat& row) {
    const int columns = int(std::max<std::size_t>(1, row.cellRightEdges.size()));
    tableColumn_ = -1;
    if (table_ == TableState::Begun) {
        if (!Fits(TableBytes + columns * CellBytes)) {
            return;
        }
        // What comes before the table is laid out and goes first; the table has a batch of its
        // own.
        MeasurePending();
        if (heightFull_) {
            return;
        }
        CloseBatch();
        tableBegin_ = batch_.steps.size();
        DocumentStep& step = Add(DocumentStep::Kind::BeginTable);
        step.index = std::uint32_t(batch_.tables.size());
        step.columns = std::uint16_t(columns);
        batch_.tables.push_back(ToTableFormat(row, page_));
        table_ = TableState::Open;
        ++tablesShown_;
        tableSize_ = std::size_t(columns) * TableCellSize;
        tableMeasured_ = tableBegin_;
        tableCheckpoint_ = TableCheckpoint;
        tableInParts_ = false;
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
    if (CutTableBefore(cells * TableCellSize) || !Fits(cells * CellBytes)) {
        return;
    }
    Add(DocumentStep::Kind::BeginRow, cells * TableCellSize).columns = std::uint16_t(columns);
    ++tableRows_;
    tableColumns_ += wider;
    CheckTable();
}

void DocumentRecorder::BeginCell() {
    if (table_ != TableState::Open || full_) {
        return;
    }
    // A cell past the row's columns adds a column to every row.
    const bool wider = tableColumn_ + 1 >= tableColumns_;
    const std::size_t cells = wider ? tableRows_ : 0;
    if (CutTableBefore(cells * TableCellSize) || !Fits(cells * CellBytes)) {
        return;
    }
    Add(DocumentStep::Kind::BeginCell, cells * TableCellSize);
    scriptFonts_.StartBlock();
    ++tableColumn_;
    tableColumns_ += wider ? 1 : 0;
}

void DocumentRecorder::EndTable() {
    if (table_ == TableState::Open && !full_) {
        Add(DocumentStep::Kind::EndTable);
        table_ = TableState::None;
        EndHeldTable();
    }
    table_ = TableState::None;
}

} // namespace dapplex
