#include "core/pagerating.h"

namespace dapplex {

namespace {

std::optional<RgbColor> Parse(const std::optional<ColorValue>& value) {
    return value ? ParseColorValue(*value) : std::nullopt;
}

SampleRating RateSample(const std::optional<ColorValue>& value,
                        const std::optional<RgbColor>& background) {
    SampleRating sample{Parse(value), std::nullopt, {}};
    if (sample.color && background) {
        const double ratio = ContrastRatio(*sample.color, *background);
        sample.onBackground = ContrastRating{ratio, RateNormalText(ratio)};
    }
    return sample;
}

std::string CannotBeRated(std::string_view label, const ColorValue& value) {
    return std::string(label) + ": " + value + " cannot be shown or rated.";
}

// One sample's line, for a page whose background has a color: its ratio and verdict against
// that background, or why it has none.
std::string DescribeSample(std::string_view label, const std::optional<ColorValue>& value,
                           const SampleRating& sample) {
    if (!value)
        return std::string(label) + ": not chosen.";
    if (!sample.onBackground)
        return CannotBeRated(label, *value);
    return std::string(label) + " on background " +
           FormatContrastRatio(sample.onBackground->ratio) + ", " +
           std::string(VerdictText(sample.onBackground->verdict)) + ".";
}

std::string DescribeLinks(double ratio, bool alike) {
    const std::string text = FormatContrastRatio(ratio);
    return alike ? "Link and visited link are hard to tell apart (" + text + ")."
                 : "Link against visited link " + text + ".";
}

} // namespace

PreviewChoices PreviewChoices::FromEntries(std::string_view followed, std::string_view unfollowed,
                                           std::string_view background, std::string_view text,
                                           bool graphicBackground) {
    return {ResolveColorEntry(followed), ResolveColorEntry(unfollowed),
            ResolveColorEntry(background), ResolveColorEntry(text), graphicBackground};
}

PageRating RatePage(const PreviewChoices& choices) {
    PageRating rating;
    if (!choices.graphicBackground)
        rating.background = Parse(choices.background);
    rating.text = RateSample(choices.text, rating.background);
    rating.link = RateSample(choices.unfollowed, rating.background);
    rating.visited = RateSample(choices.followed, rating.background);

    std::vector<std::string>& lines = rating.description;
    if (choices.graphicBackground)
        lines.emplace_back("Picture background: text and links are not rated against it.");
    else if (!choices.background)
        lines.emplace_back("Background: not chosen, so nothing is rated against it.");
    else if (!rating.background)
        lines.push_back(CannotBeRated("Background", *choices.background));
    if (rating.background) {
        rating.text.sentence = DescribeSample("Text", choices.text, rating.text);
        rating.link.sentence = DescribeSample("Link", choices.unfollowed, rating.link);
        rating.visited.sentence = DescribeSample("Visited link", choices.followed, rating.visited);
        for (const SampleRating* sample : {&rating.text, &rating.link, &rating.visited})
            lines.push_back(sample->sentence);
    }

    if (rating.link.color && rating.visited.color) {
        const double ratio = ContrastRatio(*rating.link.color, *rating.visited.color);
        rating.linksRatio = ratio;
        rating.linksAlike = ratio < LinksAlikeRatio;
        lines.push_back(DescribeLinks(ratio, rating.linksAlike));
    }
    return rating;
}

} // namespace dapplex
