// The system's own conversion of a code page's bytes to UTF-16: glibc's iconv on Linux,
// MultiByteToWideChar on Windows, chosen at build time. CodePage builds its tables from it.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>

namespace dapplex::rtf {

class CodePageConverter {
public:
    virtual ~CodePageConverter() = default;

    // The one UTF-16 unit that one byte, or a lead byte and its trail byte, stand for; empty
    // when they stand for nothing (undefined in the code page, or more than one unit).
    // incomplete tells that the bytes are the start of a longer character: a lead byte.
    virtual std::optional<char16_t> Convert(const char* bytes, std::size_t length,
                                            bool& incomplete) = 0;
};

// The converter for a Windows code page number, or none when the system cannot convert it.
std::unique_ptr<CodePageConverter> OpenCodePageConverter(int number);

} // namespace dapplex::rtf
