// Reading a document file into memory: all of it or its first maxBytes, in an allocation no
// larger than what was read.
#include "platform/filebytes.h"

#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>

namespace dapplex {
namespace {

QByteArray Content(qsizetype size) {
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i) {
        bytes[i] = char('a' + i % 26);
    }
    return bytes;
}

struct ReadCase {
    const char* name;
    qsizetype fileSize;
    qint64 maxBytes;
};

// Failures and test listings name the row, not its bytes.
void PrintTo(const ReadCase& row, std::ostream* out) {
    *out << row.name;
}

class ReadFileBytesTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadFileBytesTest, ReadsUpToTheLimitInAnAllocationOfThatSize) {
    const ReadCase& c = GetParam();
    const QByteArray content = Content(c.fileSize);
    QTemporaryFile file;
    ASSERT_TRUE(file.open());
    ASSERT_EQ(file.write(content), content.size());
    ASSERT_TRUE(file.seek(0));

    const QByteArray bytes = ReadFileBytes(file, c.maxBytes);

    const qsizetype expected = qsizetype(std::min<qint64>(c.fileSize, c.maxBytes));
    EXPECT_EQ(bytes, content.left(expected));
    EXPECT_EQ(bytes.capacity(), bytes.size());
    EXPECT_EQ(file.atEnd(), c.fileSize <= c.maxBytes);
}

INSTANTIATE_TEST_SUITE_P(
    Files, ReadFileBytesTest,
    testing::Values(ReadCase{"Empty", 0, 1024}, ReadCase{"Small", 10, 1024},
                    // Past a power of two, where a growing buffer would round up to twice that.
                    ReadCase{"JustPastAPowerOfTwo", 1024 * 1024 + 1, 64LL * 1024 * 1024},
                    ReadCase{"LongerThanTheLimit", 200 * 1024, 70 * 1024},
                    ReadCase{"ExactlyTheLimit", 4096, 4096}),
    [](const testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

// Files in /proc report a size of 0 but hold text, as pipes hold data of no known size.
TEST(ReadFileBytes, ReadsAFileThatReportsNoSize) {
    QFile file(QStringLiteral("/proc/self/status"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    ASSERT_EQ(file.size(), 0);

    const QByteArray bytes = ReadFileBytes(file, 1024 * 1024);

    EXPECT_TRUE(bytes.startsWith("Name:"));
    EXPECT_TRUE(bytes.contains("\nPid:"));
    EXPECT_TRUE(file.atEnd());
}

} // namespace
} // namespace dapplex
