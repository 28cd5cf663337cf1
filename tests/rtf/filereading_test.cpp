// Reading a document file a piece at a time: files, files that do not know their size, pipes
// that deliver late or never, and the files that cannot be read at all.
#include "document/filereading.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <ostream>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace dapplex {
namespace {

// Reads all of file, in pieces of pieceSize.
QByteArray ReadAll(DocumentFile& file, qint64 pieceSize, const std::atomic<bool>& cancelled) {
    QByteArray bytes;
    QByteArray piece(pieceSize, Qt::Uninitialized);
    while (true) {
        const qint64 read = file.Read(piece.data(), pieceSize, cancelled);
        EXPECT_GE(read, 0) << file.Error().toStdString();
        if (read <= 0) {
            return bytes;
        }
        bytes.append(piece.constData(), read);
    }
}

class FileReadingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder_;
    std::atomic<bool> cancelled_{false};
};

TEST_F(FileReadingTest, ReadsAFileInPiecesAndKnowsItsSize) {
    QByteArray content;
    for (int i = 0; content.size() < 100'000; ++i) {
        content += QByteArray::number(i) + ' ';
    }
    QFile writer(Path("a.rtf"));
    ASSERT_TRUE(writer.open(QIODevice::WriteOnly));
    writer.write(content);
    writer.close();

    const OpenedFile opened = OpenDocumentFile(Path("a.rtf"));
    ASSERT_NE(opened.file, nullptr) << opened.error.toStdString();
    EXPECT_EQ(opened.file->Size(), content.size());
    EXPECT_EQ(ReadAll(*opened.file, 4096, cancelled_), content);
}

// Files in /proc report a size of 0 but hold text.
TEST_F(FileReadingTest, ReadsAFileThatReportsNoSize) {
    const OpenedFile opened = OpenDocumentFile(QStringLiteral("/proc/self/status"));
    ASSERT_NE(opened.file, nullptr) << opened.error.toStdString();
    const QByteArray bytes = ReadAll(*opened.file, 64, cancelled_);
    EXPECT_TRUE(bytes.startsWith("Name:"));
    EXPECT_TRUE(bytes.contains("\nPid:"));
}

TEST_F(FileReadingTest, ReadsWhatAPipeDeliversUntilItsWriterCloses) {
    const QByteArray path = QFile::encodeName(Path("pipe.rtf"));
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << std::strerror(errno);
    const OpenedFile opened = OpenDocumentFile(Path("pipe.rtf"));
    ASSERT_NE(opened.file, nullptr) << opened.error.toStdString();
    EXPECT_EQ(opened.file->Size(), -1);

    // The writer comes only after the reader waits, and writes in two goes.
    std::thread writer([&path] {
        const int pipe = ::open(path.constData(), O_WRONLY);
        ASSERT_GE(pipe, 0);
        ASSERT_EQ(::write(pipe, "{\\rtf1 first ", 13), 13);
        ASSERT_EQ(::write(pipe, "second}", 7), 7);
        ::close(pipe);
    });
    const QByteArray bytes = ReadAll(*opened.file, 4096, cancelled_);
    writer.join();
    EXPECT_EQ(bytes, "{\\rtf1 first second}");
}

// A pipe no one writes to never delivers: the read waits only until the load is cancelled.
TEST_F(FileReadingTest, APipeWithoutWriterIsReadUntilCancelled) {
    const QByteArray path = QFile::encodeName(Path("silent.rtf"));
    ASSERT_EQ(::mkfifo(path.constData(), 0600), 0) << std::strerror(errno);
    const OpenedFile opened = OpenDocumentFile(Path("silent.rtf"));
    ASSERT_NE(opened.file, nullptr) << opened.error.toStdString();
    std::thread canceller([this] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancelled_ = true;
    });
    char buffer[16];
    EXPECT_EQ(opened.file->Read(buffer, sizeof buffer, cancelled_), 0);
    canceller.join();
}

TEST_F(FileReadingTest, AFileThatOpensButCannotBeReadSaysWhy) {
    // Opens, then fails to read (EIO), even for root.
    const OpenedFile opened = OpenDocumentFile(QStringLiteral("/proc/self/mem"));
    ASSERT_NE(opened.file, nullptr) << opened.error.toStdString();
    char buffer[16];
    EXPECT_EQ(opened.file->Read(buffer, sizeof buffer, cancelled_), -1);
    // In the words of the system's language setting, whatever it is.
    EXPECT_EQ(opened.file->Error(), QString::fromLocal8Bit(std::strerror(EIO)));
}

struct UnopenedCase {
    const char* name;
    const char* file; // in the test folder
    QString reason;
};

void PrintTo(const UnopenedCase& row, std::ostream* out) {
    *out << row.name;
}

class FileReadingUnopenedTest : public FileReadingTest,
                                public testing::WithParamInterface<UnopenedCase> {};

TEST_P(FileReadingUnopenedTest, GivesNoFileAndSaysWhy) {
    QDir(folder_.path()).mkdir(QStringLiteral("folder.rtf"));
    const OpenedFile opened = OpenDocumentFile(Path(GetParam().file));
    EXPECT_EQ(opened.file, nullptr);
    EXPECT_EQ(opened.error, GetParam().reason);
}

INSTANTIATE_TEST_SUITE_P(
    Files, FileReadingUnopenedTest,
    testing::Values(
        UnopenedCase{"Missing", "missing.rtf", QStringLiteral("The file does not exist.")},
        UnopenedCase{"Folder", "folder.rtf", QStringLiteral("This is a folder, not a document.")}),
    [](const testing::TestParamInfo<UnopenedCase>& info) { return std::string(info.param.name); });

} // namespace
} // namespace dapplex
