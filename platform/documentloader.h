// Reads and parses a document file on a thread of its own, so that neither a slow disk nor an
// enormous or hostile document holds the window. What it reads goes to the window's thread in
// parts (documentparts.h) as they are ready, announced by partsReady(); the window puts them into
// the shown document itself. Destroying the loader cancels what is left and waits for its thread,
// which notices within a few milliseconds.
#pragma once

#include "platform/documentparts.h"

#include <QBrush>
#include <QByteArray>
#include <QObject>
#include <QString>
#include <atomic>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace dapplex {

// What reading a file gave: its bytes (up to a limit), whether there was more, and why reading
// failed, if it did (with bytes empty nothing could be read; otherwise what was read is kept).
struct FileContent {
    QByteArray bytes;
    bool more = false;
    QString error;
};

// Reads path up to maxBytes, looking at cancelled between pieces. Folders, missing files and
// files that cannot be opened give an error; so does an empty file.
FileContent ReadDocumentFile(const QString& path, qint64 maxBytes,
                             const std::atomic<bool>& cancelled);

// What a finished load gave, beyond its parts.
struct LoadOutcome {
    QString unreadable;     // why nothing could be shown; empty when the document was shown
    QString readError;      // why reading stopped before the end of the file
    bool cutShort = false;  // the document is shown up to a length limit only
    bool tablesCut = false; // some table was too large to show as a table throughout
};

class DocumentLoader : public QObject {
    Q_OBJECT

public:
    // Starts reading at once. Links the document gives no colour are drawn in linkBrush.
    DocumentLoader(const QString& path, const QBrush& linkBrush, QObject* parent = nullptr);
    ~DocumentLoader() override;

    // The parts read since the last call, and once the thread is done, its outcome.
    struct Progress {
        std::deque<DocumentPart> parts;
        bool finished = false;
        LoadOutcome outcome;
    };
    Progress Take();

    // Tests install a reader that stands in for the file system (to make a load slow, or fail,
    // exactly when they want); an empty one restores ReadDocumentFile. Returns the one before.
    using FileReader =
        std::function<FileContent(const QString& path, const std::atomic<bool>& cancelled)>;
    static FileReader SetFileReader(FileReader reader);

Q_SIGNALS:
    // Emitted on the loader's own thread (the window's) when Take has something new.
    void progressed();

private:
    void Run(const QString& path, const QBrush& linkBrush, const FileReader& reader);
    void Publish(DocumentPart* part, const LoadOutcome* outcome);

    std::atomic<bool> cancelled_{false};
    std::mutex mutex_;
    Progress progress_;      // guarded by mutex_
    bool announced_ = false; // guarded by mutex_: a progressed() is on its way
    std::thread thread_;
};

} // namespace dapplex
