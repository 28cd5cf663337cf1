// The rich-text view: loading files, the outcome for files it cannot show, and links.
#include "platform/richtextview.h"
#include "platform/rtf/limits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>
#include <vector>

namespace dapplex {
namespace {

class RichTextViewTest : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(folder_.isValid());
        previous_ =
            RichTextView::SetLinkOpener([this](const QUrl& url) { opened_.push_back(url); });
    }
    void TearDown() override { RichTextView::SetLinkOpener(previous_); }

    QString Write(const QString& name, const QByteArray& bytes) {
        const QString path = folder_.filePath(name);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }

    QTemporaryDir folder_;
    RichTextView view_;
    std::vector<QUrl> opened_;
    RichTextView::LinkOpener previous_;
};

TEST_F(RichTextViewTest, ShowsAnRtfDocument) {
    const QString path = Write(QStringLiteral("a.rtf"), R"({\rtf1 Hello {\b bold}\par World})");
    EXPECT_TRUE(view_.LoadFile(path));
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("Hello bold\nWorld"));
    EXPECT_TRUE(view_.isReadOnly());
}

TEST_F(RichTextViewTest, LoadingAgainReplacesTheContent) {
    view_.LoadFile(Write(QStringLiteral("a.rtf"), R"({\rtf1 First})"));
    view_.LoadFile(Write(QStringLiteral("b.rtf"), R"({\rtf1 Second})"));
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("Second"));
}

TEST_F(RichTextViewTest, ShowsTextThatIsNotRtfAsPlainText) {
    const QString path = Write(QStringLiteral("notes.rtf"), "Just <b>text</b>,\nnot RTF.");
    EXPECT_TRUE(view_.LoadFile(path));
    EXPECT_EQ(view_.toPlainText(), QStringLiteral("Just <b>text</b>,\nnot RTF."));
}

struct ProblemCase {
    const char* name;
    QString file;   // relative to the test folder
    QString reason; // part of the message
};

class RichTextViewProblemTest : public RichTextViewTest,
                                public testing::WithParamInterface<ProblemCase> {};

TEST_P(RichTextViewProblemTest, NamesPathAndReason) {
    Write(QStringLiteral("empty.rtf"), QByteArray());
    QDir(folder_.path()).mkdir(QStringLiteral("folder.rtf"));
    const QString path = folder_.filePath(GetParam().file);
    EXPECT_FALSE(view_.LoadFile(path));
    EXPECT_TRUE(view_.toPlainText().contains(path));
    EXPECT_TRUE(view_.toPlainText().contains(GetParam().reason))
        << view_.toPlainText().toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Files, RichTextViewProblemTest,
    testing::Values(ProblemCase{"Missing", QStringLiteral("missing.rtf"),
                                QStringLiteral("does not exist")},
                    ProblemCase{"Empty", QStringLiteral("empty.rtf"), QStringLiteral("empty")},
                    ProblemCase{"Folder", QStringLiteral("folder.rtf"), QStringLiteral("folder")}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

TEST_F(RichTextViewTest, VeryLongDocumentIsShownInPartWithANote) {
    QByteArray rtf = "{\\rtf1 ";
    const QByteArray paragraph = "A line of a very long document.\\par ";
    while (rtf.size() < qsizetype(rtf::kDefaultMaxShownCharacters) * 2) {
        rtf += paragraph;
    }
    rtf += "The end.}";
    EXPECT_TRUE(view_.LoadFile(Write(QStringLiteral("long.rtf"), rtf)));
    const QString text = view_.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("A line of a very long document.\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("The end.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("only its beginning is shown.")));
}

TEST_F(RichTextViewTest, OpensOnlyClickedWebAndMailLinks) {
    view_.LoadFile(
        Write(QStringLiteral("links.rtf"),
              R"({\rtf1 {\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt web}})"
              R"( {\field{\*\fldinst HYPERLINK "file:///etc/passwd"}{\fldrslt file}}})"));
    EXPECT_TRUE(opened_.empty()); // loading opens nothing
    Q_EMIT view_.anchorClicked(QUrl(QStringLiteral("https://example.org/")));
    Q_EMIT view_.anchorClicked(QUrl(QStringLiteral("mailto:someone@example.org")));
    Q_EMIT view_.anchorClicked(QUrl(QStringLiteral("file:///etc/passwd")));
    Q_EMIT view_.anchorClicked(QUrl(QStringLiteral("javascript:alert(1)")));
    ASSERT_EQ(opened_.size(), 2u);
    EXPECT_EQ(opened_[0], QUrl(QStringLiteral("https://example.org/")));
    EXPECT_EQ(opened_[1], QUrl(QStringLiteral("mailto:someone@example.org")));
    EXPECT_EQ(view_.document()->toPlainText(), QStringLiteral("web file"));
}

TEST_F(RichTextViewTest, DoesNotFollowLinksItself) {
    EXPECT_FALSE(view_.openLinks());
    EXPECT_FALSE(view_.openExternalLinks());
}

} // namespace
} // namespace dapplex
