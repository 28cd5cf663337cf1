#include "rtf/parser.h"

#include "rtf/codepage.h"
#include "rtf/colortable.h"
#include "rtf/controlwords.h"
#include "rtf/destination.h"
#include "rtf/field.h"
#include "rtf/fonttable.h"
#include "rtf/formatting.h"
#include "rtf/picture.h"
#include "rtf/table.h"
#include "rtf/tokenizer.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace dapplex::rtf {

namespace {

struct GroupState {
    Destination destination = Destination::Body;
    CharFormat format;
    ParagraphFormat paragraph;
    int unicodeSkip = 1; // \uc: fallback characters after each \u
    int link = -1;       // a link of the Fields, or -1
    bool opensField = false;
    bool opensPicture = false;
};

// Control characters in body text are left over from line ends and damage; a tab is text.
bool IsDropped(char16_t c) {
    return c < 0x20 && c != '\t';
}

// The optional destinations ({\*\word ...}) this reader reads; it skips all others.
bool IsReadOptionalDestination(Word word) {
    switch (word) {
    case Word::FontTable:
    case Word::ColorTable:
    case Word::Picture:
    case Word::Field:
    case Word::FieldInstruction:
    case Word::FieldResult:
    case Word::ShapeInstructions:
    case Word::ShapePicture:
    case Word::UnicodeAlternative:
        return true;
    default:
        return false;
    }
}

class Parser {
public:
    Parser(std::string_view input, Sink& sink, const ParseOptions& options)
        : tokens_(input)
        , sink_(sink)
        , options_(options)
        , fonts_(sink)
        , tables_(sink) {}

    ParseResult Run();

private:
    GroupState& Top() { return stack_.back(); }

    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void AtGroupBoundary();

    void OnWord(const Token& token);
    void OnSymbol(char symbol);
    void OnBytes(std::string_view bytes);
    void OnByte(unsigned char byte);
    void OnBinary(std::string_view bytes);
    void OnUnit(char16_t unit);
    bool ConsumeFallback();

    CodePage& BodyCodePage();
    void DecodeBodyByte(CodePage& page, unsigned char byte);
    bool BeginBodyText();
    void FlushRun();
    bool TakeOneCharacter();
    void EnterContent() { tables_.EnterContent(Top().paragraph.inTable); }
    void EndParagraph();
    void EndCell();
    void EndRow();
    void EmitPicture();
    void Note(Problem problem, std::size_t offset);

    Tokenizer tokens_;
    Sink& sink_;
    const ParseOptions& options_;
    std::vector<GroupState> stack_;
    std::size_t skipDepth_ = 0; // > 0 while inside a group whose content is ignored
    bool ignorable_ = false;    // \* seen; the next word names an optional destination
    int fallbackLeft_ = 0;      // \uc characters still to skip after a \u
    bool stopped_ = false;

    // The run of text being collected, all in one format.
    std::u16string run_;
    CharFormat runFormat_;
    int runLink_ = -1;
    bool formatChanged_ = true; // the group's format may no longer be the run's

    CodePages codePages_;
    int defaultFont_ = -1;
    // The converter for body text in the current font. Text often comes a \'hh at a time, so it
    // is looked up again only when the font, the document's code page or the font table changes.
    CodePage* bodyPage_ = nullptr;
    int bodyPageFont_ = 0;
    int bodyPageDocument_ = 0;
    unsigned bodyPageRevision_ = 0;

    FontTable fonts_;
    ColorTable colors_;
    PictureReader picture_;
    Fields fields_;
    Tables tables_;

