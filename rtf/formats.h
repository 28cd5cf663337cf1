// What the reader reports about text: character and paragraph formatting, table rows and
// pictures, in the document's own units (twips, half-points) and free of any toolkit.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace dapplex::rtf {

struct Color {
    std::uint8_t red = 0;
    std::uint8_t green = 0;
    std::uint8_t blue = 0;
    friend bool operator==(const Color&, const Color&) = default;
};

enum class Underline : std::uint8_t { None, Single, Double, Dotted, Dashed, Wave };
enum class VerticalPosition : std::uint8_t { Normal, Superscript, Subscript };
enum class Capitals : std::uint8_t { Normal, Small, All };

struct CharFormat {
    int font = -1; // a font table number; -1 when the document names none
    int sizeHalfPoints = 24;
    std::optional<Color> color;     // empty: the viewer's text color
    std::optional<Color> highlight; // empty: no background
    bool bold = false;
    bool italic = false;
    bool strike = false;
    bool hidden = false;
    Underline underline = Underline::None;
    VerticalPosition vertical = VerticalPosition::Normal;
    Capitals capitals = Capitals::Normal;
    friend bool operator==(const CharFormat&, const CharFormat&) = default;
};

enum class Alignment : std::uint8_t { Left, Right, Center, Justify };

struct ParagraphFormat {
    Alignment alignment = Alignment::Left;
    bool rightToLeft = false;
    bool inTable = false;
    int leftIndent = 0; // twips
    int rightIndent = 0;
    int firstLineIndent = 0;
    int spaceBefore = 0;
    int spaceAfter = 0;
    friend bool operator==(const ParagraphFormat&, const ParagraphFormat&) = default;
};

struct RowFormat {
    int leftEdge = 0;                // twips
    std::vector<int> cellRightEdges; // twips from the page margin, as \cellx gives them
};

enum class FontFamily : std::uint8_t { Default, Roman, Swiss, Modern, Script, Decorative, Tech };

enum class PictureKind : std::uint8_t { Unknown, Png, Jpeg, Other };

struct Picture {
    PictureKind kind = PictureKind::Unknown;
    std::string_view data;
    int width = 0; // \picw, \pich: the picture's own size
    int height = 0;
    int goalWidth = 0; // \picwgoal, \pichgoal: the size to show, in twips
    int goalHeight = 0;
    int scaleX = 100; // percent
    int scaleY = 100;
};

} // namespace dapplex::rtf
