// The colors a list can offer and how a list entry turns into the value written into a tag.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <string_view>

namespace dapplex {

// The text that stands for one color in the body tag: "#" and six upper-case hex digits for
// named and picked colors, a custom entry's text unchanged, or empty for a picture background.
using ColorValue = std::string;

// The numbers of the four color lists on the generator page.
namespace ColorListId {
inline constexpr int Followed = 1;
inline constexpr int Unfollowed = 2;
inline constexpr int Background = 3;
inline constexpr int Text = 4;
} // namespace ColorListId

struct NamedColor {
    std::string_view key; // lower case, as entries are compared after lower-casing
    std::string_view value;
};

inline constexpr std::array<NamedColor, 8> NamedColorTable{{
    {"red", "#FF0000"},
    {"orange", "#FF7F00"},
    {"yellow", "#FFFF00"},
    {"blue", "#0000FF"},
    {"purple", "#FF00FF"},
    {"black", "#000000"},
    {"brown", "#A62A2A"},
    {"white", "#FFFFFF"},
}};

// The entries every list holds at start-up, in order. The last one names no color: choosing it
// is how the user asks for the color picker.
inline constexpr std::array<std::string_view, 9> ColorEntryNames{
    "Red", "Orange", "Yellow", "Blue", "Purple", "Black", "Brown", "White", "Custom Color",
};

inline constexpr std::string_view CustomColorEntry = ColorEntryNames.back();

// Turns the text of a selected list entry into its color value, or nothing when the entry
// stands for no color. Names match case-insensitively (no trimming); any other entry that
// contains "#" is a custom color and is taken verbatim.
std::optional<ColorValue> ResolveColorEntry(std::string_view entry);

} // namespace dapplex
