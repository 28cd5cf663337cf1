// Bounds on what one document may cost to show. Qt lays out a paragraph (a block) and a table
// each as a whole, on the window's thread, at a cost that grows faster than their size; these
// keep every block and table small enough to lay out in a few milliseconds, so showing even a
// hostile document never holds the window. Ordinary documents stay far inside them.
#pragma once

#include <QtGlobal>
#include <cstddef>

namespace dapplex {

// A paragraph longer than this is shown in blocks of at most this many characters, broken after
// a space where one is near. Laying out a block is quadratic in its length when it has no
// spaces: 8,000 characters take about 8 ms, 32,000 about 90 ms.
inline constexpr std::size_t MaxBlockCharacters = 8'000;

// A paragraph whose formatting changes more often than this goes on in a new block. Formatting
// changes are what makes a block slow to lay out: 2,000 one-character runs take about 6 ms,
// 8,000 almost 200 ms.
inline constexpr std::size_t MaxBlockRuns = 1'000;

// A table is laid out as a table only up to this many paragraphs in its cells (every cell has at
// least one); what comes after is shown as paragraphs below it. A table is laid out as a whole,
// and again whenever anything in it changes, at a cost that grows faster than its cells: 250
// cells take about 10 ms in one column and 12 ms in 64 narrow ones, 512 in those columns 63 ms.
inline constexpr std::size_t MaxTableBlocks = 250;

// The window's thread puts at most this many characters into the shown document before it
// answers the user again: Qt lays them out right after, and 4,000 characters with no spaces
// take a few milliseconds. Each change of format counts as SliceRunCharacters more, as laying
// out a one-character run costs about as much as that many plain characters.
inline constexpr std::size_t SliceCharacters = 4'000;
inline constexpr std::size_t SliceRunCharacters = 3;

// A picture is decoded only when its header claims at most this many pixels (64 MB of image at
// four bytes a pixel): a few bytes of PNG header can claim a size no memory holds.
inline constexpr qint64 MaxImagePixels = 16LL * 1024 * 1024;

// All pictures of one document together; past this, further pictures are left out.
inline constexpr qint64 MaxDocumentImagePixels = 64LL * 1024 * 1024;

// Pictures are shown at most this wide or high (in pixels), whatever size the document asks for.
inline constexpr int MaxShownImageSide = 8192;

// Larger files are read only this far: the view shows at most rtf::DefaultMaxShownCharacters of
// text, which no document needs this many bytes to reach unless it is mostly pictures.
inline constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;

} // namespace dapplex
