// A read-only, selectable, scrollable view of a rich-text (RTF) document.
#pragma once

#include <QTextBrowser>
#include <functional>

class QTextDocument;
class QUrl;

namespace dapplex {

class RichTextView : public QTextBrowser {
    Q_OBJECT

public:
    explicit RichTextView(QWidget* parent = nullptr);

    // Replaces the content with the RTF document at path. A file that is not RTF is shown as
    // plain text; a document too long to show at once is shown up to a limit, with a note
    // saying so. When the file cannot be shown the view says so, naming the path and the
    // reason, and returns false.
    bool LoadFile(const QString& path);

    // The first line of what the view shows in place of a file it cannot show; its owner
    // says what the document was for.
    void SetProblemHeading(const QString& heading) { problemHeading_ = heading; }

    // Links open only when clicked, and only for http, https and mailto targets. Tests install
    // a handler to see what would be opened; an empty handler restores the desktop's browser.
    // Returns the handler that was installed before.
    using LinkOpener = std::function<void(const QUrl& url)>;
    static LinkOpener SetLinkOpener(LinkOpener opener);

private:
    void OnAnchorClicked(const QUrl& url);
    void ShowProblem(const QString& path, const QString& reason);
    void ShowDocument(QTextDocument* document);

    QTextDocument* shown_ = nullptr;
    QString problemHeading_;
};

} // namespace dapplex
