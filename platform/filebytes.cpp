#include "platform/filebytes.h"

#include <QIODevice>
#include <algorithm>

namespace dapplex {

namespace {

// What the size does not cover is read this much at a time.
constexpr qint64 PieceBytes = 64 * 1024;

} // namespace

QByteArray ReadFileBytes(QIODevice& device, qint64 maxBytes) {
    QByteArray bytes;
    const qint64 size = device.isSequential() ? 0 : device.size() - device.pos();
    if (size > 0) {
        bytes = QByteArray(qsizetype(std::min(size, maxBytes)), Qt::Uninitialized);
        const qint64 read = device.read(bytes.data(), bytes.size());
        bytes.truncate(qsizetype(std::max<qint64>(read, 0)));
    }
    // A device that does not know its size (a pipe, a file in /proc), or a file that grew while
    // it was read.
    char piece[PieceBytes];
    while (bytes.size() < maxBytes) {
        const qint64 read = device.read(piece, std::min(PieceBytes, maxBytes - bytes.size()));
        if (read <= 0) {
            break;
        }
        bytes.append(piece, qsizetype(read));
    }
    bytes.squeeze();
    return bytes;
}

} // namespace dapplex
