// The runs of one script Qt shapes a block's text in, and the font choice each piece of text
// takes from the run it is in.
#include "document/scriptfonts.h"

#include <QChar>
#include <QFontDatabase>
#include <QString>
#include <QStringList>
#include <gtest/gtest.h>
#include <optional>
#include <vector>

namespace dapplex {
namespace {

struct Shaped {
    QString text;
    QChar::Script script;
    QString setter;
};

std::vector<Shaped> Runs(const QString& block) {
    std::vector<Shaped> shaped;
    for (const ScriptFonts::Run& run : ScriptFonts::RunsOf(block)) {
        shaped.push_back({block.mid(run.start, run.length), run.script,
                          run.setter < 0 ? QString() : block.mid(run.setter, run.setterLength)});
    }
    return shaped;
}

TEST(ScriptFontsTest, RunsAreAsQtDividesABlock) {
    // What comes before the first character of a script goes with it, what follows one goes
    // with it until a character of another, and a mark stays with its base whatever its script.
    const std::vector<Shaped> runs = Runs(u"(1) \u0939\u093F, ab\u094D c \U00010348!"_qs);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0].text, u"(1) \u0939\u093F, "_qs);
    EXPECT_EQ(runs[0].script, QChar::Script_Devanagari);
    EXPECT_EQ(runs[0].setter, u"\u0939"_qs);
    EXPECT_EQ(runs[1].text, u"ab\u094D c "_qs);
    EXPECT_EQ(runs[1].script, QChar::Script_Latin);
    EXPECT_EQ(runs[1].setter, u"a"_qs);
    EXPECT_EQ(runs[2].text, u"\U00010348!"_qs); // Gothic, a surrogate pair
    EXPECT_EQ(runs[2].script, QChar::Script_Gothic);
    EXPECT_EQ(runs[2].setter, u"\U00010348"_qs);
    // A block of shared characters only, a lone surrogate among them, is in no script.
    const std::vector<Shaped> shared = Runs(u"1 "_qs + QChar(0xDC53) + u"!"_qs);
    ASSERT_EQ(shared.size(), 1u);
    EXPECT_EQ(shared[0].script, QChar::Script_Common);
    EXPECT_TRUE(shared[0].setter.isEmpty());
    EXPECT_TRUE(Runs({}).empty());
}

// Font choices as on a machine with one font for Devanagari and none for the other scripts
// that need OpenType tables.
ScriptFonts DevanagariOnly() {
    return ScriptFonts([](QFontDatabase::WritingSystem system) {
        return system == QFontDatabase::Devanagari ? QStringList{u"Test Devanagari"_qs}
                                                   : QStringList();
    });
}

TEST(ScriptFontsTest, TextTakesTheChoiceOfTheRunItGoesOnInTheBlock) {
    ScriptFonts fonts = DevanagariOnly();
    const std::uint8_t devanagari = fonts.ChoiceOf(QChar::Script_Devanagari);
    ASSERT_NE(devanagari, 0);
    EXPECT_EQ(fonts.ChoiceOf(QChar::Script_Latin), 0);
    EXPECT_EQ(fonts.ChoiceOf(QChar::Script_Devanagari), devanagari); // looked up once
    EXPECT_EQ(fonts.Choices()[devanagari - 1].fallback, u"Test Devanagari"_qs);

    fonts.StartBlock();
    // Shared characters before the block's first script go with it.
    std::vector<ScriptFonts::Piece> pieces = fonts.Split(u"(\u0939\u093F"_qs);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].length, 3);
    EXPECT_EQ(pieces[0].choice, devanagari);
    // The next text of the block goes on in its run: in another format, as Qt shapes it.
    pieces = fonts.Split(u", ab"_qs);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].length, 2);
    EXPECT_EQ(pieces[0].choice, devanagari);
    EXPECT_EQ(pieces[1].length, 2);
    EXPECT_EQ(pieces[1].choice, 0);
    // A new block begins in no script.
    fonts.StartBlock();
    pieces = fonts.Split(u", "_qs);
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0].choice, 0);
}

TEST(ScriptFontsTest, NoTextStaysInAScriptThatNoInstalledFontClaims) {
    ScriptFonts fonts = DevanagariOnly();
    EXPECT_EQ(fonts.ChoiceOf(QChar::Script_Syriac), 0);
    // Each character in Syriac, marks too, becomes one replacement; the rest, Devanagari and a
    // surrogate pair among it, stays as it is.
    const std::optional<QString> replaced =
        fonts.Undrawable(u"a\u0710\u0730 \u0915 \U00010348 \u0780"_qs);
    ASSERT_TRUE(replaced.has_value());
    EXPECT_EQ(*replaced, u"a\uFFFD\uFFFD \u0915 \U00010348 \uFFFD"_qs);
    EXPECT_FALSE(fonts.Undrawable(u"(\u0915\u093F) \U00010348 text"_qs).has_value());
    EXPECT_FALSE(fonts.Undrawable({}).has_value());
}

} // namespace
} // namespace dapplex
