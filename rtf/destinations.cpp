#include "rtf/destinations.h"

#include <iterator>
#include <optional>

namespace dapplex::rtf {

// What a group in each destination does with what it reads. A missing handler drops that kind
// of input.
struct Destinations::Reader {
    bool (Destinations::*word)(const GroupState&, Word, int) = nullptr;
    void (Destinations::*text)(const GroupState&, std::string_view) = nullptr;
    void (Destinations::*byte)(const GroupState&, unsigned char) = nullptr;
    void (Destinations::*unit)(const GroupState&, char16_t) = nullptr;
    void (Destinations::*binary)(const GroupState&, std::string_view) = nullptr;
    void (Destinations::*close)(const GroupState&, const GroupState*) = nullptr;
};

// The control words that open (or change) a destination, and whether each is read when it is
// marked optional with \*. Optional destinations not listed are skipped.
struct Destinations::Opener {
    Word word;
    Opening (Destinations::*open)(GroupState&);
    bool readWhenOptional;
};

using D = Destinations;

// In Destination order.
const D::Reader D::Readers[] = {
    // Body
    {nullptr, &D::BodyText, &D::BodyByte, &D::BodyUnit, nullptr, nullptr},
    // NoText: dropped, though pictures and fields inside it still count
    {},
    // FontTable
    {&D::FontWord, &D::FontText, &D::FontByte, &D::FontUnit, nullptr, &D::FontClose},
    // ColorTable
    {&D::ColorWord, &D::ColorText, nullptr, nullptr, nullptr, nullptr},
    // Picture
    {&D::PictureWord, &D::PictureText, nullptr, nullptr, &D::PictureBinary, &D::PictureClose},
    // FieldInstruction
    {nullptr, &D::InstructionText, &D::InstructionByte, &D::InstructionUnit, nullptr, nullptr},
};

const D::Opener D::Openers[] = {
    {Word::FontTable, &D::OpenFontTable, true},
    {Word::ColorTable, &D::OpenColorTable, true},
    {Word::Picture, &D::OpenPicture, true},
    {Word::Field, &D::OpenField, true},
    {Word::FieldInstruction, &D::OpenFieldInstruction, true},
    {Word::FieldResult, &D::OpenFieldResult, true},
    {Word::Object, &D::OpenObject, false},
    {Word::ShapeProperty, &D::OpenObject, false},
    {Word::ObjectResult, &D::OpenObjectResult, false},
    // Shape text and pictures, and the Unicode twin of a run, are read where they stand.
    {Word::ShapeInstructions, &D::ReadInPlace, true},
    {Word::ShapePicture, &D::ReadInPlace, true},
    {Word::UnicodeAlternative, &D::ReadInPlace, true},
};

const D::Opener* D::OpenerOf(Word word) {
    for (const Opener& opener : Openers) {
        if (opener.word == word) {
            return &opener;
        }
    }
    return nullptr;
}

Destinations::Destinations(Sink& sink, Blocks& blocks, TextRun& run, Fields& fields,
                           CodePages& pages)
    : blocks_(blocks)
    , run_(run)
    , fields_(fields)
    , pages_(pages)
    , fonts_(sink)
    , bodyPages_(pages, fonts_) {}

const Destinations::Reader& Destinations::ReaderOf(Destination destination) {
    static_assert(std::size(Readers) == static_cast<std::size_t>(Destination::FieldInstruction) + 1,
                  "one reader for each destination");
    return Readers[static_cast<std::size_t>(destination)];
}

bool Destinations::IsRead(Word word) {
    const Opener* opener = OpenerOf(word);
    return opener != nullptr && opener->readWhenOptional;
}

Destinations::Opening Destinations::Open(Word word, GroupState& group) {
    const Opener* opener = OpenerOf(word);
    return opener != nullptr ? (this->*opener->open)(group) : Opening::None;
}

bool Destinations::OnWord(const GroupState& group, Word word, int param) {
    const auto handler = ReaderOf(group.destination).word;
    return handler != nullptr && (this->*handler)(group, word, param);
}

void Destinations::OnText(const GroupState& group, std::string_view bytes) {
    if (const auto handler = ReaderOf(group.destination).text) {
        (this->*handler)(group, bytes);
    }
}

void Destinations::OnByte(const GroupState& group, unsigned char byte) {
    if (const auto handler = ReaderOf(group.destination).byte) {
        (this->*handler)(group, byte);
    }
}

void Destinations::OnUnit(const GroupState& group, char16_t unit) {
    if (const auto handler = ReaderOf(group.destination).unit) {
        (this->*handler)(group, unit);
    }
}

void Destinations::OnBinary(const GroupState& group, std::string_view bytes) {
    // Binary data outside a picture is object data nobody shows.
    if (const auto handler = ReaderOf(group.destination).binary) {
        (this->*handler)(group, bytes);
    }
}

void Destinations::OnClose(const GroupState& group, const GroupState* outer) {
    if (const auto handler = ReaderOf(group.destination).close) {
        (this->*handler)(group, outer);
    }
    if (group.opensField) {
        fields_.Close();
    }
}

void Destinations::OnSkip(const GroupState& group) {
    if (group.opensDestination && group.destination == Destination::Picture) {
        picture_.Abandon();
    }
    if (group.opensField) {
        fields_.Close();
    }
}

// ---- Body text

void Destinations::BodyText(const GroupState& group, std::string_view bytes) {
    if (run_.Begin(group)) {
        run_.AppendBytes(bytes, bodyPages_.For(group.format.font));
    }
}

void Destinations::BodyByte(const GroupState& group, unsigned char byte) {
    if (run_.Begin(group)) {
        run_.AppendByte(byte, bodyPages_.For(group.format.font));
    }
}

void Destinations::BodyUnit(const GroupState& group, char16_t unit) {
    if (run_.Begin(group)) {
        run_.Append(unit);
    }
}

// ---- Font table

bool Destinations::FontWord(const GroupState&, Word word, int param) {
    if (word == Word::Unicode || word == Word::UnicodeSkip) {
        return false; // those may spell a name
    }
    fonts_.OnWord(word, param);
    return true;
}

void Destinations::FontText(const GroupState& group, std::string_view bytes) {
    for (const char c : bytes) {
        FontByte(group, static_cast<unsigned char>(c));
    }
}

void Destinations::FontByte(const GroupState&, unsigned char byte) {
    fonts_.OnByte(byte, pages_);
}

void Destinations::FontUnit(const GroupState&, char16_t unit) {
    fonts_.OnUnit(unit);
}

void Destinations::FontClose(const GroupState&, const GroupState*) {
    fonts_.Finish(); // an entry's group, or the table's, ends the entry being read
}

// ---- Colour table

bool Destinations::ColorWord(const GroupState&, Word word, int param) {
    colors_.OnWord(word, param);
    return true;
}

void Destinations::ColorText(const GroupState&, std::string_view bytes) {
    colors_.OnText(bytes);
}

// ---- Picture

bool Destinations::PictureWord(const GroupState&, Word word, int param) {
    picture_.OnWord(word, param);
    return true;
}

void Destinations::PictureText(const GroupState&, std::string_view bytes) {
    picture_.OnHex(bytes);
}

void Destinations::PictureBinary(const GroupState&, std::string_view bytes) {
    picture_.OnBinary(bytes);
}

void Destinations::PictureClose(const GroupState& group, const GroupState* outer) {
    if (!group.opensDestination) {
        return; // a group inside the picture's own
    }
    const std::optional<Picture> picture = picture_.Finish();
    if (!picture || outer == nullptr) {
        return;
    }
    // A picture stands where the text around it would: in the body, or in shape text.
    if ((outer->destination != Destination::Body && outer->destination != Destination::NoText) ||
        outer->format.hidden || !run_.TakeOne()) {
        return;
    }
    blocks_.Image(*picture, outer->format, fields_.Link(outer->link), outer->paragraph);
}

// ---- Field instruction

void Destinations::InstructionText(const GroupState& group, std::string_view bytes) {
    for (const char c : bytes) {
        InstructionByte(group, static_cast<unsigned char>(c));
    }
}

void Destinations::InstructionByte(const GroupState& group, unsigned char byte) {
    if (std::u16string* instruction = fields_.Instruction()) {
        bodyPages_.For(group.format.font).Decode(byte, *instruction);
    }
}

void Destinations::InstructionUnit(const GroupState&, char16_t unit) {
    if (std::u16string* instruction = fields_.Instruction()) {
        instruction->push_back(unit);
    }
}

// ---- Opening words

Destinations::Opening Destinations::OpenFontTable(GroupState& group) {
    group.destination = Destination::FontTable;
    group.opensDestination = true;
    fonts_.Begin();
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenColorTable(GroupState& group) {
    group.destination = Destination::ColorTable;
    group.opensDestination = true;
    colors_.Begin();
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenPicture(GroupState& group) {
    // Pictures do not nest, and one inside a field instruction is no content.
    if (picture_.IsOpen() || group.destination == Destination::FieldInstruction) {
        return Opening::Skip;
    }
    group.destination = Destination::Picture;
    group.opensDestination = true;
    picture_.Begin();
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenField(GroupState& group) {
    if (!group.opensField) {
        fields_.Open(group.destination);
        group.opensField = true;
    }
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenFieldInstruction(GroupState& group) {
    if (fields_.Empty() || group.destination == Destination::FieldInstruction) {
        return Opening::Skip;
    }
    group.destination = Destination::FieldInstruction;
    group.opensDestination = true;
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenFieldResult(GroupState& group) {
    if (const auto result = fields_.BeginResult()) {
        group.destination = result->destination;
        if (result->link >= 0) {
            group.link = result->link;
        }
    }
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenObject(GroupState& group) {
    if (group.destination == Destination::Body) {
        group.destination = Destination::NoText;
        group.opensDestination = true;
    }
    return Opening::Opened;
}

Destinations::Opening Destinations::OpenObjectResult(GroupState& group) {
    if (group.destination == Destination::NoText) {
        group.destination = Destination::Body;
    }
    return Opening::Opened;
}

Destinations::Opening Destinations::ReadInPlace(GroupState&) {
    return Opening::Opened;
}

} // namespace dapplex::rtf
