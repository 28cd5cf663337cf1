#include "document/scriptfonts.h"

#include "document/characters.h"

#include <QChar>
#include <QFontDatabase>
#include <QStringList>
#include <utility>

namespace dapplex {

namespace {

// The writing system Qt's font database knows a script needing OpenType by, or Any for the
// other scripts.
QFontDatabase::WritingSystem WritingSystemNeedingOpenType(QChar::Script script) {
    switch (script) {
    case QChar::Script_Syriac:
        return QFontDatabase::Syriac;
    case QChar::Script_Thaana:
        return QFontDatabase::Thaana;
    case QChar::Script_Devanagari:
        return QFontDatabase::Devanagari;
    case QChar::Script_Bengali:
        return QFontDatabase::Bengali;
    case QChar::Script_Gurmukhi:
        return QFontDatabase::Gurmukhi;
    case QChar::Script_Gujarati:
        return QFontDatabase::Gujarati;
    case QChar::Script_Oriya:
        return QFontDatabase::Oriya;
    case QChar::Script_Tamil:
        return QFontDatabase::Tamil;
    case QChar::Script_Telugu:
        return QFontDatabase::Telugu;
    case QChar::Script_Kannada:
        return QFontDatabase::Kannada;
    case QChar::Script_Malayalam:
        return QFontDatabase::Malayalam;
    case QChar::Script_Sinhala:
        return QFontDatabase::Sinhala;
    case QChar::Script_Khmer:
        return QFontDatabase::Khmer;
    case QChar::Script_Nko:
        return QFontDatabase::Nko;
    default:
        return QFontDatabase::Any;
    }
}

// How a character goes on a block's runs (as QUnicodeTools::initScripts has it): in the run
// there is, giving a run of shared characters its script, or beginning a run. script is the
// run's, and becomes the character's when it gives or begins one.
enum class RunStep : std::uint8_t { Goes, Gives, Begins };

RunStep Advance(QChar::Script& script, char32_t character) {
    const QChar::Script own = QChar::script(character);
    if (own == script || own <= QChar::Script_Common) {
        return RunStep::Goes;
    }
    if (script <= QChar::Script_Common) {
        script = own;
        return RunStep::Gives;
    }
    switch (QChar::category(character)) {
    case QChar::Mark_NonSpacing:
    case QChar::Mark_SpacingCombining:
    case QChar::Mark_Enclosing:
        return RunStep::Goes; // a mark goes with its base, whatever its script
    default:
        script = own;
        return RunStep::Begins;
    }
}

} // namespace

ScriptFonts::ScriptFonts(Families families)
    : families_(families ? std::move(families) : [](QFontDatabase::WritingSystem system) {
        return QFontDatabase::families(system);
    }) {}

// The choice for script, or Unclaimed.
std::uint8_t ScriptFonts::LookUp(QChar::Script script) {
    const auto known = ofScript_.find(int(script));
    if (known != ofScript_.end()) {
        return known->second;
    }
    std::uint8_t choice = 0;
    const QFontDatabase::WritingSystem system = WritingSystemNeedingOpenType(script);
    if (system != QFontDatabase::Any) {
        const QStringList families = families_(system);
        if (families.isEmpty()) {
            choice = Unclaimed;
        } else {
            choices_.push_back({families.first()});
            choice = std::uint8_t(choices_.size());
        }
    }
    ofScript_.emplace(int(script), choice);
    return choice;
}

std::uint8_t ScriptFonts::ChoiceOf(QChar::Script script) {
    const std::uint8_t choice = LookUp(script);
    return choice == Unclaimed ? 0 : choice;
}

std::optional<QString> ScriptFonts::Undrawable(QStringView text) {
    std::optional<QString> replaced;
    for (qsizetype at = 0; at < text.size();) {
        const auto [character, size] = CharacterAt(text, at);
        const QChar::Script script = QChar::script(character);
        if (script > QChar::Script_Common && LookUp(script) == Unclaimed) {
            if (!replaced) {
                replaced.emplace();
                replaced->reserve(text.size());
                replaced->append(text.first(at));
            }
            replaced->append(QChar::ReplacementCharacter);
        } else if (replaced) {
            replaced->append(text.mid(at, size));
        }
        at += size;
    }
    return replaced;
}

std::vector<ScriptFonts::Run> ScriptFonts::RunsOf(QStringView block) {
    std::vector<Run> runs;
    Run run;
    for (qsizetype at = 0; at < block.size();) {
        const auto [character, size] = CharacterAt(block, at);
        const QChar::Script before = run.script;
        switch (Advance(run.script, character)) {
        case RunStep::Goes:
            break;
        case RunStep::Gives:
            run.setter = at;
            run.setterLength = size;
            break;
        case RunStep::Begins:
            run.length = at - run.start;
            runs.push_back(run);
            runs.back().script = before;
            run = Run{at, 0, run.script, at, size};
            break;
        }
        at += size;
    }
    run.length = block.size() - run.start;
    if (run.length > 0) {
        runs.push_back(run);
    }
    return runs;
}

void ScriptFonts::StartBlock() {
    blockScript_ = QChar::Script_Common;
    runChoice_ = 0;
}

std::vector<ScriptFonts::Piece> ScriptFonts::Split(QStringView text) {
    std::vector<Piece> pieces;
    for (qsizetype at = 0; at < text.size();) {
        const auto [character, size] = CharacterAt(text, at);
        const RunStep step = Advance(blockScript_, character);
        if (step != RunStep::Goes) {
            runChoice_ = ChoiceOf(blockScript_);
        }
        if (step == RunStep::Gives && !pieces.empty()) {
            // What came before it in this text was shared: it goes with this run. (What came in
            // texts before is fitted when the block is laid out.)
            pieces.back().choice = runChoice_;
        }
        if (pieces.empty() || pieces.back().choice != runChoice_) {
            pieces.push_back({0, runChoice_});
        }
        pieces.back().length += size;
        at += size;
    }
    return pieces;
}

} // namespace dapplex
