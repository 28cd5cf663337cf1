#include "platform/richtextview.h"

#include <QFile>
#include <QFileInfo>

namespace dapplex {

RichTextView::RichTextView(QWidget* parent)
    : QTextBrowser(parent) {
    setReadOnly(true);
    setOpenLinks(false);
    setTextInteractionFlags(Qt::TextBrowserInteraction);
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
    const QByteArray bytes = file.readAll();
    if (bytes.isEmpty()) {
        ShowProblem(path, tr("The file is empty."));
        return false;
    }
    setPlainText(QString::fromUtf8(bytes));
    return true;
}

void RichTextView::ShowProblem(const QString& path, const QString& reason) {
    setPlainText(tr("The welcome document could not be shown.\n\n%1\n\n%2").arg(path, reason));
}

} // namespace dapplex
