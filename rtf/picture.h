// Reads a picture ({\pict ...}): its kind and sizes from control words and its data from hex
// digits or \bin, up to MaxPictureBytes.
#pragma once

#include "rtf/controlwords.h"
#include "rtf/formats.h"

#include <optional>
#include <string>
#include <string_view>

namespace dapplex::rtf {

class PictureReader {
public:
    // True between Begin and Finish or Abandon: pictures do not nest.
    bool IsOpen() const { return open_; }

    void Begin();
    void OnWord(Word word, int param);
    // Literal text of the picture: hex digits, two to a byte, with anything else between them.
    void OnHex(std::string_view text);
    void OnBinary(std::string_view bytes);

    // The picture is over: what it holds, when it is whole and of a kind that can be shown
    // (PNG or JPEG). Its data stays valid until the next Begin.
    std::optional<Picture> Finish();
    // The picture's group is skipped after all.
    void Abandon() { open_ = false; }

private:
    bool open_ = false;
    Picture picture_;
    std::string data_;
    int nibble_ = -1; // the first hex digit of a byte, until its second arrives
    bool tooLarge_ = false;
};

} // namespace dapplex::rtf
