// How the reader treats each destination: the control words that open one, what its groups do
// with text, bytes and characters, and what a closing brace finishes. The parser keeps the
// group stack and hands each event of the current group here; a new destination is one
// Destination value, a case in each switch of destinations.cpp (the compiler names any switch
// that misses it) and the reader it feeds. Opening a destination ends the run of body text
// before it, so that the sink sees events in reading order.
#pragma once

#include "rtf/blocks.h"
#include "rtf/codepage.h"
#include "rtf/colortable.h"
#include "rtf/controlwords.h"
#include "rtf/destination.h"
#include "rtf/field.h"
#include "rtf/fontcodepages.h"
#include "rtf/fonttable.h"
#include "rtf/picture.h"
#include "rtf/sink.h"
#include "rtf/textrun.h"

#include <string_view>

namespace dapplex::rtf {

class Destinations {
public:
    Destinations(Sink& sink, Blocks& blocks, TextRun& run, Fields& fields, CodePages& pages);

    // Whether an optional destination ({\*\word ...}) named by word is read rather than skipped.
    static bool IsRead(Word word);

    enum class Opening {
        None,   // word opens no destination
        Opened, // the group's destination is set (or the word needed nothing more)
        Skip,   // the destination cannot stand here: the group is to be skipped
    };
    Opening Open(Word word, GroupState& group);

    // A control word inside a destination with words of its own (the font and colour tables, a
    // picture); false when the word is not the destination's, and the parser goes on with it.
    bool OnWord(const GroupState& group, Word word, int param);
    // Literal bytes, one byte given as \'hh, one character (\u, a symbol), \bin data.
    void OnText(const GroupState& group, std::string_view bytes);
    void OnByte(const GroupState& group, unsigned char byte);
    void OnUnit(const GroupState& group, char16_t unit);
    void OnBinary(const GroupState& group, std::string_view bytes);

    // The group's closing brace; outer is the group around it, or nullptr for the document's.
    void OnClose(const GroupState& group, const GroupState* outer);
    // The group just opened is skipped after all.
    void OnSkip(const GroupState& group);
    // A brace: the bytes of one character never span it.
    void AtGroupBoundary() { bodyPages_.Reset(); }

    const ColorTable& Colors() const { return colors_; }

private:
    // Body text
    void BodyText(const GroupState& group, std::string_view bytes);
    void BodyByte(const GroupState& group, unsigned char byte);
    void BodyUnit(const GroupState& group, char16_t unit);
    // Font table
    bool FontWord(const GroupState& group, Word word, int param);
    void FontText(const GroupState& group, std::string_view bytes);
    void FontByte(const GroupState& group, unsigned char byte);
    void FontUnit(const GroupState& group, char16_t unit);
    void FontClose(const GroupState& group, const GroupState* outer);
    // Colour table
    bool ColorWord(const GroupState& group, Word word, int param);
    void ColorText(const GroupState& group, std::string_view bytes);
    // Picture
    bool PictureWord(const GroupState& group, Word word, int param);
    void PictureText(const GroupState& group, std::string_view bytes);
    void PictureBinary(const GroupState& group, std::string_view bytes);
    void PictureClose(const GroupState& group, const GroupState* outer);
    // Field instruction
    void InstructionText(const GroupState& group, std::string_view bytes);
    void InstructionByte(const GroupState& group, unsigned char byte);
    void InstructionUnit(const GroupState& group, char16_t unit);

    // The words that open destinations
    Opening OpenFontTable(GroupState& group);
    Opening OpenColorTable(GroupState& group);
    Opening OpenPicture(GroupState& group);
    Opening OpenField(GroupState& group);
    Opening OpenFieldInstruction(GroupState& group);
    Opening OpenFieldResult(GroupState& group);
    Opening OpenObject(GroupState& group);
    Opening OpenObjectResult(GroupState& group);

    Blocks& blocks_;
    TextRun& run_;
    Fields& fields_;
    CodePages& pages_;
    FontTable fonts_;
    FontCodePages bodyPages_;
    ColorTable colors_;
    PictureReader picture_;
};

} // namespace dapplex::rtf
