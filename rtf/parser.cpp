#include "rtf/parser.h"

#include "rtf/blocks.h"
#include "rtf/codepage.h"
#include "rtf/controlwords.h"
#include "rtf/destination.h"
#include "rtf/destinations.h"
#include "rtf/field.h"
#include "rtf/formatting.h"
#include "rtf/textrun.h"
#include "rtf/tokenizer.h"

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace dapplex::rtf {

namespace {

// Tokens, and bytes, read between two looks at ParseOptions::cancelled: often enough that a
// cancelled read stops within a millisecond, seldom enough to cost nothing.
constexpr std::size_t CancelCheckTokens = 4096;
constexpr std::size_t CancelCheckBytes = 256 * 1024;

class Parser {
public:
    template <typename Input>
    Parser(Input& input, Sink& sink, const ParseOptions& options)
        : tokens_(input)
        , options_(options)
        , sink_(sink)
        , blocks_(sink)
        , run_(blocks_, fields_, options.maxCharacters)
        , destinations_(sink, blocks_, run_, fields_, codePages_) {}

    ParseResult Run();

private:
    GroupState& Top() { return stack_.back(); }

    void OnToken(const Token& token);
    void OpenGroup();
    void CloseGroup();
    void SkipGroup();
    void AtGroupBoundary();

    void OnWord(const Token& token);
    void OnBodyWord(Word word, const Token& token);
    void OnSymbol(char symbol);
    bool ConsumeFallback();

    void EndParagraph();
    void Note(Problem problem, std::size_t offset);
    void NoteTokenizerProblem();

    Tokenizer tokens_;
    const ParseOptions& options_;
    const Sink& sink_;
    bool sinkFull_ = false; // the sink said it had all it could take
    std::vector<GroupState> stack_;
    std::size_t skipDepth_ = 0;     // > 0 while inside a group whose content is ignored
    bool ignorable_ = false;        // \* seen; the next word names an optional destination
    int fallbackLeft_ = 0;          // \uc characters still to skip after a \u
    bool binaryIsFallback_ = false; // the \bin data being read stands for a \u's fallback
    int defaultFont_ = -1;
    ParagraphFormat finalParagraph_; // of the document's group, once it has closed

    CodePages codePages_;
    Fields fields_;
    Blocks blocks_;
    TextRun run_;
    Destinations destinations_;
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
    std::size_t untilCancelCheck = 0;
    std::size_t cancelCheckOffset = 0;
    while (!run_.Stopped() && !stack_.empty()) {
        if (untilCancelCheck-- == 0 || tokens_.Offset() >= cancelCheckOffset) {
            untilCancelCheck = CancelCheckTokens;
            cancelCheckOffset = tokens_.Offset() + CancelCheckBytes;
            if (options_.cancelled != nullptr &&
                options_.cancelled->load(std::memory_order_relaxed)) {
                result_.cancelled = true;
                break;
            }
            if (!sink_.WantsMore()) {
                sinkFull_ = true;
                break;
            }
        }
        const Token token = tokens_.Next();
        if (token.kind == TokenKind::End) {
            break;
        }
        OnToken(token);
    }
    if (!stack_.empty() && !run_.Stopped() && !result_.cancelled && !sinkFull_) {
        Note(Problem::MissingBrace, tokens_.Offset());
    }
    NoteTokenizerProblem();
    run_.Flush();
    blocks_.Close(stack_.empty() ? finalParagraph_ : Top().paragraph);
    result_.cutShort = run_.CutShort() || sinkFull_;
    result_.characters = run_.Characters();
    return result_;
}

void Parser::OnToken(const Token& token) {
    if (skipDepth_ > 0) {
        if (token.kind == TokenKind::GroupOpen) {
            ++skipDepth_;
        } else if (token.kind == TokenKind::GroupClose) {
            --skipDepth_;
        }
        return;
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
            destinations_.OnByte(Top(), static_cast<unsigned char>(token.param));
        }
        break;
    case TokenKind::Text: {
        std::string_view bytes = token.text;
        while (fallbackLeft_ > 0 && !bytes.empty()) {
            --fallbackLeft_;
            bytes.remove_prefix(1);
        }
        if (!bytes.empty()) {
            destinations_.OnText(Top(), bytes);
        }
        break;
    }
    case TokenKind::Binary:
        // The data of one \bin is one character of fallback, or none, however many pieces it
        // comes in.
        if (!token.goesOn) {
            binaryIsFallback_ = ConsumeFallback();
        }
        if (!binaryIsFallback_) {
            destinations_.OnBinary(Top(), token.text);
        }
        break;
    case TokenKind::End:
        break;
    }
}

void Parser::NoteTokenizerProblem() {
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
}

// ---- Groups

// A \uc fallback and a \* end at a brace, and a character's two bytes never span one.
void Parser::AtGroupBoundary() {
    fallbackLeft_ = 0;
    ignorable_ = false;
    destinations_.AtGroupBoundary();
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
    Top().opensDestination = false;
    Top().opensField = false;
}

void Parser::CloseGroup() {
    AtGroupBoundary();
    const GroupState* outer = stack_.size() >= 2 ? &stack_[stack_.size() - 2] : nullptr;
    destinations_.OnClose(Top(), outer);
    if (stack_.size() == 1) {
        finalParagraph_ = Top().paragraph;
    }
    stack_.pop_back();
}

// Turns the group just opened into one whose content is ignored up to its closing brace.
void Parser::SkipGroup() {
    if (stack_.size() <= 1) {
        return; // the document's own group is never skipped
    }
    run_.Flush();
    destinations_.OnSkip(Top());
    stack_.pop_back();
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
    if (word == Word::SkippedDestination || (ignorable && !Destinations::IsRead(word))) {
        SkipGroup();
        return;
    }
    GroupState& top = Top();
    if (destinations_.OnWord(top, word, token.param)) {
        return;
    }
    switch (destinations_.Open(word, top)) {
    case Destinations::Opening::Opened:
        return;
    case Destinations::Opening::Skip:
        SkipGroup();
        return;
    case Destinations::Opening::None:
        break;
    }
    OnBodyWord(word, token);
}

// The words that are not a destination's own: the document's header, formatting, tables,
// paragraph marks and the characters words stand for.
void Parser::OnBodyWord(Word word, const Token& token) {
    GroupState& top = Top();
    const int param = token.param;
    switch (word) {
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
        break;
    case Word::UnicodeSkip:
        top.unicodeSkip = std::max(param, 0);
        break;
    case Word::Unicode:
        if (token.hasParam) {
            // Negative values are how writers put characters above U+7FFF in a signed 16 bits.
            destinations_.OnUnit(
                top, static_cast<char16_t>(static_cast<std::uint32_t>(param) & 0xFFFFu));
            fallbackLeft_ = top.unicodeSkip;
        }
        break;

    // The words that change the table the text stands in: the text before them reaches the sink
    // first.
    case Word::ParagraphDefault:
    case Word::InTable:
    case Word::NestingLevel:
        run_.Flush();
        ApplyParagraphWord(word, param, top.paragraph);
        break;
    case Word::RowDefault:
    case Word::CellEdge:
    case Word::RowLeft:
        run_.Flush();
        blocks_.OnRowWord(word, param);
        break;
    case Word::Cell:
        if (top.destination == Destination::Body && run_.ChargeMark()) {
            top.paragraph.inTable = true; // a cell mark is table content even without \intbl
            blocks_.EndCell(top.paragraph);
        }
        break;
    case Word::Row:
        run_.Flush();
        if (top.destination == Destination::Body) {
            blocks_.EndRow(top.paragraph);
        }
        break;
    case Word::NestedCell:
    case Word::NestedRow:
    case Word::Par:
        EndParagraph();
        break;

    default:
        if (!ApplyCharacterWord(word, token, destinations_.Colors(), defaultFont_, top.format) &&
            !ApplyParagraphWord(word, param, top.paragraph)) {
            if (const char16_t character = CharacterOf(word); character != 0) {
                destinations_.OnUnit(top, character);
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
        destinations_.OnUnit(Top(), static_cast<char16_t>(symbol));
        break;
    case '~':
        destinations_.OnUnit(Top(), 0x00A0);
        break;
    case '-':
        destinations_.OnUnit(Top(), 0x00AD);
        break;
    case '_':
        destinations_.OnUnit(Top(), 0x2011);
        break;
    case '\t':
        destinations_.OnUnit(Top(), '\t');
        break;
    case '\r':
    case '\n':
        EndParagraph(); // a backslash ending a line is a paragraph mark
        break;
    default:
        break; // index and formula symbols, and the remains of invalid hex
    }
}

void Parser::EndParagraph() {
    if (Top().destination == Destination::Body && run_.ChargeMark()) {
        blocks_.EndParagraph(Top().paragraph);
    }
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

ParseResult Parse(ByteSource& source, Sink& sink, const ParseOptions& options) {
    Parser parser(source, sink, options);
    return parser.Run();
}

} // namespace dapplex::rtf
