// Reads an RTF document and reports it to a Sink. The parser keeps its own stack of group
// states, so the depth of the input's nesting never reaches the call stack, and every buffer it
// keeps is bounded (limits.h): time and memory stay linear in the input, whatever it holds.
#pragma once

#include "rtf/limits.h"
#include "rtf/sink.h"
#include "rtf/source.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

namespace dapplex::rtf {

struct ParseOptions {
    // Text characters (paragraph ends, cells and pictures count one each) reported before the
    // reader stops and marks the result as cut short; a reader that shows the text sets its
    // own limit.
    std::size_t maxCharacters = std::numeric_limits<std::size_t>::max();
    // When set, the reader stops soon after it turns true (another thread may set it), as if
    // the input ended there.
    const std::atomic<bool>* cancelled = nullptr;
};

enum class Problem : std::uint8_t {
    None,
    NotRtf,        // the input does not start with "{\rtf"; nothing was reported
    MissingBrace,  // the input ended inside a group
    TooDeep,       // groups nested past MaxGroupDepth were skipped
    InvalidHex,    // a \' not followed by two hexadecimal digits
    BinaryPastEnd, // \bin announced more bytes than the input holds
};

struct ParseResult {
    Problem problem = Problem::None; // the first one met
    std::size_t problemOffset = 0;   // byte offset in the input where it was met
    bool cutShort = false;           // maxCharacters was reached, or the sink was full
    bool cancelled = false;          // reading stopped because options.cancelled was set
    std::size_t characters = 0;      // what was reported, counted as for maxCharacters

    bool IsRtf() const { return problem != Problem::NotRtf; }
};

// True when input starts (after an optional UTF-8 byte order mark and white space) the way
// every RTF document does.
bool LooksLikeRtf(std::string_view input);

ParseResult Parse(std::string_view input, Sink& sink, const ParseOptions& options = {});
// The same, reading source a piece at a time; its bytes should look like RTF (LooksLikeRtf of
// their beginning).
ParseResult Parse(ByteSource& source, Sink& sink, const ParseOptions& options = {});

} // namespace dapplex::rtf
