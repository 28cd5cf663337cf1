// The reader reports a document as a stream of events to a Sink, in reading order. A sink
// builds whatever it likes from them; the reader itself keeps no model of the document.
#pragma once

#include "rtf/formats.h"

#include <string_view>

namespace dapplex::rtf {

class Sink {
public:
    virtual ~Sink() = default;

    // A font table entry; name is empty when the entry names none.
    virtual void Font(int number, std::u16string_view name, FontFamily family) = 0;
    // A run of text in one format. link is the target of the hyperlink it belongs to, or empty.
    virtual void Text(std::u16string_view text, const CharFormat& format,
                      std::string_view link) = 0;
    // A PNG or JPEG picture at the current position; other kinds are not reported.
    virtual void Image(const Picture& picture, const CharFormat& format, std::string_view link) = 0;
    // The current paragraph ends with this format; the next content opens a new one.
    virtual void ParagraphEnd(const ParagraphFormat& format) = 0;
    // A table row begins (the first of a table opens the table); content goes to its first cell.
    virtual void RowStart(const RowFormat& row) = 0;
    // The current cell ends with its last paragraph in this format; content goes to the next.
    virtual void CellEnd(const ParagraphFormat& format) = 0;
    virtual void RowEnd() = 0;
    // Content after this goes below the table.
    virtual void TableEnd() = 0;
    // The input is over; format is the one in force for a last paragraph left without \par.
    virtual void DocumentEnd(const ParagraphFormat& format) = 0;
};

} // namespace dapplex::rtf
