#include "rtf/formatting.h"

#include <algorithm>

namespace dapplex::rtf {

bool ApplyCharacterWord(Word word, const Token& token, const ColorTable& colors, int defaultFont,
                        CharFormat& format) {
    const int param = token.param;
    // A toggle without a parameter, or with any but 0, turns its property on.
    const bool on = !token.hasParam || param != 0;
    const auto underline = [&](Underline style) {
        format.underline = on ? style : Underline::None;
    };
    switch (word) {
    case Word::Bold:
        format.bold = on;
        break;
    case Word::Italic:
        format.italic = on;
        break;
    case Word::Strike:
        format.strike = on;
        break;
    case Word::Hidden:
        format.hidden = on;
        break;
    case Word::Underline:
        underline(Underline::Single);
        break;
    case Word::UnderlineDouble:
        underline(Underline::Double);
        break;
    case Word::UnderlineDotted:
        underline(Underline::Dotted);
        break;
    case Word::UnderlineDashed:
        underline(Underline::Dashed);
        break;
    case Word::UnderlineWave:
        underline(Underline::Wave);
        break;
    case Word::UnderlineNone:
        format.underline = Underline::None;
        break;
    case Word::Superscript:
        format.vertical = on ? VerticalPosition::Superscript : VerticalPosition::Normal;
        break;
    case Word::Subscript:
        format.vertical = on ? VerticalPosition::Subscript : VerticalPosition::Normal;
        break;
    case Word::NoSuperSub:
        format.vertical = VerticalPosition::Normal;
        break;
    case Word::Up:
        format.vertical = param != 0 ? VerticalPosition::Superscript : VerticalPosition::Normal;
        break;
    case Word::Down:
        format.vertical = param != 0 ? VerticalPosition::Subscript : VerticalPosition::Normal;
        break;
    case Word::SmallCaps:
        format.capitals = on ? Capitals::Small : Capitals::Normal;
        break;
    case Word::AllCaps:
        format.capitals = on ? Capitals::All : Capitals::Normal;
        break;
    case Word::FontNumber:
        if (!token.hasParam) {
            return false;
        }
        format.font = param;
        break;
    case Word::FontSize:
        // Half-points; nothing shows below 1 pt or sensibly above 1638 pt.
        format.sizeHalfPoints = token.hasParam ? std::clamp(param, 2, 3276) : 24;
        break;
    case Word::ForeColor:
        format.color = colors.At(param);
        break;
    case Word::BackColor:
        format.highlight = colors.At(param);
        break;
    case Word::Plain:
        format = CharFormat{};
        format.font = defaultFont;
        break;
    default:
        return false;
    }
    return true;
}

bool ApplyParagraphWord(Word word, int param, ParagraphFormat& paragraph) {
    switch (word) {
    case Word::ParagraphDefault:
        paragraph = ParagraphFormat{};
        break;
    case Word::AlignLeft:
        paragraph.alignment = Alignment::Left;
        break;
    case Word::AlignRight:
        paragraph.alignment = Alignment::Right;
        break;
    case Word::AlignCenter:
        paragraph.alignment = Alignment::Center;
        break;
    case Word::AlignJustify:
        paragraph.alignment = Alignment::Justify;
        break;
    case Word::LeftIndent:
        paragraph.leftIndent = param;
        break;
    case Word::RightIndent:
        paragraph.rightIndent = param;
        break;
    case Word::FirstIndent:
        paragraph.firstLineIndent = param;
        break;
    case Word::SpaceBefore:
        paragraph.spaceBefore = param;
        break;
    case Word::SpaceAfter:
        paragraph.spaceAfter = param;
        break;
    case Word::RightToLeft:
        paragraph.rightToLeft = true;
        break;
    case Word::LeftToRight:
        paragraph.rightToLeft = false;
        break;
    case Word::InTable:
        paragraph.inTable = true;
        break;
    case Word::NestingLevel:
        paragraph.inTable = param > 0;
        break;
    default:
        return false;
    }
    return true;
}

} // namespace dapplex::rtf
