// Where the reader's bytes come from when they do not come all at once: a file read a piece at a
// time, so that no more of it is held than the piece being read.
#pragma once

#include <cstddef>

namespace dapplex::rtf {

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Puts the next bytes into buffer, at most size of them, and says how many; 0 at the end.
    virtual std::size_t Read(char* buffer, std::size_t size) = 0;
};

} // namespace dapplex::rtf
