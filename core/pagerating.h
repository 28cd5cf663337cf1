// How readable a page in the chosen colors is: each sample against the background and the two
// link colors against each other, in numbers for the preview to paint and in sentences for its
// tooltip and for screen readers.
#pragma once

#include "core/colors.h"
#include "core/contrast.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dapplex {

// The resolved choices: nothing where a list has no color selected. The empty initializers let
// {.text = ...} name only the choices made, without a missing-initializer warning for the rest.
struct PreviewChoices {
    std::optional<ColorValue> followed{};
    std::optional<ColorValue> unfollowed{};
    std::optional<ColorValue> background{};
    std::optional<ColorValue> text{};
    bool graphicBackground = false;

    // Resolves the entry texts as the lists show them, the way Generate does.
    static PreviewChoices FromEntries(std::string_view followed, std::string_view unfollowed,
                                      std::string_view background, std::string_view text,
                                      bool graphicBackground);

    friend bool operator==(const PreviewChoices&, const PreviewChoices&) = default;
};

// Below this ratio two link colors look the same to many readers, so visited links stop
// standing out from the others.
inline constexpr double LinksAlikeRatio = 1.5;

struct ContrastRating {
    double ratio = 1.0;
    ContrastVerdict verdict = ContrastVerdict::Low;
};

// One of the samples on the page: text, link or visited link.
struct SampleRating {
    // Nothing where the choice is missing or names no paintable color.
    std::optional<RgbColor> color;
    // Against the background; nothing where either of the two has no color.
    std::optional<ContrastRating> onBackground;
    // Its line of the description ("Link on background 4.5:1, AA.", or why it has no rating);
    // empty where the background has no color, as the page's first line then says why.
    std::string sentence;
};

struct PageRating {
    SampleRating text;
    SampleRating link;    // unfollowed links
    SampleRating visited; // followed links
    // Nothing where it is not chosen, names no paintable color or a picture stands behind the
    // page (its colors are unknown).
    std::optional<RgbColor> background;
    // Link against visited link; nothing unless both have a color.
    std::optional<double> linksRatio;
    bool linksAlike = false; // linksRatio is below LinksAlikeRatio
    // One sentence a line: why the background rates nothing, or each sample against it; then
    // the links against each other. Entries are quoted verbatim, markup and all.
    std::vector<std::string> description;
};

// Parses each chosen color once and rates what can be rated.
PageRating RatePage(const PreviewChoices& choices);

} // namespace dapplex