    ParagraphFormat finalParagraph_;
    ParseResult result_;
};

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
    if (first.kind == TokenKind::GroupOpen) {
        OpenGroup();
    }
    // Once the document's group is closed, anything after it is not part of it.
    while (!stopped_ && !stack_.empty()) {
        const Token token = tokens_.Next();
        if (token.kind == TokenKind::End) {
            break;
        }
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
            if (!ConsumeFallback()) {
                OnByte(static_cast<unsigned char>(token.param));
            }
            break;
        case TokenKind::Text:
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
    }
    if (!stack_.empty() && !stopped_) {
        Note(Problem::MissingBrace, tokens_.Offset());
    }
    switch (tokens_.Problem()) {
    case TokenProblem::InvalidHex:
        Note(Problem::InvalidHex, tokens_.ProblemOffset());
        break;
    case TokenProblem::BinaryPastEnd:
        // The data ran to the end of the input, so a problem noted past its start (the missing
        // brace) follows from this one.
        if (result_.problem == Problem::None || result_.problemOffset > tokens_.ProblemOffset()) {
            result_.problem = Problem::BinaryPastEnd;
            result_.problemOffset = tokens_.ProblemOffset();
        }
        break;
    case TokenProblem::None:
        break;
    }
    FlushRun();
    tables_.Close();
    sink_.DocumentEnd(stack_.empty() ? finalParagraph_ : Top().paragraph);
    return result_;
}

// ---- Groups

// A \uc fallback and a \* end at a brace, and a character's two bytes never span one.
void Parser::AtGroupBoundary() {
    fallbackLeft_ = 0;
    ignorable_ = false;
    if (bodyPage_ != nullptr) {
        bodyPage_->Reset();
    }
}

void Parser::OpenGroup() {
    AtGroupBoundary();
    if (stack_.empty()) {
        stack_.emplace_back();
        return;
    }
    if (stack_.size() >= MaxGroupDepth) {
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
    AtGroupBoundary();
    GroupState& top = Top();
    if (top.opensPicture) {
        EmitPicture();
    }
    if (top.destination == Destination::FontTable) {
        fonts_.Finish();
    }
    if (top.opensField) {
        fields_.Close();
    }
    if (stack_.size() == 1) {
        finalParagraph_ = top.paragraph;
    }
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
    if (top.opensPicture) {
        picture_.Abandon();
    }
    if (top.opensField) {
        fields_.Close();
    }
    stack_.pop_back();
    formatChanged_ = true;
    skipDepth_ = 1;
}

// ---- Control words and symbols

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
    const bool ignorable = std::exchange(ignorable_, false);
    if (word == Word::SkippedDestination || (ignorable && !IsReadOptionalDestination(word))) {
        SkipGroup();
        return;
    }
    const int param = token.param;
    GroupState& top = Top();

    switch (top.destination) {
    case Destination::FontTable:
        if (word != Word::Unicode && word != Word::UnicodeSkip) { // those may spell a name
            fonts_.OnWord(word, param);
            return;
        }
        break;
    case Destination::ColorTable:
        colors_.OnWord(word, param);
        return;
    case Destination::Picture:
        picture_.OnWord(word, param);
        return;
    default:
        break;
    }

    switch (word) {
    // Header
    case Word::Ansi:
        codePages_.SetDocument(WesternCodePage);
        break;
    case Word::Mac:
        codePages_.SetDocument(10000);
        break;
    case Word::Pc:
        codePages_.SetDocument(437);
        break;
    case Word::Pca:
        codePages_.SetDocument(850);
        break;
    case Word::AnsiCodePage:
        if (token.hasParam && param > 0) {
            codePages_.SetDocument(param);
        }
        break;
    case Word::DefaultFont:
        defaultFont_ = param;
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
        FlushRun();
        top.destination = Destination::FontTable;
        fonts_.Begin();
        break;
    case Word::ColorTable:
        top.destination = Destination::ColorTable;
        colors_.Begin();
        break;
    case Word::Picture:
        if (picture_.IsOpen() || top.destination == Destination::FieldInstruction) {
            SkipGroup();
            return;
        }
        top.destination = Destination::Picture;
        top.opensPicture = true;
        picture_.Begin();
        break;
    case Word::Field:
        if (!top.opensField) {
            fields_.Open(top.destination);
            top.opensField = true;
        }
        break;
    case Word::FieldInstruction:
        if (fields_.Empty() || top.destination == Destination::FieldInstruction) {
            SkipGroup();
            return;
        }
        FlushRun();
        top.destination = Destination::FieldInstruction;
        break;
    case Word::FieldResult:
        if (const auto result = fields_.BeginResult()) {
            top.destination = result->destination;
            if (result->link >= 0) {
                top.link = result->link;
                formatChanged_ = true;
            }
        }
        break;
    case Word::Object:
    case Word::ShapeProperty:
        if (top.destination == Destination::Body) {
            FlushRun();
            top.destination = Destination::NoText;
        }
        break;
    case Word::ObjectResult:
        if (top.destination == Destination::NoText) {
            top.destination = Destination::Body;
        }
        break;

    // Whether text is table content is settled when its run begins, so these end the run.
    case Word::ParagraphDefault:
    case Word::InTable:
    case Word::NestingLevel:
        FlushRun();
        ApplyParagraphWord(word, param, top.paragraph);
        break;

    // Tables
    case Word::RowDefault:
    case Word::CellEdge:
    case Word::RowLeft:
        tables_.OnWord(word, param);
        break;
    case Word::Cell:
        EndCell();
        break;
    case Word::Row:
        EndRow();
        break;
    case Word::NestedCell:
    case Word::NestedRow:
    case Word::Par:
        EndParagraph();
        break;

    default:
        if (ApplyCharacterWord(word, token, colors_, defaultFont_, top.format)) {
            formatChanged_ = true;
        } else if (!ApplyParagraphWord(word, param, top.paragraph)) {
            if (const char16_t character = CharacterOf(word); character != 0) {
                OnUnit(character);
            }
        }
        break; // words for other destinations, and words this reader has no use for
    }
}

