// Where the text of a group goes, and what a group carries. Each group starts as a copy of its
// parent's state; a control word at its start may name another destination.
#pragma once

#include "rtf/formats.h"

#include <cstdint>

namespace dapplex::rtf {

enum class Destination : std::uint8_t {
    Body,   // shown
    NoText, // dropped, but pictures and fields inside still count (shape properties)
    FontTable,
    ColorTable,
    Picture,
    FieldInstruction,
};

struct GroupState {
    Destination destination = Destination::Body;
    CharFormat format;
    ParagraphFormat paragraph;
    int unicodeSkip = 1;           // \uc: fallback characters after each \u
    int link = -1;                 // a link of the Fields, or -1
    bool opensDestination = false; // this group, not its parent, set the destination
    bool opensField = false;
};

} // namespace dapplex::rtf
