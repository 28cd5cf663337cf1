#include "ui/main/helptopics.h"

#include <QtGlobal>
#include <array>

namespace dapplex {

namespace {

// The four question marks beside the "Custom Color" markers all explain the same entry.
constexpr std::string_view CustomColorHelp = QT_TRANSLATE_NOOP(
    "dapplex::HelpPage",
    "Each color list holds an entry \"Custom Color\".  By selecting it, a form will be shown "
    "where you can select a custom color.  Press OK and the color will be added to the list "
    "box.  Use it just as you would any other color.");

constexpr std::array<HelpTopic, 9> Topics{{
    {"Label7", QT_TRANSLATE_NOOP("dapplex::HelpPage",
                                 "Here you can select the link colors.  Choose a followed link "
                                 "color and an unfollowed link color.")},
    {"Label8", QT_TRANSLATE_NOOP("dapplex::HelpPage",
                                 "Here you select the background color.  If you are using a "
                                 "graphic for the background and don't need to select a "
                                 "background color, check the 'I'm using a graphic background' "
                                 "check box.")},
    {"Label9",
     QT_TRANSLATE_NOOP("dapplex::HelpPage", "Here you may select the color for the text.")},
    {"Label13", CustomColorHelp},
    {"Label16", CustomColorHelp},
    {"Label18", CustomColorHelp},
    {"Label14", CustomColorHelp},
    {"Label10", QT_TRANSLATE_NOOP("dapplex::HelpPage", "Exits the program.")},
    {"Label11", QT_TRANSLATE_NOOP("dapplex::HelpPage",
                                  "This button will generate the <BODY> tag with the correct "
                                  "colors and place it on the clipboard for pasting into your "
                                  "HTML editor.")},
}};

} // namespace

std::span<const HelpTopic> HelpTopicTable() {
    return Topics;
}

std::string_view HelpTopicText(std::string_view label) {
    for (const HelpTopic& topic : Topics)
        if (topic.label == label)
            return topic.text;
    return {};
}

} // namespace dapplex
