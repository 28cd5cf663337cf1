// A document as the reading thread hands it to the window's thread: in batches of building
// steps, with everything Qt needs already made (character and block formats, table formats,
// decoded pictures) and what each step will cost the window's thread to lay out, so that all
// the window's thread has left to do is to put the steps into the shown QTextDocument, a slice
// at a time.
//
// Character and block formats are numbered once for the whole load: each batch brings the
// formats first used in it, numbered on from those of the batches before.
#pragma once

#include <QImage>
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextImageFormat>
#include <QTextTableFormat>
#include <cstdint>
#include <vector>

namespace dapplex {

struct DocumentStep {
    enum class Kind : std::uint8_t {
        BeginParagraph, // a paragraph begins in a new block, in block format `format` for now
        Piece,          // the paragraph goes on in a new block (a long one is shown in pieces)
        EndParagraph,   // the paragraph's blocks take block format `format`, if they differ
        BeginTable,     // a table of one row and `columns` columns, in the batch's tables[index]
        BeginRow,       // a further row of at least `columns` columns
        BeginCell,      // the next cell of the row
        EndTable,       // what follows goes below the table
        Text,           // text.mid(offset, length) in character format `format`
        Image,          // the batch's images[index]
    };
    Kind kind = Kind::Text;
    std::uint16_t columns = 0;
    std::uint32_t format = 0; // the number of a character or block format of the load
    std::uint32_t index = 0;  // of a table or a picture of the batch
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
    std::uint32_t cost = 0; // what putting it into the document costs (displaylimits.h)
};

struct DocumentImage {
    QImage image;
    QTextImageFormat format; // its name is the resource the image is added to the document as
};

struct StepBatch {
    std::vector<DocumentStep> steps;
    QString text; // the characters of its Text steps
    // The load's formats first used in this batch, in the order of their numbers.
    std::vector<QTextCharFormat> newCharFormats;
    std::vector<QTextBlockFormat> newBlockFormats;
    std::vector<QTextTableFormat> tables;
    std::vector<DocumentImage> images;
};

} // namespace dapplex
