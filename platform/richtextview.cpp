#include "platform/richtextview.h"

#include "platform/filebytes.h"
#include "platform/linkpolicy.h"
#include "platform/documentbuilder.h"
#include "rtf/limits.h"

#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QUrl>

namespace dapplex {

namespace {

// Larger files are read only this far: the reader shows at most
// rtf::DefaultMaxShownCharacters of text, which no document needs this many bytes to reach
// unless it is mostly pictures.
constexpr qint64 MaxFileBytes = 64LL * 1024 * 1024;

RichTextView::LinkOpener& InstalledOpener() {
    static RichTextView::LinkOpener opener;
    return opener;
}

void AppendNote(QTextDocument* document, const QString& note) {
    QTextCursor cursor(document);
    cursor.movePosition(QTextCursor::End);
    cursor.insertBlock(QTextBlockFormat());
    QTextCharFormat format;
    format.setFontItalic(true);
    cursor.insertText(note, format);
}

} // namespace

RichTextView::RichTextView(QWidget* parent)
    : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenLinks(false);
    setOpenExternalLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
    connect(this, &QTextBrowser::anchorClicked, this, &RichTextView::OnAnchorClicked);
}

RichTextView::LinkOpener RichTextView::SetLinkOpener(LinkOpener opener) {
    LinkOpener previous = std::move(InstalledOpener());
    InstalledOpener() = std::move(opener);
    return previous;
}

void RichTextView::OnAnchorClicked(const QUrl& url) {
    if (!IsOpenableLink(url)) {
        return;
    }
    if (InstalledOpener()) {
        InstalledOpener()(url);
    } else {
        QDesktopServices::openUrl(url);
    }
}

bool RichTextView::LoadFile(const QString& path) {
    const QFileInfo info(path);
    if (!info.exists()) {
        ShowProblem(path, tr("The file does not exist."));
        return false;
    }
    if (info.isDir()) {
        ShowProblem(path, tr("This is a folder, not a document."));
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        ShowProblem(path, file.errorString());
        return false;
    }
    QByteArray bytes = ReadFileBytes(file, MaxFileBytes);
    const bool fileCut = !file.atEnd();
    if (bytes.isEmpty()) {
        ShowProblem(path, file.error() == QFileDevice::NoError ? tr("The file is empty.")
                                                               : file.errorString());
        return false;
    }

    auto* document = new QTextDocument(this);
    const rtf::ParseResult result =
        LoadRtf(std::string_view(bytes.constData(), std::size_t(bytes.size())), document);
    bool cut = fileCut || result.cutShort;
    if (!result.IsRtf()) {
        // Not RTF: show what the file holds as text, as far as the length limit goes.
        QString text = QString::fromUtf8(bytes);
        if (text.size() > qsizetype(rtf::DefaultMaxShownCharacters)) {
            text.truncate(qsizetype(rtf::DefaultMaxShownCharacters));
            cut = true;
        }
        document->setPlainText(text);
    }
    // The document holds all it needs of the file; let its bytes go before the view lays it out.
    bytes = QByteArray();
    if (cut) {
        AppendNote(document, tr("This document is too long to show in full; only its beginning "
                                "is shown."));
    }
    ShowDocument(document);
    return true;
}

void RichTextView::ShowDocument(QTextDocument* document) {
    QTextDocument* previous = shown_;
    document->setDefaultFont(font());
    setDocument(document);
    shown_ = document;
    delete previous;
}

void RichTextView::ShowProblem(const QString& path, const QString& reason) {
    auto* document = new QTextDocument(this);
    const QString heading = problemHeading_.isEmpty() ? QString() : problemHeading_ + u"\n\n"_qs;
    document->setPlainText(heading + path + u"\n\n"_qs + reason);
    ShowDocument(document);
}

} // namespace dapplex