void Parser::OnSymbol(char symbol) {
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

CodePage& Parser::BodyCodePage() {
    const int font = Top().format.font;
    if (bodyPage_ == nullptr || font != bodyPageFont_ ||
        codePages_.Document() != bodyPageDocument_ || fonts_.Revision() != bodyPageRevision_) {
        CodePage& page = codePages_.For(fonts_.CodePageOf(font));
        if (bodyPage_ != nullptr && bodyPage_ != &page) {
            bodyPage_->Reset();
        }
        bodyPage_ = &page;
        bodyPageFont_ = font;
        bodyPageDocument_ = codePages_.Document();
        bodyPageRevision_ = fonts_.Revision();
    }
    return *bodyPage_;
}

void Parser::DecodeBodyByte(CodePage& page, unsigned char byte) {
    const std::size_t before = run_.size();
    page.Decode(byte, run_);
    if (run_.size() > before && IsDropped(run_.back())) {
        run_.pop_back();
    }
}

void Parser::OnBytes(std::string_view bytes) {
    while (fallbackLeft_ > 0 && !bytes.empty()) {
        --fallbackLeft_;
        bytes.remove_prefix(1);
    }
    if (bytes.empty()) {
        return;
    }
    switch (Top().destination) {
    case Destination::Body: {
        if (!BeginBodyText()) {
            return;
        }
        CodePage& page = BodyCodePage();
        for (const char c : bytes) {
            const auto byte = static_cast<unsigned char>(c);
            if (byte < 0x80 && !page.Waiting()) {
                if (!IsDropped(byte)) {
                    run_.push_back(byte); // ASCII is the same in every code page
                }
            } else {
                DecodeBodyByte(page, byte);
            }
        }
        if (result_.characters + run_.size() > options_.maxCharacters) {
            FlushRun();
        }
        break;
    }
    case Destination::ColorTable:
        colors_.OnText(bytes);
        break;
    case Destination::Picture:
        picture_.OnHex(bytes);
        break;
    default:
        for (const char c : bytes) {
            OnByte(static_cast<unsigned char>(c));
        }
        break;
    }
}

void Parser::OnByte(unsigned char byte) {
    switch (Top().destination) {
    case Destination::Body:
        if (BeginBodyText()) {
            DecodeBodyByte(BodyCodePage(), byte);
        }
        break;
    case Destination::FontTable:
        fonts_.OnByte(byte, codePages_);
        break;
    case Destination::FieldInstruction:
        if (std::u16string* instruction = fields_.Instruction()) {
            BodyCodePage().Decode(byte, *instruction);
        }
        break;
    case Destination::ColorTable:
    case Destination::Picture:
    case Destination::NoText:
        break;
    }
}

void Parser::OnBinary(std::string_view bytes) {
    // Binary data outside a picture is object data nobody shows.
    if (Top().destination == Destination::Picture) {
        picture_.OnBinary(bytes);
    }
}

void Parser::OnUnit(char16_t unit) {
    switch (Top().destination) {
    case Destination::Body:
        if (!IsDropped(unit) && BeginBodyText()) {
            run_.push_back(unit);
        }
        break;
    case Destination::FontTable:
        fonts_.OnUnit(unit);
        break;
    case Destination::FieldInstruction:
        if (std::u16string* instruction = fields_.Instruction()) {
            instruction->push_back(unit);
        }
        break;
    default:
        break;
    }
}

// Makes the run ready to take text in the current format; false when the text is hidden.
bool Parser::BeginBodyText() {
    const GroupState& top = Top();
    if (formatChanged_) {
        formatChanged_ = false;
        if (!run_.empty() && (top.format != runFormat_ || top.link != runLink_)) {
            FlushRun();
        }
    }
    if (top.format.hidden) {
        return false;
    }
    if (run_.empty()) {
        EnterContent();
        runFormat_ = top.format;
        runLink_ = top.link;
    }
    return true;
}

void Parser::FlushRun() {
    if (run_.empty()) {
        return;
    }
    if (result_.characters + run_.size() > options_.maxCharacters) {
        run_.resize(options_.maxCharacters - std::min(options_.maxCharacters, result_.characters));
        result_.cutShort = true;
        stopped_ = true;
    }
    if (!run_.empty()) {
        sink_.Text(run_, runFormat_, fields_.Link(runLink_));
    }
    result_.characters += run_.size();
    run_.clear();
    formatChanged_ = true;
}

// Ends the run and counts one character more (a paragraph or cell mark, a picture); false when
// the document's length limit is reached.
bool Parser::TakeOneCharacter() {
    FlushRun();
    if (stopped_) {
        return false;
    }
    if (result_.characters + 1 > options_.maxCharacters) {
        result_.cutShort = true;
        stopped_ = true;
        return false;
    }
    ++result_.characters;
    return true;
}

void Parser::EndParagraph() {
    if (Top().destination != Destination::Body || !TakeOneCharacter()) {
        return;
    }
    EnterContent();
    sink_.ParagraphEnd(Top().paragraph);
}

void Parser::EndCell() {
    if (Top().destination != Destination::Body || !TakeOneCharacter()) {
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
    tables_.EndRow();
}

void Parser::EmitPicture() {
    const std::optional<Picture> picture = picture_.Finish();
    if (!picture || stack_.size() < 2) {
        return;
    }
    const GroupState& outer = stack_[stack_.size() - 2];
    if ((outer.destination != Destination::Body && outer.destination != Destination::NoText) ||
        outer.format.hidden || !TakeOneCharacter()) {
        return;
    }
    EnterContent();
    sink_.Image(*picture, outer.format, fields_.Link(outer.link));
}

} // namespace

bool LooksLikeRtf(std::string_view input) {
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
    if (!LooksLikeRtf(input)) {
        ParseResult result;
        result.problem = Problem::NotRtf;
        return result;
    }
    Parser parser(input, sink, options);
    return parser.Run();
}

} // namespace dapplex::rtf
