// The reader reports a document as a stream of events to a Sink, in reading order. A sink
// builds whatever it likes from them; the reader itself keeps no model of the document.
//
// Blocks come as Begin/End pairs, properly nested, so a sink needs no guesswork to rebuild the
// document's shape:
//   document := (paragraph | table)*
//   table    := row+        row := cell+        cell := paragraph+
//   paragraph := (Text | Image)*
// Text and pictures come only inside a paragraph. A paragraph's format is settled only at its
// end, as RTF gives it at the paragraph mark; the format in force as it begins is nearly always
// the same, and comes with its beginning.
#pragma once

#include "rtf/formats.h"

#include <string_view>

namespace dapplex::rtf {

class Sink {
public:
    virtual ~Sink() = default;

    // A font table entry; name is empty when the entry names none. Comes before the text that
    // uses the font.
    virtual void Font(int number, std::u16string_view name, FontFamily family) = 0;

    virtual void BeginParagraph(const ParagraphFormat& format) = 0;
    virtual void EndParagraph(const ParagraphFormat& format) = 0;
    virtual void BeginTable() = 0;
    virtual void EndTable() = 0;
    // The row's cell edges, as far as the document defined them before the row began.
    virtual void BeginRow(const RowFormat& row) = 0;
    virtual void EndRow() = 0;
    virtual void BeginCell() = 0;
    virtual void EndCell() = 0;

    // A run of text in one format. link is the target of the hyperlink it belongs to, or empty.
    virtual void Text(std::u16string_view text, const CharFormat& format,
                      std::u16string_view link) = 0;
    // A PNG or JPEG picture; other kinds are not reported.
    virtual void Image(const Picture& picture, const CharFormat& format,
                       std::u16string_view link) = 0;

    // The input is over; every block begun has been ended.
    virtual void EndDocument() = 0;

    // False once the sink has all it can take: the reader then stops soon after (what comes
    // meanwhile may be dropped), ends what it began and says the document was cut short, as at
    // its own character limit.
    virtual bool WantsMore() const { return true; }
};

} // namespace dapplex::rtf
