// Reads a file into memory for a reader that needs all of it at once.
#pragma once

#include <QByteArray>

class QIODevice;

namespace dapplex {

// Reads what device (open for reading) holds from its position on, up to maxBytes, into an array
// whose allocation is the size read. QIODevice::read(maxBytes) allocates maxBytes whatever the
// file holds, and readAll() rounds up to a power of two, up to twice the file. Empty when
// nothing could be read; device's error and atEnd() tell why and whether more was left.
QByteArray ReadFileBytes(QIODevice& device, qint64 maxBytes);

} // namespace dapplex
