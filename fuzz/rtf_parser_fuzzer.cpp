// Feeds arbitrary bytes to the RTF reader alone, with a sink that touches everything reported
// and stops at once when the events break the sink protocol (blocks in pairs, properly nested).
#include "rtf/parser.h"
#include "tests/support/sinkprotocol.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace {

using dapplex::testing_support::SinkProtocol;

class TouchingSink : public dapplex::rtf::Sink {
public:
    void Font(int number, std::u16string_view name, dapplex::rtf::FontFamily) override {
        sum_ += std::size_t(number) + name.size();
    }
    void BeginParagraph(const dapplex::rtf::ParagraphFormat&) override {
        Take(SinkProtocol::Event::BeginParagraph);
    }
    void EndParagraph(const dapplex::rtf::ParagraphFormat& format) override {
        Take(SinkProtocol::Event::EndParagraph);
        sum_ += std::size_t(format.leftIndent);
    }
    void BeginTable() override { Take(SinkProtocol::Event::BeginTable); }
    void EndTable() override { Take(SinkProtocol::Event::EndTable); }
    void BeginRow(const dapplex::rtf::RowFormat& row) override {
        Take(SinkProtocol::Event::BeginRow);
        sum_ += row.cellRightEdges.size();
    }
    void EndRow() override { Take(SinkProtocol::Event::EndRow); }
    void BeginCell() override { Take(SinkProtocol::Event::BeginCell); }
    void EndCell() override { Take(SinkProtocol::Event::EndCell); }
    void Text(std::u16string_view text, const dapplex::rtf::CharFormat& format,
              std::u16string_view link) override {
        Take(SinkProtocol::Event::Content);
        for (const char16_t c : text) {
            sum_ += c;
        }
        sum_ += std::size_t(format.sizeHalfPoints) + link.size();
    }
    void Image(const dapplex::rtf::Picture& picture, const dapplex::rtf::CharFormat&,
               std::u16string_view) override {
        Take(SinkProtocol::Event::Content);
        if (!picture.data.empty()) {
            sum_ += static_cast<unsigned char>(picture.data.back());
        }
    }
    void EndDocument() override { Take(SinkProtocol::Event::EndDocument); }

private:
    void Take(SinkProtocol::Event event) {
        if (!protocol_.Take(event)) {
            std::fprintf(stderr, "sink protocol broken: %s\n", protocol_.Problem().c_str());
            std::abort();
        }
    }

    SinkProtocol protocol_;
    std::size_t sum_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    TouchingSink sink;
    dapplex::rtf::ParseOptions options;
    options.maxCharacters = 100'000;
    dapplex::rtf::Parse(std::string_view(reinterpret_cast<const char*>(data), size), sink, options);
    return 0;
}
