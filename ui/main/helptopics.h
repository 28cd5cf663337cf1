// The help texts of the help page's question marks, keyed by the question mark's control name.
#pragma once

#include <span>
#include <string_view>

namespace dapplex {

struct HelpTopic {
    std::string_view label; // the question mark's control name, e.g. "Label7"
    std::string_view text;  // what Info shows after a click on it, translated as it is shown
};

// One row per question mark, in the order they are read on the page.
std::span<const HelpTopic> HelpTopicTable();

// The help text of the question mark with the given control name; empty for any other name.
std::string_view HelpTopicText(std::string_view label);

} // namespace dapplex
