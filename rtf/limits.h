// Bounds on what one document may make the reader hold. Each keeps a pathological file from
// costing more than time and memory linear in its size, whatever it claims about itself.
#pragma once

#include <cstddef>
#include <cstdint>

namespace dapplex::rtf {

// Real writers nest a few dozen groups; anything deeper is damage or an attack. Groups past this
// depth are read as skipped, so a million open braces cost a counter, not a million states.
inline constexpr std::size_t MaxGroupDepth = 256;

// Control words are at most 32 letters long; longer runs of letters are no word we know, and
// keeping the name short keeps the table lookup cheap.
inline constexpr std::size_t MaxControlWordLength = 32;

// The largest picture we collect: more than any picture of 16 million pixels needs, compressed.
// Beyond this the picture is dropped instead of growing a buffer on the strength of hex digits
// that never end.
inline constexpr std::size_t MaxPictureBytes = 16u * 1024u * 1024u;

// A field instruction ("HYPERLINK \"...\"") is a short command line; longer text is cut so a
// field that never closes cannot collect the rest of the file.
inline constexpr std::size_t MaxFieldInstructionLength = 8192;

// Font names are short; the table entry is cut past this so a missing ';' costs nothing.
inline constexpr std::size_t MaxFontNameLength = 256;

// Colour and font tables of real documents hold tens of entries; the rest are ignored.
inline constexpr std::size_t MaxColors = 4096;
inline constexpr std::size_t MaxFonts = 4096;

// A run of text in one format reaches the sink in pieces of at most about this many
// characters, so that the reader holds little of a paragraph that goes on for megabytes.
inline constexpr std::size_t MaxRunCharacters = 64 * 1024;

// Tables wider than this are not laid out sensibly by any viewer; further cells of a row are
// kept as paragraphs of its last cell.
inline constexpr std::size_t MaxTableColumns = 64;

} // namespace dapplex::rtf
