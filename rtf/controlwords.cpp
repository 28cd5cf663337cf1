#include "rtf/controlwords.h"

#include <algorithm>
#include <array>
#include <utility>

namespace dapplex::rtf {

namespace {

using Entry = std::pair<std::string_view, Word>;

// clang-format off
constexpr Entry Words[] = {
    {"ansi", Word::Ansi}, {"mac", Word::Mac}, {"pc", Word::Pc}, {"pca", Word::Pca},
    {"ansicpg", Word::AnsiCodePage}, {"deff", Word::DefaultFont}, {"uc", Word::UnicodeSkip},
    {"u", Word::Unicode},

    {"fonttbl", Word::FontTable}, {"colortbl", Word::ColorTable}, {"pict", Word::Picture},
    {"field", Word::Field}, {"fldinst", Word::FieldInstruction}, {"fldrslt", Word::FieldResult},
    {"object", Word::Object}, {"result", Word::ObjectResult}, {"shpinst", Word::ShapeInstructions},
    {"sp", Word::ShapeProperty}, {"sn", Word::ShapeProperty}, {"sv", Word::ShapeProperty},
    {"shppict", Word::ShapePicture}, {"shptxt", Word::ShapePicture},
    {"upr", Word::UnicodeAlternative}, {"ud", Word::UnicodeAlternative},

    {"info", Word::SkippedDestination}, {"stylesheet", Word::SkippedDestination},
    {"header", Word::SkippedDestination}, {"headerl", Word::SkippedDestination},
    {"headerr", Word::SkippedDestination}, {"headerf", Word::SkippedDestination},
    {"footer", Word::SkippedDestination}, {"footerl", Word::SkippedDestination},
    {"footerr", Word::SkippedDestination}, {"footerf", Word::SkippedDestination},
    {"footnote", Word::SkippedDestination}, {"annotation", Word::SkippedDestination},
    {"atnid", Word::SkippedDestination}, {"atnauthor", Word::SkippedDestination},
    {"atndate", Word::SkippedDestination}, {"atnicn", Word::SkippedDestination},
    {"atnref", Word::SkippedDestination}, {"atntime", Word::SkippedDestination},
    {"atrfstart", Word::SkippedDestination}, {"atrfend", Word::SkippedDestination},
    {"objdata", Word::SkippedDestination}, {"objclass", Word::SkippedDestination},
    {"objname", Word::SkippedDestination}, {"xe", Word::SkippedDestination},
    {"tc", Word::SkippedDestination}, {"txe", Word::SkippedDestination},
    {"pgdsctbl", Word::SkippedDestination}, {"listtable", Word::SkippedDestination},
    {"listoverridetable", Word::SkippedDestination}, {"revtbl", Word::SkippedDestination},
    {"rsidtbl", Word::SkippedDestination}, {"generator", Word::SkippedDestination},
    {"themedata", Word::SkippedDestination}, {"colorschememapping", Word::SkippedDestination},
    {"latentstyles", Word::SkippedDestination}, {"datastore", Word::SkippedDestination},
    {"xmlnstbl", Word::SkippedDestination}, {"filetbl", Word::SkippedDestination},
    {"nonshppict", Word::SkippedDestination}, {"nonesttables", Word::SkippedDestination},
    {"nesttableprops", Word::SkippedDestination}, {"pn", Word::SkippedDestination},
    {"pnseclvl", Word::SkippedDestination}, {"pntxta", Word::SkippedDestination},
    {"pntxtb", Word::SkippedDestination}, {"shprslt", Word::SkippedDestination},
    {"bkmkstart", Word::SkippedDestination}, {"bkmkend", Word::SkippedDestination},
    {"comment", Word::SkippedDestination}, {"doccomm", Word::SkippedDestination},
    {"userprops", Word::SkippedDestination}, {"docvar", Word::SkippedDestination},
    {"template", Word::SkippedDestination}, {"ftnsep", Word::SkippedDestination},
    {"ftnsepc", Word::SkippedDestination}, {"ftncn", Word::SkippedDestination},
    {"aftnsep", Word::SkippedDestination}, {"aftnsepc", Word::SkippedDestination},
    {"aftncn", Word::SkippedDestination}, {"fchars", Word::SkippedDestination},
    {"lchars", Word::SkippedDestination}, {"blipuid", Word::SkippedDestination},
    {"htmltag", Word::SkippedDestination}, {"mhtmltag", Word::SkippedDestination},
    {"expandedcolortbl", Word::SkippedDestination}, {"panose", Word::SkippedDestination},
    {"falt", Word::SkippedDestination}, {"fname", Word::SkippedDestination},
    {"fontemb", Word::SkippedDestination}, {"fontfile", Word::SkippedDestination},
    {"protusertbl", Word::SkippedDestination}, {"wgrffmtfilter", Word::SkippedDestination},
    {"author", Word::SkippedDestination}, {"title", Word::SkippedDestination},
    {"operator", Word::SkippedDestination}, {"keywords", Word::SkippedDestination},
    {"subject", Word::SkippedDestination}, {"ftnalt", Word::SkippedDestination},
    {"mmathPr", Word::SkippedDestination}, {"passwordhash", Word::SkippedDestination},

    {"b", Word::Bold}, {"i", Word::Italic}, {"ul", Word::Underline}, {"ulw", Word::Underline},
    {"ulth", Word::Underline}, {"uldb", Word::UnderlineDouble}, {"uld", Word::UnderlineDotted},
    {"ulthd", Word::UnderlineDotted}, {"uldash", Word::UnderlineDashed},
    {"uldashd", Word::UnderlineDashed}, {"uldashdd", Word::UnderlineDashed},
    {"ulldash", Word::UnderlineDashed}, {"ulthdash", Word::UnderlineDashed},
    {"ulwave", Word::UnderlineWave}, {"ulhwave", Word::UnderlineWave},
    {"ululdbwave", Word::UnderlineWave}, {"ulnone", Word::UnderlineNone},
    {"strike", Word::Strike}, {"striked", Word::Strike}, {"super", Word::Superscript},
    {"sub", Word::Subscript}, {"nosupersub", Word::NoSuperSub}, {"up", Word::Up},
    {"dn", Word::Down}, {"scaps", Word::SmallCaps}, {"caps", Word::AllCaps},
    {"v", Word::Hidden}, {"f", Word::FontNumber}, {"fs", Word::FontSize},
    {"cf", Word::ForeColor}, {"cb", Word::BackColor}, {"highlight", Word::BackColor},
    {"chcbpat", Word::BackColor}, {"plain", Word::Plain},

    {"pard", Word::ParagraphDefault}, {"ql", Word::AlignLeft}, {"qr", Word::AlignRight},
    {"qc", Word::AlignCenter}, {"qj", Word::AlignJustify}, {"qd", Word::AlignJustify},
    {"li", Word::LeftIndent}, {"lin", Word::LeftIndent}, {"ri", Word::RightIndent},
    {"rin", Word::RightIndent}, {"fi", Word::FirstIndent}, {"sb", Word::SpaceBefore},
    {"sa", Word::SpaceAfter}, {"rtlpar", Word::RightToLeft}, {"ltrpar", Word::LeftToRight},
    {"intbl", Word::InTable}, {"itap", Word::NestingLevel},

    {"trowd", Word::RowDefault}, {"cellx", Word::CellEdge}, {"trleft", Word::RowLeft},
    {"cell", Word::Cell}, {"row", Word::Row}, {"nestcell", Word::NestedCell},
    {"nestrow", Word::NestedRow},

    {"par", Word::Par}, {"sect", Word::Par}, {"page", Word::Par}, {"column", Word::Par},
    {"line", Word::Line}, {"lbr", Word::Line}, {"tab", Word::Tab}, {"emdash", Word::EmDash},
    {"endash", Word::EnDash}, {"emspace", Word::Space}, {"enspace", Word::Space},
    {"qmspace", Word::Space}, {"bullet", Word::Bullet}, {"lquote", Word::LeftQuote},
    {"rquote", Word::RightQuote}, {"ldblquote", Word::LeftDoubleQuote},
    {"rdblquote", Word::RightDoubleQuote}, {"ltrmark", Word::LeftToRightMark},
    {"rtlmark", Word::RightToLeftMark}, {"zwj", Word::ZeroWidthJoiner},
    {"zwnj", Word::ZeroWidthNonJoiner}, {"zwbo", Word::ZeroWidthBreak},
    {"zwnbo", Word::ZeroWidthNoBreak},

    {"froman", Word::FamilyRoman}, {"fswiss", Word::FamilySwiss},
    {"fmodern", Word::FamilyModern}, {"fscript", Word::FamilyScript},
    {"fdecor", Word::FamilyDecor}, {"ftech", Word::FamilyTech},
    {"fcharset", Word::FontCharset},

    {"red", Word::Red}, {"green", Word::Green}, {"blue", Word::Blue},

    {"pngblip", Word::PngBlip}, {"jpegblip", Word::JpegBlip}, {"wmetafile", Word::OtherBlip},
    {"emfblip", Word::OtherBlip}, {"macpict", Word::OtherBlip}, {"dibitmap", Word::OtherBlip},
    {"wbitmap", Word::OtherBlip}, {"pmmetafile", Word::OtherBlip},
    {"picw", Word::PictureWidth}, {"pich", Word::PictureHeight},
    {"picwgoal", Word::PictureGoalWidth}, {"pichgoal", Word::PictureGoalHeight},
    {"picscalex", Word::PictureScaleX}, {"picscaley", Word::PictureScaleY},
};
// clang-format on

constexpr std::size_t WordCount = sizeof(Words) / sizeof(Words[0]);

constexpr std::array<Entry, WordCount> SortedWords() {
    std::array<Entry, WordCount> sorted{};
    std::copy(std::begin(Words), std::end(Words), sorted.begin());
    std::sort(sorted.begin(), sorted.end(),
              [](const Entry& a, const Entry& b) { return a.first < b.first; });
    return sorted;
}

constexpr std::array<Entry, WordCount> SortedTable = SortedWords();

constexpr bool NamesAreUnique() {
    for (std::size_t i = 1; i < SortedTable.size(); ++i) {
        if (SortedTable[i - 1].first == SortedTable[i].first) {
            return false;
        }
    }
    return true;
}
static_assert(NamesAreUnique(), "a control word is listed twice");

} // namespace

Word LookUpWord(std::string_view name) {
    const auto it =
        std::lower_bound(SortedTable.begin(), SortedTable.end(), name,
                         [](const Entry& e, std::string_view n) { return e.first < n; });
    if (it != SortedTable.end() && it->first == name) {
        return it->second;
    }
    return Word::Unknown;
}

char16_t CharacterOf(Word word) {
    switch (word) {
    case Word::Line:
        return 0x2028;
    case Word::Tab:
        return '\t';
    case Word::EmDash:
        return 0x2014;
    case Word::EnDash:
        return 0x2013;
    case Word::Space:
        return ' ';
    case Word::Bullet:
        return 0x2022;
    case Word::LeftQuote:
        return 0x2018;
    case Word::RightQuote:
        return 0x2019;
    case Word::LeftDoubleQuote:
        return 0x201C;
    case Word::RightDoubleQuote:
        return 0x201D;
    case Word::LeftToRightMark:
        return 0x200E;
    case Word::RightToLeftMark:
        return 0x200F;
    case Word::ZeroWidthJoiner:
        return 0x200D;
    case Word::ZeroWidthNonJoiner:
        return 0x200C;
    case Word::ZeroWidthBreak:
        return 0x200B;
    case Word::ZeroWidthNoBreak:
        return 0xFEFF;
    default:
        return 0;
    }
}

} // namespace dapplex::rtf
