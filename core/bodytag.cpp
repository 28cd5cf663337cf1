#include "core/bodytag.h"

namespace dapplex {

BodyTagResult BodyTagResult::Success(std::string tag) {
    BodyTagResult result;
    result.ok = true;
    result.confirmation = tag + std::string(ConfirmationSuffix);
    result.tag = std::move(tag);
    return result;
}

BodyTagResult BodyTagResult::Failure(std::string_view message) {
    BodyTagResult result;
    result.failure = message;
    return result;
}

BodyTagResult GenerateBodyTag(std::string_view followed, std::string_view unfollowed,
                              std::string_view background, std::string_view text,
                              bool graphicBackground) {
    // The order of these checks is the order in which the user is told what is missing.
    const auto followedValue = ResolveColorEntry(followed);
    if (!followedValue)
        return BodyTagResult::Failure(FollowedMissingMessage);
    const auto unfollowedValue = ResolveColorEntry(unfollowed);
    if (!unfollowedValue)
        return BodyTagResult::Failure(UnfollowedMissingMessage);
    ColorValue backgroundValue;
    if (!graphicBackground) {
        const auto resolved = ResolveColorEntry(background);
        if (!resolved)
            return BodyTagResult::Failure(BackgroundMissingMessage);
        backgroundValue = *resolved;
    }
    const auto textValue = ResolveColorEntry(text);
    if (!textValue)
        return BodyTagResult::Failure(TextMissingMessage);
    return BodyTagResult::Success(
        FormatBodyTag(backgroundValue, *textValue, *followedValue, *unfollowedValue));
}

std::string FormatBodyTag(std::string_view background, std::string_view text,
                          std::string_view followed, std::string_view unfollowed) {
    std::string tag = "<BODY";
    if (!background.empty()) {
        tag += " BGCOLOR=";
        tag += background;
    }
    tag += " TEXT=";
    tag += text;
    tag += " VLink=";
    tag += followed;
    tag += " Link=";
    tag += unfollowed;
    tag += '>';
    return tag;
}

} // namespace dapplex
