#include "rtf/picture.h"

#include "rtf/limits.h"
#include "rtf/tokenizer.h"

#include <algorithm>

namespace dapplex::rtf {

void PictureReader::Begin() {
    open_ = true;
    picture_ = Picture{};
    data_.clear();
    nibble_ = -1;
    tooLarge_ = false;
}

void PictureReader::OnWord(Word word, int param) {
    switch (word) {
    case Word::PngBlip:
        picture_.kind = PictureKind::Png;
        break;
    case Word::JpegBlip:
        picture_.kind = PictureKind::Jpeg;
        break;
    case Word::OtherBlip:
        picture_.kind = PictureKind::Other;
        break;
    case Word::PictureWidth:
        picture_.width = param;
        break;
    case Word::PictureHeight:
        picture_.height = param;
        break;
    case Word::PictureGoalWidth:
        picture_.goalWidth = param;
        break;
    case Word::PictureGoalHeight:
        picture_.goalHeight = param;
        break;
    case Word::PictureScaleX:
        picture_.scaleX = param;
        break;
    case Word::PictureScaleY:
        picture_.scaleY = param;
        break;
    default:
        break;
    }
}

void PictureReader::OnHex(std::string_view text) {
    for (const char c : text) {
        const int value = HexValue(c);
        if (value < 0) {
            continue;
        }
        if (nibble_ < 0) {
            nibble_ = value;
            continue;
        }
        if (data_.size() < MaxPictureBytes) {
            data_.push_back(static_cast<char>(nibble_ * 16 + value));
        } else {
            tooLarge_ = true;
        }
        nibble_ = -1;
    }
}

void PictureReader::OnBinary(std::string_view bytes) {
    const std::size_t room = MaxPictureBytes - std::min(MaxPictureBytes, data_.size());
    if (bytes.size() > room) {
        tooLarge_ = true;
        return;
    }
    data_.append(bytes);
}

std::optional<Picture> PictureReader::Finish() {
    open_ = false;
    if (tooLarge_ || data_.empty() ||
        (picture_.kind != PictureKind::Png && picture_.kind != PictureKind::Jpeg)) {
        return std::nullopt;
    }
    picture_.data = data_;
    return picture_;
}

} // namespace dapplex::rtf
