// A document as the reading thread hands it to the window's thread: in parts, each a list of
// building steps with everything Qt needs already made (character and block formats, table
// formats, decoded pictures), so that all the window's thread has left to do is to put the steps
// into the shown QTextDocument, a slice at a time.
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
        BeginParagraph, // a paragraph begins in a new block, in blockFormats[index] for now
        Piece,          // the paragraph goes on in a new block (a long one is shown in pieces)
        EndParagraph,   // the paragraph's blocks take blockFormats[index], if they differ
        BeginTable,     // a table of one row and `length` columns, in tableFormats[index]
        BeginRow,       // a further row of at least `length` columns
        BeginCell,      // the next cell of the row
        EndTable,       // what follows goes below the table
        Text,           // text.mid(offset, length) in charFormats[index]
        Image,          // images[index]
    };
    Kind kind = Kind::Text;
    std::uint32_t index = 0;
    std::uint32_t offset = 0;
    std::uint32_t length = 0;
};

struct DocumentImage {
    QImage image;
    QTextImageFormat format; // its name is the resource the image is added to the document as
};

struct DocumentPart {
    std::vector<DocumentStep> steps;
    QString text;
    std::vector<QTextCharFormat> charFormats;
    std::vector<QTextBlockFormat> blockFormats;
    std::vector<QTextTableFormat> tableFormats;
    std::vector<DocumentImage> images;
};

} // namespace dapplex
