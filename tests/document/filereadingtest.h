// What the checks of reading a document file share: a fixture with a folder of its own and a
// load that is not cancelled unless a check says so, and reading a file to its end.
#pragma once

#include "document/filereading.h"

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <thread>

namespace dapplex::testing_support {

// Reads all of file, in pieces of pieceSize.
inline QByteArray ReadAll(DocumentFile& file, qint64 pieceSize,
                          const std::atomic<bool>& cancelled) {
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

// Reads once from a file that has nothing to give, cancelling the load a moment into the wait.
// What the read gives: 0 once it has let go.
inline qint64 ReadUntilCancelled(DocumentFile& file, std::atomic<bool>& cancelled) {
    std::thread canceller([&cancelled] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        cancelled = true;
    });
    char buffer[16];
    const qint64 read = file.Read(buffer, sizeof buffer, cancelled);
    canceller.join();
    return read;
}

class FileReadingTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(folder_.isValid()); }
    QString Path(const char* name) const { return folder_.filePath(QString::fromLatin1(name)); }

    QTemporaryDir folder_;
    std::atomic<bool> cancelled_{false};
};

} // namespace dapplex::testing_support
