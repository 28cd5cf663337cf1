#include "platform/documentloader.h"

#include "platform/displaylimits.h"
#include "platform/documentrecorder.h"
#include "platform/filebytes.h"

#include <QCoreApplication>
#include <QFile>
#include <QMetaObject>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace dapplex {

namespace {

DocumentLoader::FileReader& InstalledReader() {
    static DocumentLoader::FileReader reader;
    return reader;
}

QString Tr(const char* text) {
    return QCoreApplication::translate("dapplex::RichTextView", text);
}

QString ErrorText(int error) {
    return QString::fromLocal8Bit(std::strerror(error));
}

// A pipe or a device gives its bytes when it has them; it is read a piece at a time, looking
// at cancelled while it waits.
FileContent ReadStream(int fd, qint64 maxBytes, const std::atomic<bool>& cancelled) {
    FileContent content;
    char piece[64 * 1024];
    while (!cancelled.load()) {
        if (content.bytes.size() >= maxBytes) {
            content.more = true;
            break;
        }
        pollfd wait{fd, POLLIN, 0};
        if (::poll(&wait, 1, 100) == 0) {
            continue;
        }
        const ssize_t read =
            ::read(fd, piece,
                   std::size_t(std::min<qint64>(sizeof piece, maxBytes - content.bytes.size())));
        if (read > 0) {
            content.bytes.append(piece, qsizetype(read));
        } else if (read == 0) {
            break;
        } else if (errno != EAGAIN && errno != EINTR) {
            content.error = ErrorText(errno);
            break;
        }
    }
    ::close(fd);
    return content;
}

} // namespace

FileContent ReadDocumentFile(const QString& path, qint64 maxBytes,
                             const std::atomic<bool>& cancelled) {
    FileContent content;
    // Opening without waiting: a pipe with no writer must not hold the reading thread.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        const int error = errno;
        struct stat info {};
        if (error == ENOENT || ::stat(QFile::encodeName(path).constData(), &info) != 0) {
            content.error = Tr("The file does not exist.");
        } else {
            content.error = ErrorText(error);
        }
        return content;
    }
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        content.error = ErrorText(errno);
        ::close(fd);
        return content;
    }
    if (S_ISDIR(info.st_mode)) {
        ::close(fd);
        content.error = Tr("This is a folder, not a document.");
        return content;
    }
    if (!S_ISREG(info.st_mode)) {
        content = ReadStream(fd, maxBytes, cancelled);
    } else {
        QFile file;
        if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            content.error = file.errorString();
            return content;
        }
        content.bytes = ReadFileBytes(file, maxBytes);
        content.more = !file.atEnd();
        if (file.error() != QFileDevice::NoError) {
            content.error = file.errorString();
        }
    }
    if (content.bytes.isEmpty() && content.error.isEmpty()) {
        content.error = Tr("The file is empty.");
    }
    return content;
}

DocumentLoader::DocumentLoader(const QString& path, const QBrush& linkBrush, QObject* parent)
    : QObject(parent) {
    // The reader is taken here, on the window's thread, where tests install theirs.
    thread_ = std::thread(
        [this, path, linkBrush, reader = InstalledReader()] { Run(path, linkBrush, reader); });
}

DocumentLoader::~DocumentLoader() {
    cancelled_ = true;
    thread_.join();
}

DocumentLoader::FileReader DocumentLoader::SetFileReader(FileReader reader) {
    return std::exchange(InstalledReader(), std::move(reader));
}

DocumentLoader::Progress DocumentLoader::Take() {
    std::lock_guard lock(mutex_);
    announced_ = false;
    return std::exchange(progress_, Progress{{}, progress_.finished, progress_.outcome});
}

// Hands a part or the outcome to the window's thread, announcing it unless an announcement is
// still on its way there.
void DocumentLoader::Publish(DocumentPart* part, const LoadOutcome* outcome) {
    std::lock_guard lock(mutex_);
    if (part != nullptr) {
        progress_.parts.push_back(std::move(*part));
    }
    if (outcome != nullptr) {
        progress_.outcome = *outcome;
        progress_.finished = true;
    }
    if (!std::exchange(announced_, true)) {
        QMetaObject::invokeMethod(this, &DocumentLoader::progressed, Qt::QueuedConnection);
    }
}

void DocumentLoader::Run(const QString& path, const QBrush& linkBrush, const FileReader& reader) {
    const FileContent content =
        reader ? reader(path, cancelled_) : ReadDocumentFile(path, MaxFileBytes, cancelled_);
    LoadOutcome outcome;
    if (content.bytes.isEmpty()) {
        outcome.unreadable = content.error;
        Publish(nullptr, &outcome);
        return;
    }
    outcome.readError = content.error;
    outcome.cutShort = content.more;

    DocumentRecorder recorder(linkBrush, [this](DocumentPart&& part) { Publish(&part, nullptr); });
    rtf::ParseOptions options;
    options.cancelled = &cancelled_;
    const RecordedFile recorded =
        RecordFile(std::string_view(content.bytes.constData(), std::size_t(content.bytes.size())),
                   recorder, options);
    outcome.cutShort = outcome.cutShort || recorded.cutShort;
    outcome.tablesCut = recorded.tablesCut;
    Publish(nullptr, &outcome);
}

} // namespace dapplex
