// Feeds arbitrary bytes to the RTF reader alone, with a sink that touches everything reported
// and stops at once when the events break the sink protocol (blocks in pairs, properly nested).
// The same bytes are read a second time from a source that gives them a few at a time, as a
// file read in pieces does: both readings must report the same document.
#include "rtf/parser.h"
#include "tests/support/sinkprotocol.h"
#include "tests/support/tricklesource.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace {

using dapplex::testing_support::SinkProtocol;
using dapplex::testing_support::TrickleSource;

class TouchingSink : public dapplex::rtf::Sink {
public:
    const std::u16string& Transcript() const { return transcript_; }

    void Font(int number, std::u16string_view name, dapplex::rtf::FontFamily) override {
        transcript_ += char16_t(number);
        transcript_ += name;
    }
    void BeginParagraph(const dapplex::rtf::ParagraphFormat&) override {
        Take(SinkProtocol::Event::BeginParagraph);
    }
    void EndParagraph(const dapplex::rtf::ParagraphFormat& format) override {
        Take(SinkProtocol::Event::EndParagraph);
        transcript_ += char16_t(format.leftIndent);
    }
    void BeginTable() override { Take(SinkProtocol::Event::BeginTable); }
    void EndTable() override { Take(SinkProtocol::Event::EndTable); }
    void BeginRow(const dapplex::rtf::RowFormat& row) override {
        Take(SinkProtocol::Event::BeginRow);
        transcript_ += char16_t(row.cellRightEdges.size());
    }
    void EndRow() override { Take(SinkProtocol::Event::EndRow); }
    void BeginCell() override { Take(SinkProtocol::Event::BeginCell); }
    void EndCell() override { Take(SinkProtocol::Event::EndCell); }
    void Text(std::u16string_view text, const dapplex::rtf::CharFormat& format,
              std::u16string_view link) override {
        Take(SinkProtocol::Event::Content);
        // A run may reach the sink in pieces that differ from one reading to the other; each
        // character with its format and link is what must not.
        for (const char16_t c : text) {
            transcript_ += c;
            transcript_ += char16_t(format.sizeHalfPoints);
            transcript_ += char16_t((format.bold ? 1 : 0) | (format.italic ? 2 : 0) |
                                    (format.hidden ? 4 : 0) | (unsigned(format.font) << 3));
            transcript_ += char16_t(link.size());
        }
    }
    void Image(const dapplex::rtf::Picture& picture, const dapplex::rtf::CharFormat&,
               std::u16string_view) override {
        Take(SinkProtocol::Event::Content);
        transcript_ += u"<picture>";
        transcript_.append(picture.data.begin(), picture.data.end());
    }
    void EndDocument() override { Take(SinkProtocol::Event::EndDocument); }

private:
    void Take(SinkProtocol::Event event) {
        if (event != SinkProtocol::Event::Content) {
            transcript_ += char16_t(0xE000 + int(event));
        }
        if (!protocol_.Take(event)) {
            std::fprintf(stderr, "sink protocol broken: %s\n", protocol_.Problem().c_str());
            std::abort();
        }
    }

    SinkProtocol protocol_;
    std::u16string transcript_; // every event, and every character with its format
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    dapplex::rtf::ParseOptions options;
    options.maxCharacters = 100'000;
    TouchingSink whole;
    const dapplex::rtf::ParseResult atOnce = dapplex::rtf::Parse(bytes, whole, options);
    if (!dapplex::rtf::LooksLikeRtf(bytes)) {
        return 0; // text, which is never read as RTF from a source
    }
    // The reader is given pieces of 1 to 64 bytes, chosen by the input's first byte.
    TrickleSource source(std::string(bytes), size == 0 ? 1 : 1 + data[0] % 64);
    TouchingSink pieces;
    const dapplex::rtf::ParseResult inPieces = dapplex::rtf::Parse(source, pieces, options);
    if (whole.Transcript() != pieces.Transcript() || atOnce.cutShort != inPieces.cutShort ||
        atOnce.problem != inPieces.problem) {
        std::fprintf(stderr, "read in pieces, the document differs from the one read at once\n");
        std::abort();
    }
    return 0;
}
