// A read-only, selectable, scrollable view of a rich-text (RTF) document.
#pragma once

#include <QTextBrowser>

namespace dapplex {

class RichTextView : public QTextBrowser {
    Q_OBJECT

public:
    explicit RichTextView(QWidget* parent = nullptr);

    // Replaces the content with the RTF document at path. When the file cannot be shown the
    // view says so, naming the path and the reason, and returns false.
    bool LoadFile(const QString& path);

private:
    void ShowProblem(const QString& path, const QString& reason);
};

} // namespace dapplex
