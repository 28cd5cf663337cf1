// Where the text of a group goes. Each group takes its parent's destination until a control word
// at its start names another.
#pragma once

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

} // namespace dapplex::rtf
