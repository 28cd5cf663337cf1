// The run of body text being collected, all in one character format, link and table state, and
// the document's budget of characters.
//
// The run reaches the sink (through Blocks) as one Text event when something else must come
// next: text in another format, a paragraph or cell mark, a picture, or any table or destination
// word (the parser flushes before each, so the sink sees events in reading order). Marks and
// pictures count one character each; once the budget is spent the reader stops.
#pragma once

#include "rtf/blocks.h"
#include "rtf/codepage.h"
#include "rtf/destination.h"
#include "rtf/field.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace dapplex::rtf {

class TextRun {
public:
    TextRun(Blocks& blocks, const Fields& fields, std::size_t maxCharacters)
        : blocks_(blocks)
        , fields_(fields)
        , maxCharacters_(maxCharacters) {}

    // Readies the run for text of group, flushing a run of other formatting first; false when
    // the group's text is hidden.
    bool Begin(const GroupState& group);
    // After Begin: literal bytes in page, a decoded byte, a character. Control characters, left
    // over from line ends and damage, are dropped; a tab is text.
    void AppendBytes(std::string_view bytes, CodePage& page);
    void AppendByte(unsigned char byte, CodePage& page);
    void Append(char16_t unit);

    void Flush();
    // Ends the run and charges one character of the budget for a paragraph or cell mark or a
    // picture; false when the budget is spent.
    bool ChargeMark();

    bool Stopped() const { return stopped_; }
    bool CutShort() const { return cutShort_; }
    std::size_t Characters() const { return characters_; }

private:
    void CheckBudget();

    Blocks& blocks_;
    const Fields& fields_;
    const std::size_t maxCharacters_;

    std::u16string text_;
    CharFormat format_;
    ParagraphFormat paragraph_; // in force when the run began: it decides table or not
    int link_ = -1;

    std::size_t characters_ = 0; // reported so far
    bool cutShort_ = false;
    bool stopped_ = false;
};

} // namespace dapplex::rtf
