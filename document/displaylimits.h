// Bounds on what one document may cost to show. Qt lays out a paragraph (a block) and a table
// each as a whole, on the window's thread, at a cost that grows faster than their size; these
// keep every block and table small enough to lay out in a few milliseconds, and every slice of
// work the window's thread does for a document short, so showing even a hostile document never
// holds the window. Ordinary documents stay far inside them.
//
// Costs are counted in units of about a microsecond of the window's thread on an ordinary
// machine: one character of plain text costs one. Each figure was measured with the view's own
// size and fonts, laying out what the named thing adds to a document.
#pragma once

#include <QtGlobal>
#include <cstddef>

namespace dapplex {

// ---- Paragraphs

// A paragraph longer than this is shown in blocks of at most this many characters, broken after
// a space where one is near. Laying out a block is quadratic in its length when it has no
// spaces: 8,000 characters take about 8 ms, 32,000 about 90 ms.
inline constexpr std::size_t MaxBlockCharacters = 8'000;

// A paragraph whose formatting changes more often than this goes on in a new block. Formatting
// changes are what makes a block slow to lay out: 2,000 one-character runs take about 6 ms,
// 8,000 almost 200 ms.
inline constexpr std::size_t MaxBlockRuns = 1'000;

// A paragraph that uses more fonts than this (sizes, families, bold or italic) goes on in a new
// block. Runs in many fonts cost more to lay out than runs in a few: 1,000 runs in 1,000 sizes
// take 34 ms, in 250 sizes 5 ms.
inline constexpr std::size_t MaxBlockFonts = 250;

// A character carrying more combining marks than this is broken off, the rest of its marks
// going on in a new block. Qt shapes a character and its marks as one cluster, in time that
// grows with the square of the marks: 1,000 take 10 ms, 4,000 take 76 ms. Real text puts a few
// on a character.
inline constexpr std::size_t MaxClusterMarks = 32;

// ---- What each step of building costs the window's thread

inline constexpr std::size_t RunCost = 8;    // a change of format within a block
inline constexpr std::size_t BlockCost = 10; // a paragraph, or a piece of one
inline constexpr std::size_t CellCost = 50;  // a table cell: a table lays all of its cells out
inline constexpr std::size_t ImageCost = 100;
// Text in a font (a size, bold or italic) the document has not used yet with that script: Qt
// makes a font engine when it first lays it out, about 0.15 ms. In a family the document has
// not used yet with that script, Qt first looks the family up and loads it, 1 to 3 ms.
inline constexpr std::size_t FirstFontCost = 150;
inline constexpr std::size_t FirstFamilyCost = 2'000;
// A script (Devanagari, Thai, Han...) the document has not used yet: Qt asks the system for a
// font that draws it and loads it, up to 20 ms for one script. More than a slice, so each takes
// a slice of its own.
inline constexpr std::size_t FirstScriptCost = 20'000;

// The window's thread puts at most this much into the shown document before it answers the user
// again (or works at most SliceMilliseconds, whichever comes first): Qt lays it out right after,
// and 4,000 units take 2 to 5 ms to lay out. A step that costs more has a slice of its own.
inline constexpr std::size_t SliceCost = 4'000;
inline constexpr int SliceMilliseconds = 8;

// Text comes in steps of at most this many characters, and text that is the first in a font or
// a script in a step of at most FirstUseCharacters, so that the slice that makes the font lays
// out little else.
inline constexpr std::size_t MaxStepCharacters = SliceCost / 2;
inline constexpr std::size_t FirstUseCharacters = 100;

// ---- Tables

// A table is laid out as a table only up to this cost (its characters, the blocks and the cells
// in it); what comes after is shown as paragraphs below it. Qt lays a table out as a whole, and
// again whenever anything in it changes, so every slice that adds to a table pays for all of
// it: 250 cells of a word take 8 ms in one column and 18 ms in 64 narrow ones, 16,000
// characters in cells 13 to 16 ms, even in a column so narrow that each character takes a line,
// and up to 20 ms with 64 of those columns. This much is about 15 ms.
inline constexpr std::size_t MaxTableCost = 12'000;

// A document shows at most this many tables as tables; the rest are shown as paragraphs. Each
// table is a frame of the document, and a table added costs time that grows with the frames
// before it: 10 tables take 2 ms after 2,000, 16 ms after 16,000.
inline constexpr std::size_t MaxShownTables = 2'000;

// A word (characters with no space between them) longer than this goes on in a new block when
// it stands in a table. Breaking a word that does not fit its column is quadratic in its length:
// in a narrow column 16,000 characters take 16 ms in words of 250, 58 ms in words of 1,000, and
// 110 ms as one word of 8,000.
inline constexpr std::size_t MaxCellWordCharacters = 250;

// ---- Pictures

// A picture is decoded only when its header claims at most this many pixels (16 MiB of image at
// four bytes a pixel, a picture of 2,048 by 2,048): a few bytes of PNG header can claim a size
// no memory holds.
inline constexpr qint64 MaxImagePixels = 4LL * 1024 * 1024;

// All pictures of one document together; past this, further pictures are left out.
inline constexpr qint64 MaxDocumentImagePixels = 8LL * 1024 * 1024;

// Pictures are shown at most this wide or high (in pixels), whatever size the document asks for.
inline constexpr int MaxShownImageSide = 8192;

// ---- Length

// The view shows at most this many characters of text (paragraph ends, cells and pictures
// count one each); the rest is left out, with a note. Laying out costs time linear in the
// length; this much still arrives within a few seconds, in slices that never hold the window.
inline constexpr std::size_t MaxShownCharacters = 1'500'000;

// Qt keeps the positions in a laid-out document as fixed-point numbers that overflow a little
// past 30 million pixels: a document that reaches about 20 million pixels in height is laid
// out for ever. The view shows a document only up to this height, as estimated from what it
// holds, and leaves the rest out, with a note; only text in huge fonts or on very many lines
// comes near it (1,500,000 characters of 12 point text are about 0.6 million pixels).
inline constexpr double MaxShownHeight = 4'000'000;

// The estimate, made generous: text set in lines of this many pixels, less the paragraph's
// indents (but at least MinLineWidth), each character taking this part of its font's size in
// width and each line this many times its size in height, and a line more for each line break;
// in a table, a line for each character, as a narrow column may need. The size of a font in pixels
// is its size in points times PixelsPerPoint.
inline constexpr double EstimatedLineWidth = 300;
inline constexpr double MinLineWidth = 20;
inline constexpr double CharacterWidth = 0.6;
inline constexpr double LineHeight = 1.3;
inline constexpr double PixelsPerPoint = 96.0 / 72.0;

// What the shown document may take of the program's memory, as counted from what it holds; the
// rest is left out, with the note. Qt keeps each paragraph (each block) as an object of its own,
// laid out, whatever its length: a million empty paragraphs take some 580 MB, which the limit
// on characters does not stop. With this, the program stays within 128 MiB: it takes some
// 32 MiB without a document, and reading one holds a few MiB more (a picture's data up to
// rtf::MaxPictureBytes).
inline constexpr std::size_t MaxShownBytes = 48 * 1024 * 1024;

// What each thing shown takes, in bytes, as measured in the running program: a block (a
// paragraph or a piece of one), laid out; a character; a change of format; a format first used
// (in Qt's collection, and in the load's table that numbers it once: a link's is 1.5 KB); a
// table and a cell. A picture takes its pixels, four bytes each.
inline constexpr std::size_t BlockBytes = 600;
inline constexpr std::size_t CharacterBytes = 4;
inline constexpr std::size_t RunBytes = 45;
inline constexpr std::size_t FormatBytes = 1'500;
inline constexpr std::size_t TableBytes = 2'800;
inline constexpr std::size_t CellBytes = 700;

// Larger files are read only this far: no document needs this many bytes to reach
// MaxShownCharacters unless it is mostly pictures.
inline constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;

// A file is read this many bytes at a time, looking between pieces whether the load was
// cancelled: a piece takes a fraction of a millisecond from a local disk.
inline constexpr qint64 FilePieceBytes = 256 * 1024;

// The reading thread goes on only while at most this many batches of steps wait for the
// window's thread (and as many more are being put in), so that a document is never held as
// batches and as a built document at once.
inline constexpr std::size_t MaxBatchesWaiting = 8;

} // namespace dapplex
