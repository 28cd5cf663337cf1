// The scripts that Qt shapes only with a font's OpenType tables for them (the Indic scripts,
// Syriac, Thaana, Sinhala, Khmer, N'Ko). For text in one, Qt's font fallback loads font after
// font to look for the tables, whether a font claims the script or not, and again for every new
// size and style of text: some 30 ms with two dozen fonts installed, more with more, in one call
// nothing can split. Text in such a script names a font that claims it as its first fallback,
// which Qt tries before any other. Where no installed font claims it, the search finds nothing
// and Qt draws boxes; worse, where in a layout Qt makes it depends on how Qt divides and caches
// the text, which no measure made beforehand on another thread can follow. Such characters are
// replaced (Undrawable) before Qt is given them, so that no text is ever in such a script: the
// search cannot happen at all. Qt shapes a block in runs of one script that go across changes
// of format, so what counts is the run a character is in, not its own script: the recorder
// divides text into pieces of one choice as it comes (Split), and fits what a block's later text
// or a cut put in another run when the block is laid out (RunsOf).
#pragma once

#include <QChar>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <cstdint>
#include <functional>
#include <optional>
#include <unordered_map>
#include <vector>

namespace dapplex {

class ScriptFonts {
public:
    // The installed families that claim a writing system: the font database's, unless given.
    using Families = std::function<QStringList(QFontDatabase::WritingSystem)>;
    explicit ScriptFonts(Families families = {});

    // What text in one of those scripts is drawn in: 0 for text in no such script, else one
    // more than the number of a choice of Choices().
    struct Choice {
        QString fallback; // the family to fall back on: one that claims the script
    };
    const std::vector<Choice>& Choices() const { return choices_; }

    // The choice for text Qt shapes in script; 0 also for one of those scripts that no installed
    // font claims, whose text Undrawable leaves none of.
    std::uint8_t ChoiceOf(QChar::Script script);

    // Text with each character in one of those scripts that no installed font claims made
    // U+FFFD, the replacement the page shows for what it cannot draw; nothing when it holds
    // none.
    std::optional<QString> Undrawable(QStringView text);

    // A run of a block's text that Qt shapes in one script, as Qt divides a block: a character
    // of a script of its own that is not a mark begins a run; marks, and the characters all
    // scripts share, go with the run they come in, and those before the block's first character
    // of a script of its own go with it. The character that gave the run its script is at
    // setter, setterLength units long; a run of shared characters only has none (-1) and is in
    // QChar::Script_Common.
    struct Run {
        qsizetype start = 0;
        qsizetype length = 0;
        QChar::Script script = QChar::Script_Common;
        qsizetype setter = -1;
        qsizetype setterLength = 0;
    };
    static std::vector<Run> RunsOf(QStringView block);

    // The pieces of a block's next text, in order, each with what it is drawn in: the choice of
    // the run Qt puts it in, as far as the block's text so far tells. StartBlock begins a block.
    struct Piece {
        qsizetype length = 0;
        std::uint8_t choice = 0;
    };
    void StartBlock();
    std::vector<Piece> Split(QStringView text);

private:
    static constexpr std::uint8_t Unclaimed = 0xFF;
    std::uint8_t LookUp(QChar::Script script);
    Families families_;
    std::unordered_map<int, std::uint8_t> ofScript_; // by QChar::Script, once looked up
    std::vector<Choice> choices_;
    QChar::Script blockScript_ = QChar::Script_Common; // of the block's last run
    std::uint8_t runChoice_ = 0;                       // and its choice
};

} // namespace dapplex
