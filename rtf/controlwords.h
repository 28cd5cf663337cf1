// The control words the reader acts on, looked up by name in one table.
#pragma once

#include <cstdint>
#include <string_view>

namespace dapplex::rtf {

enum class Word : std::uint16_t {
    Unknown,
    // A destination whose content is never shown: document information, style sheet, headers,
    // footers, notes, embedded object data and the like.
    SkippedDestination,
    // Header
    Ansi,
    Mac,
    Pc,
    Pca,
    AnsiCodePage,
    DefaultFont,
    UnicodeSkip,
    Unicode,
    // Destinations read here. List labels ({\listtext ...}, {\pntext ...}) need no word: they
    // are shown as the body text they are.
    FontTable,
    ColorTable,
    Picture,
    Field,
    FieldInstruction,
    FieldResult,
    Object,
    ObjectResult,
    ShapeInstructions,
    ShapeProperty,
    ShapePicture,
    UnicodeAlternative,
    // Characters
    Bold,
    Italic,
    Underline,
    UnderlineDouble,
    UnderlineDotted,
    UnderlineDashed,
    UnderlineWave,
    UnderlineNone,
    Strike,
    Superscript,
    Subscript,
    NoSuperSub,
    Up,
    Down,
    SmallCaps,
    AllCaps,
    Hidden,
    FontNumber,
    FontSize,
    ForeColor,
    BackColor,
    Plain,
    // Paragraphs
    ParagraphDefault,
    AlignLeft,
    AlignRight,
    AlignCenter,
    AlignJustify,
    LeftIndent,
    RightIndent,
    FirstIndent,
    SpaceBefore,
    SpaceAfter,
    RightToLeft,
    LeftToRight,
    InTable,
    NestingLevel,
    // Tables
    RowDefault,
    CellEdge,
    RowLeft,
    Cell,
    Row,
    NestedCell,
    NestedRow,
    // Breaks and special characters
    Par,
    Line,
    Tab,
    EmDash,
    EnDash,
    Space,
    Bullet,
    LeftQuote,
    RightQuote,
    LeftDoubleQuote,
    RightDoubleQuote,
    LeftToRightMark,
    RightToLeftMark,
    ZeroWidthJoiner,
    ZeroWidthNonJoiner,
    ZeroWidthBreak,
    ZeroWidthNoBreak,
    // Font table
    FamilyRoman,
    FamilySwiss,
    FamilyModern,
    FamilyScript,
    FamilyDecor,
    FamilyTech,
    FontCharset,
    // Colour table
    Red,
    Green,
    Blue,
    // Pictures
    PngBlip,
    JpegBlip,
    OtherBlip,
    PictureWidth,
    PictureHeight,
    PictureGoalWidth,
    PictureGoalHeight,
    PictureScaleX,
    PictureScaleY,
};

Word LookUpWord(std::string_view name);

// The character a word such as \emdash or \tab stands for, or 0 when it stands for none.
char16_t CharacterOf(Word word);

} // namespace dapplex::rtf
