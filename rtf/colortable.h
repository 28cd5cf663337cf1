// Reads the colour table ({\colortbl ...}) that \cf and \cb index. An entry with no \red,
// \green or \blue (usually the first) stands for the viewer's own colour.
#pragma once

#include "rtf/controlwords.h"
#include "rtf/formats.h"

#include <optional>
#include <string_view>
#include <vector>

namespace dapplex::rtf {

class ColorTable {
public:
    // \colortbl: a document's later table replaces an earlier one.
    void Begin();
    void OnWord(Word word, int param);
    // Literal text of the table; each ';' ends an entry.
    void OnText(std::string_view text);

    // Entry index, or empty when there is none or it names no colour.
    std::optional<Color> At(int index) const;

private:
    std::vector<std::optional<Color>> colors_;
    Color color_; // the entry being read
    bool given_ = false;
};

} // namespace dapplex::rtf
