// Feeds arbitrary bytes to the RTF reader alone, with a sink that touches everything reported.
#include "rtf/parser.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

class TouchingSink : public dapplex::rtf::Sink {
public:
    void Font(int number, std::u16string_view name, dapplex::rtf::FontFamily) override {
        sum_ += std::size_t(number) + name.size();
    }
    void Text(std::u16string_view text, const dapplex::rtf::CharFormat& format,
              std::string_view link) override {
        for (const char16_t c : text) {
            sum_ += c;
        }
        sum_ += std::size_t(format.sizeHalfPoints) + link.size();
    }
    void Image(const dapplex::rtf::Picture& picture, const dapplex::rtf::CharFormat&,
               std::string_view) override {
        if (!picture.data.empty()) {
            sum_ += static_cast<unsigned char>(picture.data.back());
        }
    }
    void ParagraphEnd(const dapplex::rtf::ParagraphFormat& format) override {
        sum_ += std::size_t(format.leftIndent);
    }
    void RowStart(const dapplex::rtf::RowFormat& row) override {
        sum_ += row.cellRightEdges.size();
    }
    void CellEnd(const dapplex::rtf::ParagraphFormat&) override { ++sum_; }
    void RowEnd() override { ++sum_; }
    void TableEnd() override { ++sum_; }
    void DocumentEnd(const dapplex::rtf::ParagraphFormat&) override { ++sum_; }

private:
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
