// The rich-text view: loading files, the outcome for files it cannot show, and links.
#include "platform/richtextview.h"
#include "rtf/limits.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>
#include <gtest/gtest.h>
#include <ostream>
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

void PrintTo(const ProblemCase& row, std::ostream* out) {
    *out << row.name;
}

class RichTextViewProblemTest : public RichTextViewTest,
                                public testing::WithParamInterface<ProblemCase> {};

TEST_P(RichTextViewProblemTest, NamesPathAndReason) {
    Write(QStringLiteral("empty.rtf"), QByteArray());
    QDir(folder_.path()).mkdir(QStringLiteral("folder.rtf"));
    const QString path = QDir(folder_.path()).filePath(GetParam().file);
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
                    ProblemCase{"Folder", QStringLiteral("folder.rtf"), QStringLiteral("folder")},
                    // Opens, then fails to read (EIO), even for root.
                    ProblemCase{"OpensButCannotBeRead", QStringLiteral("/proc/self/mem"),
                                QStringLiteral("Input/output error")}),
    [](const testing::TestParamInfo<ProblemCase>& info) { return info.param.name; });

TEST_F(RichTextViewTest, VeryLongDocumentIsShownInPartWithANote) {
    QByteArray rtf = "{\\rtf1 ";
    const QByteArray paragraph = "A line of a very long document.\\par ";
    while (rtf.size() < qsizetype(rtf::DefaultMaxShownCharacters) * 2) {
        rtf += paragraph;
    }
    rtf += "The end.}";
    EXPECT_TRUE(view_.LoadFile(Write(QStringLiteral("long.rtf"), rtf)));
    const QString text = view_.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("A line of a very long document.\n")));
    EXPECT_FALSE(text.contains(QStringLiteral("The end.")));
    EXPECT_TRUE(text.endsWith(QStringLiteral("only its beginning is shown.")));
}

TEST_F(RichTextViewTest, ShowsTheShippedWelcomeDocumentWithItsTitle) {
    EXPECT_TRUE(view_.LoadFile(QStringLiteral(DAPPLEX_WELCOME_DOCUMENT)));
    const QString text = view_.toPlainText();
    EXPECT_TRUE(text.startsWith(QStringLiteral("Welcome to the Dapplex!\n"))) << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("could not be shown")));
    EXPECT_FALSE(text.contains(QStringLiteral("too long to show")));
}

// A link reaches the opener only when a real click lands on it, and only for web and mail
// targets: the document's own anchors and anything else (a document given as HTML) alike.
struct ClickCase {
    const char* name;
    QString document; // RTF, or HTML when it starts with "<"
    QString clicked;  // text whose middle is clicked
    QString opened;   // what reaches the opener, or empty
};

void PrintTo(const ClickCase& row, std::ostream* out) {
    *out << row.name;
}

class RichTextViewClickTest : public RichTextViewTest,
                              public testing::WithParamInterface<ClickCase> {};

TEST_P(RichTextViewClickTest, OnlyAClickOnASafeLinkOpensIt) {
    const ClickCase& c = GetParam();
    if (c.document.startsWith(QLatin1Char('<')))
        view_.setHtml(c.document);
    else
        ASSERT_TRUE(view_.LoadFile(Write(QStringLiteral("links.rtf"), c.document.toUtf8())));
    view_.resize(400, 200);
    view_.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&view_));
    EXPECT_TRUE(opened_.empty()) << "loading opens nothing";

    const QTextCursor found = view_.document()->find(c.clicked);
    ASSERT_FALSE(found.isNull()) << c.clicked.toStdString();
    QTextCursor middle(view_.document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    QTest::mouseClick(view_.viewport(), Qt::LeftButton, Qt::NoModifier,
                      view_.cursorRect(middle).center());

    if (c.opened.isEmpty()) {
        EXPECT_TRUE(opened_.empty()) << opened_.front().toString().toStdString();
    } else {
        ASSERT_EQ(opened_.size(), 1u);
        EXPECT_EQ(opened_.front(), QUrl(c.opened));
    }
}

const QString LinkDocument = QStringLiteral(
    R"rtf({\rtf1 {\field{\*\fldinst HYPERLINK "https://example.org/"}{\fldrslt web}})rtf"
    R"rtf( {\field{\*\fldinst HYPERLINK "mailto:someone@example.org"}{\fldrslt mail}})rtf"
    R"rtf( {\field{\*\fldinst HYPERLINK "file:///etc/passwd"}{\fldrslt file}})rtf"
    R"rtf( {\field{\*\fldinst HYPERLINK "javascript:alert(1)"}{\fldrslt script}})rtf"
    R"rtf( plain})rtf");

INSTANTIATE_TEST_SUITE_P(
    Links, RichTextViewClickTest,
    testing::Values(ClickCase{"WebLink", LinkDocument, QStringLiteral("web"),
                              QStringLiteral("https://example.org/")},
                    ClickCase{"MailLink", LinkDocument, QStringLiteral("mail"),
                              QStringLiteral("mailto:someone@example.org")},
                    ClickCase{"FileLink", LinkDocument, QStringLiteral("file"), {}},
                    ClickCase{"ScriptLink", LinkDocument, QStringLiteral("script"), {}},
                    ClickCase{"PlainText", LinkDocument, QStringLiteral("plain"), {}},
                    ClickCase{"ScriptAnchorInHtml",
                              QStringLiteral("<p><a href=\"javascript:alert(1)\">script</a></p>"),
                              QStringLiteral("script"),
                              {}},
                    ClickCase{"FileAnchorInHtml",
                              QStringLiteral("<p><a href=\"file:///etc/passwd\">file</a></p>"),
                              QStringLiteral("file"),
                              {}},
                    ClickCase{"WebAnchorInHtml",
                              QStringLiteral("<p><a href=\"https://example.org/\">web</a></p>"),
                              QStringLiteral("web"), QStringLiteral("https://example.org/")}),
    [](const testing::TestParamInfo<ClickCase>& info) { return info.param.name; });

TEST_F(RichTextViewTest, DoesNotFollowLinksItself) {
    EXPECT_FALSE(view_.openLinks());
    EXPECT_FALSE(view_.openExternalLinks());
}

} // namespace
} // namespace dapplex
