// Bytes given a few at a time, as a file read in small pieces gives them, for the tests of
// reading from a source.
#pragma once

#include "rtf/source.h"

#include <algorithm>
#include <cstddef>
#include <string>
#include <utility>

namespace dapplex::testing_support {

class TrickleSource : public rtf::ByteSource {
public:
    TrickleSource(std::string bytes, std::size_t piece)
        : bytes_(std::move(bytes))
        , piece_(piece) {}
    std::size_t Read(char* buffer, std::size_t size) override {
        const std::size_t count = std::min({size, piece_, bytes_.size() - given_});
        std::copy_n(bytes_.data() + given_, count, buffer);
        given_ += count;
        return count;
    }

private:
    std::string bytes_;
    std::size_t piece_;
    std::size_t given_ = 0;
};

} // namespace dapplex::testing_support
