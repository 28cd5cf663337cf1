#include "tests/support/palettes.h"

#include <map>

namespace dapplex::testing_support {

QPalette DarkPalette() {
    QPalette dark(QColor(0x42, 0x42, 0x45));
    for (const auto& [role, color] : std::map<QPalette::ColorRole, QColor>{
             {QPalette::WindowText, Qt::white},
             {QPalette::Base, QColor(0x30, 0x2F, 0x2E)},
             {QPalette::AlternateBase, QColor(0x3D, 0x3D, 0x3D)},
             {QPalette::Text, Qt::white},
             {QPalette::Button, QColor(0x4A, 0x49, 0x47)},
             {QPalette::ButtonText, Qt::white},
             {QPalette::Highlight, QColor(0x12, 0x60, 0x8A)},
             {QPalette::HighlightedText, QColor(0xF9, 0xF9, 0xF9)},
             {QPalette::Link, QColor(0x09, 0x86, 0xD3)}})
        dark.setColor(role, color);
    return dark;
}

} // namespace dapplex::testing_support
