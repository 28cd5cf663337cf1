// Building the HTML body tag from the four color choices.
#pragma once

#include "core/colors.h"

#include <string>
#include <string_view>

namespace dapplex {

inline constexpr std::string_view FollowedMissingMessage = "Please select a followed link color.";
inline constexpr std::string_view UnfollowedMissingMessage =
    "Please select an unfollowed link color.";
inline constexpr std::string_view BackgroundMissingMessage =
    "Please select a background color or check the box.";
inline constexpr std::string_view TextMissingMessage = "Please select a text color.";
inline constexpr std::string_view ConfirmationSuffix = "   has been placed on the cliboard.";

// Either the tag with its confirmation, or the message naming the first missing choice.
struct BodyTagResult {
    bool ok = false;
    std::string tag;          // set on success only
    std::string confirmation; // set on success only: the tag followed by ConfirmationSuffix
    std::string failure;      // set on failure only

    static BodyTagResult Success(std::string tag);
    static BodyTagResult Failure(std::string_view message);
};

// Entry texts are the selected entries of the four lists as shown ("" for no selection). With a
// graphic background the background entry is not looked at.
BodyTagResult GenerateBodyTag(std::string_view followed, std::string_view unfollowed,
                              std::string_view background, std::string_view text,
                              bool graphicBackground);

// Joins four resolved values into the tag. An empty background leaves BGCOLOR out: written as
// "BGCOLOR= TEXT=..." an HTML parser would take TEXT=... as the background's value.
std::string FormatBodyTag(std::string_view background, std::string_view text,
                          std::string_view followed, std::string_view unfollowed);

} // namespace dapplex
