/*
 * Turns RTF bytes into calls on a Sink: fonts, text runs, paragraph ends, cells, rows and
 * pictures. Parse checks the signature and starts a Parser, whose Run loop takes one token at a
 * time. Braces push and pop a stack of GroupState, and the destination on top decides what words
 * and bytes mean. Body text gathers in a single run, which is flushed before any event that must
 * come after it. Font and colour tables have to precede the text that uses them, because both are
 * looked up as the words and bytes arrive.
 */
#include "platform/rtf/parser.h"

#include "platform/rtf/codepage.h"
#include "platform/rtf/controlwords.h"
#include "platform/rtf/tokenizer.h"

#include <algorithm>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace dapplex::rtf {

namespace {

// Where the text of a group goes.
enum class Destination : std::uint8_t {
    Body,   // shown
    NoText, // dropped, but pictures and fields inside still count (shape properties)
    FontTable,
    ColorTable,
    Picture,
    // Collected in the innermost FieldState and read by HyperlinkTarget, not shown.
    FieldInstruction,
};

// What a closing brace restores. A new group starts as a copy of its parent, so a change made
// inside it ends with it.
struct GroupState {
    Destination destination = Destination::Body;
    CharFormat format;
    ParagraphFormat paragraph;
    int unicodeSkip = 1; // \uc: fallback characters after each \u
    int link = -1;       // index into the links, or -1
    // Set only on the group that holds \field itself. Nested groups have it cleared, otherwise
    // their closing brace would pop a field that is still being read.
    bool opensField = false;
    bool opensPicture = false;
};

// A field that is still open. Its instruction group fills in the text first; the result group then
// turns that text into a link.
struct FieldState {
    std::u16string instruction;
    // The destination around the field, which the result text goes back to: a field inside dropped
    // text stays dropped.
    Destination outer = Destination::Body;
    bool resolved = false;
    int link = -1;
};

struct FontDefinition {
    int codePage = 0; // 0: the document's
};

bool IsSpace(char16_t c) {
    return c == ' ' || c == '\t';
}

// Joins surrogate pairs into one code point before encoding, so a character beyond U+FFFF becomes
// a single four-byte sequence.
std::string ToUtf8(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] < 0xE000) {
            // For example D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c < 0xE000) {
            // Half a pair has no UTF-8 form of its own, so the replacement character takes its
            // place.
            c = 0xFFFD;
        }
        // The size of the code point picks one to four bytes. U+00E9 takes two: 0xC0 | 3 = C3,
        // then 0x80 | 0x29 = A9.
        if (c < 0x80) {
            out.push_back(char(c));
        } else if (c < 0x800) {
            out.push_back(char(0xC0 | (c >> 6)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else if (c < 0x10000) {
            out.push_back(char(0xE0 | (c >> 12)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        } else {
            out.push_back(char(0xF0 | (c >> 18)));
            out.push_back(char(0x80 | ((c >> 12) & 0x3F)));
            out.push_back(char(0x80 | ((c >> 6) & 0x3F)));
            out.push_back(char(0x80 | (c & 0x3F)));
        }
    }
    return out;
}

// The target of a HYPERLINK field instruction, or nothing for other fields and for links
// to places inside the document (\l).
std::optional<std::u16string> HyperlinkTarget(std::u16string_view instruction) {
    std::size_t i = 0;
    auto skipSpaces = [&] {
        while (i < instruction.size() && IsSpace(instruction[i])) {
            ++i;
        }
    };
    skipSpaces();
    constexpr std::u16string_view keyword = u"HYPERLINK";
    // skipSpaces stops at the end at the latest, so i is never past the size and the subtraction
    // cannot wrap.
    if (instruction.size() - i < keyword.size()) {
        return std::nullopt;
    }
    for (std::size_t k = 0; k < keyword.size(); ++k) {
        char16_t c = instruction[i + k];
        // Folds ASCII letters only, which is enough to match the keyword in either case.
        if (c >= 'a' && c <= 'z') {
            c = char16_t(c - 'a' + 'A');
        }
        if (c != keyword[k]) {
            return std::nullopt;
        }
    }
    i += keyword.size();
    std::u16string target;
    bool local = false;
    bool switchArgument = false; // the next argument belongs to a switch such as \o
    while (true) {
        skipSpaces();
        if (i >= instruction.size()) {
            break;
        }
        std::u16string argument;
        // Outside quotes a backslash starts a switch named by the one character after it. Inside
        // quotes backslashes are kept as part of the argument.
        if (instruction[i] == '\\') {
            ++i;
            if (i < instruction.size()) {
                const char16_t name = instruction[i++];
                local = local || name == 'l';
                // HYPERLINK \o "tip" "page" yields page: \o marks the next argument as its own, so
                // "tip" is passed over and "page" is the first free argument.
                switchArgument = name == 'o' || name == 't' || name == 'm';
            }
            continue;
        }
        if (instruction[i] == '"') {
            const std::size_t end = instruction.find('"', i + 1);
            // Without a closing quote the argument runs to the end of the instruction.
            const std::size_t stop = end == std::u16string_view::npos ? instruction.size() : end;
            argument = instruction.substr(i + 1, stop - i - 1);
            i = stop == instruction.size() ? stop : stop + 1;
        } else {
            const std::size_t start = i;
            while (i < instruction.size() && !IsSpace(instruction[i])) {
                ++i;
            }
            argument = instruction.substr(start, i - start);
        }
        if (switchArgument) {
            switchArgument = false;
            continue;
        }
        // The first free, non-empty argument wins; later ones are read and ignored.
        if (target.empty()) {
            target = std::move(argument);
        }
    }
    if (local || target.empty()) {
        return std::nullopt;
    }
    return target;
}

// Holds the whole state of one parse. Nothing is reset afterwards, so an instance serves for a
// single Run. The sink and the options are kept by reference and must outlive it.
class Parser {
public:
    Parser(std::string_view input, Sink& sink, const ParseOptions& options)
        : tokens_(input)
        , sink_(sink)
        , options_(options) {}

    ParseResult Run();

private:
    GroupState& Top() { return stack_.back(); }

    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void OnWord(const Token& token);
    void OnSymbol(char symbol);
    void OnBytes(std::string_view bytes);
    void OnByte(unsigned char byte);
    void OnBinary(std::string_view bytes);
    void OnUnit(char16_t unit);
    void OnFontTableWord(Word word, const Token& token);
    void OnPictureWord(Word word, const Token& token);

    bool ConsumeFallback();
    bool BeginBodyText();
    void FlushRun();
    void EnterContent();
    void EndParagraph();
    void EndCell();
    void EndRow();
    void EmitPicture();
    void FinishFont();
    void ResolveField(FieldState& field);
    // Counts the given number of characters against the limit, or stops the parse when they no
    // longer fit.
    bool Room(std::size_t characters);
    CodePage& CodePageFor(int number);
    CodePage& BodyCodePage();
    void Note(Problem problem, std::size_t offset);

    Tokenizer tokens_;
    Sink& sink_;
    const ParseOptions& options_;
    // Empty before the opening brace and again once the document's group has closed, which is how
    // Run knows the document is over. Top() needs at least one entry.
    std::vector<GroupState> stack_;
    std::size_t skipDepth_ = 0; // > 0 while inside a group whose content is ignored
    bool ignorable_ = false;    // \* seen; the next word names an optional destination
    int fallbackLeft_ = 0;      // \uc characters still to skip after a \u
    // Set once the character limit is hit; Run then takes no further token.
    bool stopped_ = false;

    // The run of text being collected, all in one format.
    std::u16string run_;
    // The format as it was when the run got its first character. Top().format may have moved on
    // since; BeginBodyText compares the two.
    CharFormat runFormat_;
    int runLink_ = -1;
    // Says that the group's format or link may differ from the run's, so the comparison is made
    // only when something could have changed.
    bool formatChanged_ = true;

    // Code pages: the document's, and one converter per code page met.
    int documentCodePage_ = kWesternCodePage;
    int defaultFont_ = -1;
    std::unordered_map<int, FontDefinition> fonts_;
    std::unordered_map<int, std::unique_ptr<CodePage>> codePages_;
    // The font and generation for which cachedCodePage_ was chosen. If either differs,
    // BodyCodePage chooses again.
    int cachedFont_ = -2;
    unsigned cachedGeneration_ = 0;
    unsigned generation_ = 1; // bumped whenever a font's code page may have changed
    CodePage* cachedCodePage_ = nullptr;

    // The font table entry being read.
    bool fontPending_ = false;
    int fontNumber_ = 0;
    // -1 until \fcharset is seen; the entry then uses the document's code page.
    int fontCharset_ = -1;
    FontFamily fontFamily_ = FontFamily::Default;
    std::u16string fontName_;

    // The colour table.
    std::vector<std::optional<Color>> colors_;
    Color color_;
    // False for an entry without \red, \green or \blue. Such an entry is stored as an empty
    // optional, which is different from black.
    bool colorGiven_ = false;

    // The picture being read.
    bool pictureOpen_ = false;
    Picture picture_;
    std::string pictureData_;
    // The first hex digit of a byte whose second has not come yet, or -1. It is a member because
    // the two digits can arrive in different text tokens.
    int nibble_ = -1;
    bool pictureTooLarge_ = false;

    // Fields and the link targets they define (a deque keeps the views handed out valid).
    std::vector<FieldState> fields_;
    std::deque<std::string> links_;

    // Tables.
    RowFormat row_;
    // An open row implies an open table, but the table stays open between rows, so consecutive
    // rows belong to one table.
    bool inRow_ = false;
    bool tableOpen_ = false;

    // The paragraph format of the document's group, saved as it closes because DocumentEnd needs
    // it when the stack is already empty.
    ParagraphFormat finalParagraph_;
    ParseResult result_;
};

// Keeps the first problem noted; later ones are often consequences of it.
void Parser::Note(Problem problem, std::size_t offset) {
    if (result_.problem == Problem::None) {
        result_.problem = problem;
        result_.problemOffset = offset;
    }
}

ParseResult Parser::Run() {
    // Whatever comes before the document's opening brace (a byte order mark, blank lines) is
    // not part of it.
    Token first = tokens_.Next();
    while (first.kind != TokenKind::GroupOpen && first.kind != TokenKind::End) {
        first = tokens_.Next();
    }
    // With no opening brace the stack stays empty, the main loop does not run, and the sink still
    // gets its DocumentEnd.
    if (first.kind == TokenKind::GroupOpen) {
        OpenGroup();
    }
    while (!stopped_ && !stack_.empty()) {
        const Token token = tokens_.Next();
        if (token.kind == TokenKind::End) {
            break;
        }
        // Counts group tokens, not raw braces, so an escaped \{ or a brace within \bin data does
        // not upset the depth. Starting at 1, one inner group takes it to 2 and the two closing
        // braces bring it back to 0.
        if (skipDepth_ > 0) {
            if (token.kind == TokenKind::GroupOpen) {
                ++skipDepth_;
            } else if (token.kind == TokenKind::GroupClose) {
                --skipDepth_;
            }
            continue;
        }
        switch (token.kind) {
        case TokenKind::GroupOpen:
            OpenGroup();
            // The depth was 0 before this call, so a positive value means OpenGroup refused the
            // group for nesting too deep.
            if (skipDepth_ > 0) {
                Note(Problem::TooDeep, token.offset);
            }
            break;
        case TokenKind::GroupClose:
            CloseGroup();
            break;
        case TokenKind::Word:
            OnWord(token);
            break;
        case TokenKind::Symbol:
            OnSymbol(token.symbol);
            break;
        case TokenKind::HexByte:
            // An escaped byte counts as one fallback character. A \bin block below also counts as
            // one, whatever its length.
            if (!ConsumeFallback()) {
                OnByte(static_cast<unsigned char>(token.param));
            }
            break;
        case TokenKind::Text:
            // No ConsumeFallback here: a text token may begin with fallback and go on with real
            // text, so OnBytes takes off just the part it must.
            OnBytes(token.text);
            break;
        case TokenKind::Binary:
            if (!ConsumeFallback()) {
                OnBinary(token.text);
            }
            break;
        case TokenKind::End:
            break;
        }
        // Once the document's group is closed, anything after it is not part of it.
    }
    // Stopping at the character limit also leaves groups open, and that is not a missing brace.
    if (!stack_.empty() && !stopped_) {
        Note(Problem::MissingBrace, tokens_.Offset());
    }
    switch (tokens_.Problem()) {
    case TokenProblem::InvalidHex:
        if (result_.problem == Problem::None) {
            Note(Problem::InvalidHex, tokens_.ProblemOffset());
        }
        break;
    case TokenProblem::BinaryPastEnd:
        // A \bin length reaching past the end swallows the closing braces too, so MissingBrace may
        // already be noted. The earlier offset is the cause and replaces it.
        if (result_.problem == Problem::None || result_.problemOffset > tokens_.ProblemOffset()) {
            result_.problem = Problem::BinaryPastEnd;
            result_.problemOffset = tokens_.ProblemOffset();
        }
        break;
    case TokenProblem::None:
        break;
    }
    // Text after the last paragraph mark is still in the run. It has to reach the sink before the
    // row, the table and the document are closed, in that order.
    FlushRun();
    if (inRow_) {
        sink_.RowEnd();
        inRow_ = false;
    }
    if (tableOpen_) {
        sink_.TableEnd();
        tableOpen_ = false;
    }
    // If groups are still open, the innermost one's paragraph format is in force for the last
    // paragraph.
    sink_.DocumentEnd(stack_.empty() ? finalParagraph_ : stack_.back().paragraph);
    return result_;
}

// ---- Groups

void Parser::OpenGroup() {
    fallbackLeft_ = 0;
    ignorable_ = false;
    if (cachedCodePage_ != nullptr) {
        cachedCodePage_->Reset(); // a character's two bytes never span a group boundary
    }
    if (stack_.empty()) {
        // The document's own group has no parent to copy and starts from the defaults.
        stack_.emplace_back();
        return;
    }
    // Nothing is pushed for a group beyond the limit. Its closing brace is therefore consumed by
    // the skip counter in Run and does not reach CloseGroup.
    if (stack_.size() >= kMaxGroupDepth) {
        skipDepth_ = 1;
        return;
    }
    stack_.push_back(stack_.back());
    GroupState& top = stack_.back();
    top.opensField = false;
    top.opensPicture = false;
    formatChanged_ = true;
}

void Parser::CloseGroup() {
    fallbackLeft_ = 0;
    ignorable_ = false;
    if (cachedCodePage_ != nullptr) {
        cachedCodePage_->Reset();
    }
    GroupState& top = Top();
    // Must happen before the pop: EmitPicture takes the format and link from the group below this
    // one.
    if (top.opensPicture) {
        EmitPicture();
    }
    // Completes an entry that lacks its ';'. When the ';' was there, FinishFont finds nothing
    // pending and returns.
    if (top.destination == Destination::FontTable) {
        FinishFont();
    }
    if (top.opensField && !fields_.empty()) {
        fields_.pop_back();
    }
    if (stack_.size() == 1) {
        finalParagraph_ = top.paragraph;
    }
    // Ends the life of the reference top; nothing below may use it.
    stack_.pop_back();
    formatChanged_ = true;
}

// Turns the group just opened into one whose content is ignored up to its closing brace.
void Parser::SkipGroup() {
    if (stack_.size() <= 1) {
        return; // the document's own group is never skipped
    }
    FlushRun();
    GroupState& top = Top();
    // Undoes what the group had begun. A pictureOpen_ left set would make OnWord skip every later
    // \pict.
    if (top.opensPicture) {
        pictureOpen_ = false;
    }
    if (top.opensField && !fields_.empty()) {
        fields_.pop_back();
    }
    stack_.pop_back();
    formatChanged_ = true;
    // The group is already popped, so this count of 1 stands for its closing brace, which Run
    // consumes without calling CloseGroup.
    skipDepth_ = 1;
}

// ---- Control words

bool Parser::ConsumeFallback() {
    if (fallbackLeft_ > 0) {
        --fallbackLeft_;
        return true;
    }
    return false;
}

void Parser::OnWord(const Token& token) {
    // Fallback text is plain characters; a control word means it is over (writers put a
    // \tab or \par right after a \u that has no fallback of its own).
    fallbackLeft_ = 0;
    const Word word = LookUpWord(token.text);
    // Taken and cleared together, so \* affects just the one word that follows it.
    const bool ignorable = ignorable_;
    ignorable_ = false;
    const int param = token.param;
    // A toggle without a number switches on: \b and \b1 mean bold, \b0 ends it.
    const bool on = !token.hasParam || param != 0;
    GroupState& top = Top();

    switch (word) {
    case Word::SkippedDestination:
        // SkipGroup may pop the group that top refers to, so each call to it here is followed by a
        // return.
        SkipGroup();
        return;
    // Named here so that a \* before them does not drop the group. ShapeInstructions, ShapePicture
    // and UnicodeAlternative have no case further down: their content simply goes on in the
    // destination it inherits.
    case Word::FontTable:
    case Word::ColorTable:
    case Word::Picture:
    case Word::Field:
    case Word::FieldInstruction:
    case Word::FieldResult:
    case Word::ShapeInstructions:
    case Word::ShapePicture:
    case Word::UnicodeAlternative:
        break; // optional destinations this reader knows
    default:
        // \* asks readers to drop the whole group when they do not know the word, so its text
        // never shows up in the body.
        if (ignorable) {
            SkipGroup();
            return;
        }
        break;
    }

    // These destinations give words their own meaning and return early: \f begins an entry in the
    // font table but selects a font in the body. Dropped text and field instructions go on to the
    // general switch.
    switch (top.destination) {
    case Destination::FontTable:
        OnFontTableWord(word, token);
        return;
    case Destination::ColorTable:
        if (word == Word::Red || word == Word::Green || word == Word::Blue) {
            // Out-of-range parts are limited, so 300 becomes 255 and -5 becomes 0.
            const auto value = static_cast<std::uint8_t>(std::clamp(param, 0, 255));
            (word == Word::Red     ? color_.red
             : word == Word::Green ? color_.green
                                   : color_.blue) = value;
            colorGiven_ = true;
        }
        return;
    case Destination::Picture:
        OnPictureWord(word, token);
        return;
    default:
        break;
    }

    switch (word) {
    // Header
    case Word::Ansi:
        documentCodePage_ = kWesternCodePage;
        // Fonts without a code page of their own follow the document's, so the cached choice has
        // to be made again.
        ++generation_;
        break;
    case Word::Mac:
        documentCodePage_ = 10000;
        ++generation_;
        break;
    case Word::Pc:
        documentCodePage_ = 437;
        ++generation_;
        break;
    case Word::Pca:
        documentCodePage_ = 850;
        ++generation_;
        break;
    case Word::AnsiCodePage:
        // Without a positive number the code page set by an earlier word stays.
        if (token.hasParam && param > 0) {
            documentCodePage_ = param;
            ++generation_;
        }
        break;
    case Word::DefaultFont:
        defaultFont_ = param;
        // Applied to the current group as well, so text that comes before any \f already uses the
        // default font.
        top.format.font = param;
        formatChanged_ = true;
        break;
    case Word::UnicodeSkip:
        top.unicodeSkip = std::max(param, 0);
        break;
    case Word::Unicode:
        if (token.hasParam) {
            // Negative values are how writers put characters above U+7FFF in a signed 16 bits.
            OnUnit(static_cast<char16_t>(static_cast<std::uint32_t>(param) & 0xFFFFu));
            fallbackLeft_ = top.unicodeSkip;
        }
        break;

    // Destinations
    case Word::FontTable:
        // Font calls go straight to the sink, so text collected earlier has to get there first.
        FlushRun();
        top.destination = Destination::FontTable;
        fontPending_ = false;
        break;
    case Word::ColorTable:
        top.destination = Destination::ColorTable;
        // A later table replaces the earlier one. Text already formatted is unaffected, because
        // formats hold colour values and not indexes.
        colors_.clear();
        color_ = {};
        colorGiven_ = false;
        break;
    case Word::Picture:
        // A picture inside a field instruction has nowhere to be shown, so its group is dropped.
        if (pictureOpen_ || top.destination == Destination::FieldInstruction) {
            SkipGroup();
            return;
        }
        top.destination = Destination::Picture;
        top.opensPicture = true;
        pictureOpen_ = true;
        picture_ = Picture{};
        pictureData_.clear();
        nibble_ = -1;
        pictureTooLarge_ = false;
        break;
    case Word::Field:
        // A repeated \field in the same group must not push a second entry, since the closing
        // brace pops only one.
        if (top.opensField) {
            break;
        }
        fields_.push_back(FieldState{{}, top.destination, false, -1});
        top.opensField = true;
        break;
    case Word::FieldInstruction:
        // An instruction with no open field, or one nested in another instruction, is dropped with
        // its group.
        if (fields_.empty() || top.destination == Destination::FieldInstruction) {
            SkipGroup();
            return;
        }
        FlushRun();
        top.destination = Destination::FieldInstruction;
        break;
    case Word::FieldResult:
        if (!fields_.empty()) {
            FieldState& field = fields_.back();
            // The instruction group precedes the result, so its text is complete by now and can be
            // turned into a link.
            ResolveField(field);
            top.destination = field.outer;
            // Without a link of its own the result keeps the one inherited from an enclosing
            // field.
            if (field.link >= 0) {
                top.link = field.link;
                formatChanged_ = true;
            }
        }
        break;
    case Word::Object:
    case Word::ShapeProperty:
        // Text of objects and shape properties is dropped, but only when it would have been shown;
        // other destinations are left as they are.
        if (top.destination == Destination::Body) {
            FlushRun();
            top.destination = Destination::NoText;
        }
        break;
    case Word::ObjectResult:
        // The result is what stands in for the object, so its group shows text again while the
        // rest of the object stays dropped.
        if (top.destination == Destination::NoText) {
            top.destination = Destination::Body;
        }
        break;

    // Character formatting
    case Word::Bold:
        // Only flags a possible change. BeginBodyText compares formats when text arrives, so \b\b0
        // with nothing in between does not split the run.
        top.format.bold = on;
        formatChanged_ = true;
        break;
    case Word::Italic:
        top.format.italic = on;
        formatChanged_ = true;
        break;
    case Word::Strike:
        top.format.strike = on;
        formatChanged_ = true;
        break;
    case Word::Hidden:
        top.format.hidden = on;
        formatChanged_ = true;
        break;
    case Word::Underline:
        top.format.underline = on ? rtf::Underline::Single : rtf::Underline::None;
        formatChanged_ = true;
        break;
    case Word::UnderlineDouble:
        top.format.underline = on ? rtf::Underline::Double : rtf::Underline::None;
        formatChanged_ = true;
        break;
    case Word::UnderlineDotted:
        top.format.underline = on ? rtf::Underline::Dotted : rtf::Underline::None;
        formatChanged_ = true;
        break;
    case Word::UnderlineDashed:
        top.format.underline = on ? rtf::Underline::Dashed : rtf::Underline::None;
        formatChanged_ = true;
        break;
    case Word::UnderlineWave:
        top.format.underline = on ? rtf::Underline::Wave : rtf::Underline::None;
        formatChanged_ = true;
        break;
    case Word::UnderlineNone:
        top.format.underline = rtf::Underline::None;
        formatChanged_ = true;
        break;
    case Word::Superscript:
        top.format.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        formatChanged_ = true;
        break;
    case Word::Subscript:
        top.format.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        formatChanged_ = true;
        break;
    case Word::NoSuperSub:
        top.format.vertical = VerticalPosition::Normal;
        formatChanged_ = true;
        break;
    case Word::Up:
        top.format.vertical = param != 0 ? VerticalPosition::Superscript : VerticalPosition::Normal;
        formatChanged_ = true;
        break;
    case Word::Down:
        top.format.vertical = param != 0 ? VerticalPosition::Subscript : VerticalPosition::Normal;
        formatChanged_ = true;
        break;
    case Word::SmallCaps:
        // Small and full capitals share one setting, so the later word wins and either one with 0
        // ends both.
        top.format.capitals = on ? Capitals::Small : Capitals::Normal;
        formatChanged_ = true;
        break;
    case Word::AllCaps:
        top.format.capitals = on ? Capitals::All : Capitals::Normal;
        formatChanged_ = true;
        break;
    case Word::FontNumber:
        if (token.hasParam) {
            top.format.font = param;
            formatChanged_ = true;
        }
        break;
    // A bare \fs means 24 half-points, which is 12 pt. \fs1 is raised to 2 and \fs9999 lowered to
    // 3276.
    case Word::FontSize:
        // Half-points; nothing shows below 1 pt or sensibly above 1638 pt.
        top.format.sizeHalfPoints = token.hasParam ? std::clamp(param, 2, 3276) : 24;
        formatChanged_ = true;
        break;
    case Word::ForeColor:
    case Word::BackColor: {
        // Stays empty for an index outside the table and for an entry without components. With a
        // table of ;\red255\green0\blue0; index 0 sets no colour and index 1 sets red.
        std::optional<Color> value;
        if (param >= 0 && std::size_t(param) < colors_.size()) {
            value = colors_[std::size_t(param)];
        }
        (word == Word::ForeColor ? top.format.color : top.format.highlight) = value;
        formatChanged_ = true;
        break;
    }
    case Word::Plain:
        top.format = CharFormat{};
        // \plain goes back to the font named by \deff, not to a font number left over from the
        // text before.
        top.format.font = defaultFont_;
        formatChanged_ = true;
        break;

    // Paragraph formatting
    case Word::ParagraphDefault:
        // \pard can leave a table, and BeginBodyText calls EnterContent only for an empty run.
        // Without the flush, text after the table would join the run from inside the row.
        FlushRun();
        top.paragraph = ParagraphFormat{};
        break;
    case Word::AlignLeft:
        // No flush is needed for alignment, indents and spacing: they go to the sink with the
        // paragraph's end, so the last value before \par counts.
        top.paragraph.alignment = Alignment::Left;
        break;
    case Word::AlignRight:
        top.paragraph.alignment = Alignment::Right;
        break;
    case Word::AlignCenter:
        top.paragraph.alignment = Alignment::Center;
        break;
    case Word::AlignJustify:
        top.paragraph.alignment = Alignment::Justify;
        break;
    case Word::LeftIndent:
        top.paragraph.leftIndent = param;
        break;
    case Word::RightIndent:
        top.paragraph.rightIndent = param;
        break;
    case Word::FirstIndent:
        top.paragraph.firstLineIndent = param;
        break;
    case Word::SpaceBefore:
        top.paragraph.spaceBefore = param;
        break;
    case Word::SpaceAfter:
        top.paragraph.spaceAfter = param;
        break;
    case Word::RightToLeft:
        top.paragraph.rightToLeft = true;
        break;
    case Word::LeftToRight:
        top.paragraph.rightToLeft = false;
        break;
    case Word::InTable:
        FlushRun();
        top.paragraph.inTable = true;
        break;
    case Word::NestingLevel:
        FlushRun();
        // Any level above 0 counts simply as being in a table; \itap0 leaves it.
        top.paragraph.inTable = param > 0;
        break;

    // Tables
    case Word::RowDefault:
        // The definition is handed over when the row's first content arrives, so \trowd and its
        // \cellx words must come before the cells.
        row_ = RowFormat{};
        break;
    case Word::CellEdge:
        if (row_.cellRightEdges.size() < kMaxTableColumns) {
            row_.cellRightEdges.push_back(param);
        }
        break;
    case Word::RowLeft:
        row_.leftEdge = param;
        break;
    case Word::Cell:
        EndCell();
        break;
    case Word::Row:
        EndRow();
        break;
    // Nested tables are flattened: the end of an inner cell or row becomes a paragraph end within
    // the outer cell.
    case Word::NestedCell:
    case Word::NestedRow:
    case Word::Par:
        EndParagraph();
        break;

    // Characters
    case Word::Line:
        // U+2028 breaks the line without ending the paragraph.
        OnUnit(0x2028);
        break;
    case Word::Tab:
        OnUnit('\t');
        break;
    case Word::EmDash:
        OnUnit(0x2014);
        break;
    case Word::EnDash:
        OnUnit(0x2013);
        break;
    case Word::Space:
        OnUnit(' ');
        break;
    case Word::Bullet:
        OnUnit(0x2022);
        break;
    case Word::LeftQuote:
        OnUnit(0x2018);
        break;
    case Word::RightQuote:
        OnUnit(0x2019);
        break;
    case Word::LeftDoubleQuote:
        OnUnit(0x201C);
        break;
    case Word::RightDoubleQuote:
        OnUnit(0x201D);
        break;
    case Word::LeftToRightMark:
        OnUnit(0x200E);
        break;
    case Word::RightToLeftMark:
        OnUnit(0x200F);
        break;
    case Word::ZeroWidthJoiner:
        OnUnit(0x200D);
        break;
    case Word::ZeroWidthNonJoiner:
        OnUnit(0x200C);
        break;
    case Word::ZeroWidthBreak:
        OnUnit(0x200B);
        break;
    case Word::ZeroWidthNoBreak:
        OnUnit(0xFEFF);
        break;

    default:
        break; // words for other destinations, and words this reader has no use for
    }
}

void Parser::OnFontTableWord(Word word, const Token& token) {
    switch (word) {
    case Word::FontNumber:
        // A new \f also ends the previous entry, even one without ';'.
        FinishFont();
        fontPending_ = true;
        fontNumber_ = token.param;
        // Reset so that an entry without \fcharset does not take over the charset of the one
        // before.
        fontCharset_ = -1;
        fontFamily_ = FontFamily::Default;
        fontName_.clear();
        break;
    case Word::FontCharset:
        fontCharset_ = token.param;
        break;
    case Word::FamilyRoman:
        fontFamily_ = FontFamily::Roman;
        break;
    case Word::FamilySwiss:
        fontFamily_ = FontFamily::Swiss;
        break;
    case Word::FamilyModern:
        fontFamily_ = FontFamily::Modern;
        break;
    case Word::FamilyScript:
        fontFamily_ = FontFamily::Script;
        break;
    case Word::FamilyDecor:
        fontFamily_ = FontFamily::Decorative;
        break;
    case Word::FamilyTech:
        fontFamily_ = FontFamily::Tech;
        break;
    case Word::Unicode:
        // Same steps as in the body, repeated because font table words return from OnWord before
        // its main switch. It lets names be written in Unicode with a fallback.
        if (token.hasParam) {
            OnUnit(static_cast<char16_t>(static_cast<std::uint32_t>(token.param) & 0xFFFFu));
            fallbackLeft_ = Top().unicodeSkip;
        }
        break;
    case Word::UnicodeSkip:
        Top().unicodeSkip = std::max(token.param, 0);
        break;
    default:
        break;
    }
}

// Records the properties only; the bytes come through OnBytes as hex or through OnBinary. Sizes
// and scales are stored as written, with no range check or conversion, so the sink has to
// interpret them.
void Parser::OnPictureWord(Word word, const Token& token) {
    const int param = token.param;
    switch (word) {
    case Word::PngBlip:
        picture_.kind = PictureKind::Png;
        break;
    case Word::JpegBlip:
        picture_.kind = PictureKind::Jpeg;
        break;
    // Remembered so that EmitPicture can leave out formats other than PNG and JPEG.
    case Word::OtherBlip:
        picture_.kind = PictureKind::Other;
        break;
    case Word::PictureWidth:
        picture_.width = param;
        break;
    case Word::PictureHeight:
        picture_.height = param;
        break;
    case Word::PictureGoalWidth:
        picture_.goalWidth = param;
        break;
    case Word::PictureGoalHeight:
        picture_.goalHeight = param;
        break;
    case Word::PictureScaleX:
        picture_.scaleX = param;
        break;
    case Word::PictureScaleY:
        picture_.scaleY = param;
        break;
    default:
        break;
    }
}

void Parser::OnSymbol(char symbol) {
    // Handled ahead of the fallback check, so \* does not use up a fallback character.
    if (symbol == '*') {
        ignorable_ = true;
        return;
    }
    if (ConsumeFallback()) {
        return;
    }
    switch (symbol) {
    case '\\':
    case '{':
    case '}':
        // Already a character in its own right, so it goes in without passing through a code page.
        OnUnit(static_cast<char16_t>(symbol));
        break;
    case '~':
        OnUnit(0x00A0);
        break;
    case '-':
        OnUnit(0x00AD);
        break;
    case '_':
        OnUnit(0x2011);
        break;
    case '\t':
        OnUnit('\t');
        break;
    case '\r':
    case '\n':
        EndParagraph(); // a backslash ending a line is a paragraph mark
        break;
    default:
        break; // index and formula symbols, and the remains of invalid hex
    }
}

// ---- Text

CodePage& Parser::CodePageFor(int number) {
    // One converter per number lives until the end of the parse. It sits behind a pointer that
    // does not move as the map grows, which cachedCodePage_ relies on.
    auto& slot = codePages_[number];
    if (!slot) {
        slot = std::make_unique<CodePage>(number);
    }
    return *slot;
}

// Finds the converter for body bytes: the current font's code page if it has one, otherwise the
// document's. The choice is cached because it is needed for each piece of text.
CodePage& Parser::BodyCodePage() {
    const int font = Top().format.font;
    if (cachedCodePage_ == nullptr || font != cachedFont_ || generation_ != cachedGeneration_) {
        int number = documentCodePage_;
        const auto it = fonts_.find(font);
        if (it != fonts_.end() && it->second.codePage != 0) {
            number = it->second.codePage;
        }
        CodePage& page = CodePageFor(number);
        // Forgets a half-read character of the page being left, which would otherwise combine with
        // an unrelated byte when that page is used again.
        if (cachedCodePage_ != nullptr && cachedCodePage_ != &page) {
            cachedCodePage_->Reset();
        }
        cachedCodePage_ = &page;
        cachedFont_ = font;
        cachedGeneration_ = generation_;
    }
    return *cachedCodePage_;
}

void Parser::OnBytes(std::string_view bytes) {
    while (fallbackLeft_ > 0 && !bytes.empty()) {
        --fallbackLeft_;
        bytes.remove_prefix(1);
    }
    if (bytes.empty()) {
        return;
    }
    GroupState& top = Top();
    switch (top.destination) {
    case Destination::Body: {
        if (!BeginBodyText()) {
            return;
        }
        // Looked up once per token, since the font cannot change within one.
        CodePage& page = BodyCodePage();
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            // A byte below 0x80 is plain ASCII unless a double-byte character waits for its second
            // half. In code page 932 the bytes 83 41 are one katakana letter, not an A.
            if (byte < 0x80 && !page.Waiting()) {
                if (byte >= 0x20 || byte == '\t') {
                    run_.push_back(byte);
                }
            } else {
                const std::size_t before = run_.size();
                page.Decode(byte, run_);
                // Decoding can add nothing, for the first half of a character, so the last unit is
                // examined only if the run grew. Control characters other than tab are taken out
                // again.
                if (run_.size() > before && run_.back() < 0x20 && run_.back() != '\t') {
                    run_.pop_back();
                }
            }
        }
        // Flushing here lets FlushRun cut the text and stop the parse, instead of collecting the
        // rest of a huge run first.
        if (result_.characters + run_.size() > options_.maxCharacters) {
            FlushRun();
        }
        break;
    }
    case Destination::ColorTable:
        for (const char c : bytes) {
            // The components came in as words; the text contributes only the ';' that ends an
            // entry.
            if (c == ';') {
                if (colors_.size() < kMaxColors) {
                    colors_.push_back(colorGiven_ ? std::optional<Color>(color_) : std::nullopt);
                }
                color_ = {};
                colorGiven_ = false;
            }
        }
        break;
    case Destination::Picture:
        for (const char c : bytes) {
            int value = -1;
            if (c >= '0' && c <= '9') {
                value = c - '0';
            } else if (c >= 'a' && c <= 'f') {
                value = c - 'a' + 10;
            } else if (c >= 'A' && c <= 'F') {
                value = c - 'A' + 10;
            }
            // Line breaks and other characters between digits are passed over without losing a
            // waiting digit: a 4, a line break and an e still make 4 * 16 + 14 = 78.
            if (value < 0) {
                continue;
            }
            if (nibble_ < 0) {
                nibble_ = value;
                continue;
            }
            if (pictureData_.size() < kMaxPictureBytes) {
                pictureData_.push_back(static_cast<char>(nibble_ * 16 + value));
            } else {
                // Bytes beyond the limit are not stored. The flag makes EmitPicture drop the
                // picture instead of passing on a truncated one.
                pictureTooLarge_ = true;
            }
            nibble_ = -1;
        }
        break;
    default:
        for (const char c : bytes) {
            OnByte(static_cast<unsigned char>(c));
        }
        break;
    }
}

// Takes a byte from a \'hh escape, or from OnBytes for destinations without a loop of their own.
// Body bytes go through the code page one by one, so a double-byte character may be split over two
// escapes.
void Parser::OnByte(unsigned char byte) {
    GroupState& top = Top();
    switch (top.destination) {
    case Destination::Body: {
        if (!BeginBodyText()) {
            return;
        }
        const std::size_t before = run_.size();
        BodyCodePage().Decode(byte, run_);
        if (run_.size() > before && run_.back() < 0x20 && run_.back() != '\t') {
            run_.pop_back();
        }
        break;
    }
    case Destination::FontTable:
        // Checked before decoding, so the ';' ends the entry and does not become part of its name.
        if (byte == ';') {
            FinishFont();
        } else if (fontPending_ && fontName_.size() < kMaxFontNameLength) {
            // Uses the charset given so far, so \fcharset has to come before the name to affect
            // it. 0 falls back to the document's code page.
            const int number = fontCharset_ >= 0 ? CodePageForCharset(fontCharset_) : 0;
            CodePageFor(number != 0 ? number : documentCodePage_).Decode(byte, fontName_);
        }
        break;
    case Destination::FieldInstruction:
        // Instructions beyond the length limit are cut, not refused; the target is then read from
        // what was kept.
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxFieldInstructionLength) {
            BodyCodePage().Decode(byte, fields_.back().instruction);
        }
        break;
    case Destination::ColorTable:
    case Destination::Picture:
    case Destination::NoText:
        break;
    }
}

void Parser::OnBinary(std::string_view bytes) {
    if (Top().destination != Destination::Picture) {
        return; // binary data outside a picture is object data nobody shows
    }
    // The min keeps the unsigned subtraction from going below zero.
    const std::size_t room = kMaxPictureBytes - std::min(kMaxPictureBytes, pictureData_.size());
    // A block that does not fit is left out whole, and with it the picture.
    if (bytes.size() > room) {
        pictureTooLarge_ = true;
        return;
    }
    pictureData_.append(bytes);
}

void Parser::OnUnit(char16_t unit) {
    GroupState& top = Top();
    switch (top.destination) {
    case Destination::Body:
        if (unit < 0x20 && unit != '\t') {
            return;
        }
        if (BeginBodyText()) {
            run_.push_back(unit);
        }
        break;
    case Destination::FontTable:
        if (fontPending_ && fontName_.size() < kMaxFontNameLength) {
            fontName_.push_back(unit);
        }
        break;
    case Destination::FieldInstruction:
        if (!fields_.empty() && fields_.back().instruction.size() < kMaxFieldInstructionLength) {
            fields_.back().instruction.push_back(unit);
        }
        break;
    default:
        break;
    }
}

// Makes the run ready to take text in the current format; false when the text is hidden.
bool Parser::BeginBodyText() {
    const GroupState& top = Top();
    // After a change and back, as in {\b } between two plain words without bold text, the formats
    // match again and the run goes on.
    if (formatChanged_) {
        formatChanged_ = false;
        if (!run_.empty() && (top.format != runFormat_ || top.link != runLink_)) {
            FlushRun();
        }
    }
    // Returns before EnterContent, so hidden text alone opens or closes no row.
    if (top.format.hidden) {
        return false;
    }
    // The first character of a run fixes its format and link, and the row or table it belongs in
    // has to be opened before it.
    if (run_.empty()) {
        EnterContent();
        runFormat_ = top.format;
        runLink_ = top.link;
    }
    return true;
}

// Used for paragraph marks, cell marks and pictures, one character each. Callers flush first, so
// the text before the mark is already counted; FlushRun does its own counting.
bool Parser::Room(std::size_t characters) {
    if (result_.characters + characters > options_.maxCharacters) {
        result_.cutShort = true;
        stopped_ = true;
        return false;
    }
    result_.characters += characters;
    return true;
}

void Parser::FlushRun() {
    if (run_.empty()) {
        return;
    }
    // With a limit of 100 and 95 already passed on, a run of 8 is cut to 5 and the parse stops.
    if (result_.characters + run_.size() > options_.maxCharacters) {
        run_.resize(options_.maxCharacters - std::min(options_.maxCharacters, result_.characters));
        result_.cutShort = true;
        stopped_ = true;
    }
    const std::string_view link =
        runLink_ >= 0 ? std::string_view(links_[std::size_t(runLink_)]) : std::string_view();
    // A run cut down to nothing is not passed on.
    if (!run_.empty()) {
        sink_.Text(run_, runFormat_, link);
    }
    result_.characters += run_.size();
    run_.clear();
    formatChanged_ = true;
}

// Opens or closes table rows as the paragraph about to receive content requires.
void Parser::EnterContent() {
    if (Top().paragraph.inTable) {
        // Rows open only when content arrives, using the row definition in force at that moment.
        if (!inRow_) {
            sink_.RowStart(row_);
            inRow_ = true;
            tableOpen_ = true;
        }
    } else if (tableOpen_) {
        // The row has to end before its table does.
        if (inRow_) {
            sink_.RowEnd();
            inRow_ = false;
        }
        sink_.TableEnd();
        tableOpen_ = false;
    }
}

void Parser::EndParagraph() {
    // A \par inside a table of the header, a picture, an instruction or dropped text ends nothing
    // that is shown.
    if (Top().destination != Destination::Body) {
        return;
    }
    FlushRun();
    if (stopped_ || !Room(1)) {
        return;
    }
    // Text would already have done this, but an empty paragraph also has to open a row or close a
    // table.
    EnterContent();
    sink_.ParagraphEnd(Top().paragraph);
}

void Parser::EndCell() {
    if (Top().destination != Destination::Body) {
        return;
    }
    FlushRun();
    if (stopped_ || !Room(1)) {
        return;
    }
    Top().paragraph.inTable = true; // a cell mark is table content even without \intbl
    EnterContent();
    sink_.CellEnd(Top().paragraph);
}

void Parser::EndRow() {
    if (Top().destination != Destination::Body) {
        return;
    }
    FlushRun();
    // Without any content no row was started, so there is none to end. The table stays open for a
    // possible next row.
    if (inRow_) {
        sink_.RowEnd();
        inRow_ = false;
    }
}

void Parser::EmitPicture() {
    // Cleared ahead of the early returns, so a picture that is left out does not block the next
    // one.
    pictureOpen_ = false;
    if (stack_.size() < 2 || pictureTooLarge_ || pictureData_.empty()) {
        return;
    }
    if (picture_.kind != PictureKind::Png && picture_.kind != PictureKind::Jpeg) {
        return;
    }
    // The picture's own group is about to go; format, link and hiding come from the group around
    // it.
    const GroupState& outer = stack_[stack_.size() - 2];
    // Dropped text is accepted too, because shape properties can carry a picture that should be
    // shown.
    if (outer.destination != Destination::Body && outer.destination != Destination::NoText) {
        return;
    }
    if (outer.format.hidden) {
        return;
    }
    FlushRun();
    if (stopped_ || !Room(1)) {
        return;
    }
    // A picture can be the first content of a cell or the first after a table, just like text.
    EnterContent();
    picture_.data = pictureData_;
    const std::string_view link =
        outer.link >= 0 ? std::string_view(links_[std::size_t(outer.link)]) : std::string_view();
    sink_.Image(picture_, outer.format, link);
}

// Reached from a ';', the next \f or a closing brace, whichever comes first; fontPending_ makes
// the later calls do nothing.
void Parser::FinishFont() {
    if (!fontPending_) {
        return;
    }
    fontPending_ = false;
    std::size_t begin = 0;
    std::size_t end = fontName_.size();
    while (begin < end && IsSpace(fontName_[begin])) {
        ++begin;
    }
    while (end > begin && IsSpace(fontName_[end - 1])) {
        --end;
    }
    // A full table takes no new numbers but still lets a known font be redefined.
    if (fonts_.size() < kMaxFonts || fonts_.count(fontNumber_) != 0) {
        fonts_[fontNumber_] =
            FontDefinition{fontCharset_ >= 0 ? CodePageForCharset(fontCharset_) : 0};
        // The current font may just have gained or changed its code page, so the cached converter
        // has to be chosen again.
        ++generation_;
        // The name is passed without surrounding blanks and may be empty. It is a view into
        // fontName_, which is cleared right after the call.
        sink_.Font(fontNumber_, std::u16string_view(fontName_).substr(begin, end - begin),
                   fontFamily_);
    }
    fontName_.clear();
}

void Parser::ResolveField(FieldState& field) {
    // A field with several result groups adds its target to links_ only once.
    if (field.resolved) {
        return;
    }
    field.resolved = true;
    // For other fields the link stays -1 and the result shows as ordinary text.
    if (auto target = HyperlinkTarget(field.instruction)) {
        links_.push_back(ToUtf8(*target));
        field.link = static_cast<int>(links_.size() - 1);
    }
}

} // namespace

bool LooksLikeRtf(std::string_view input) {
    // A UTF-8 byte order mark and blank lines may come before the signature; Run passes over them
    // as well.
    if (input.substr(0, 3) == "\xEF\xBB\xBF") {
        input.remove_prefix(3);
    }
    while (!input.empty() &&
           (input[0] == ' ' || input[0] == '\t' || input[0] == '\r' || input[0] == '\n')) {
        input.remove_prefix(1);
    }
    return input.substr(0, 5) == "{\\rtf" || input.substr(0, 6) == "{\\urtf";
}

ParseResult Parse(std::string_view input, Sink& sink, const ParseOptions& options) {
    // For input without the signature the sink gets no call at all, not even DocumentEnd, so the
    // caller can show the content in another way.
    if (!LooksLikeRtf(input)) {
        ParseResult result;
        result.problem = Problem::NotRtf;
        return result;
    }
    Parser parser(input, sink, options);
    return parser.Run();
}

} // namespace dapplex::rtf
