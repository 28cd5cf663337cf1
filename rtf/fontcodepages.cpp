#include "rtf/fontcodepages.h"

namespace dapplex::rtf {

CodePage& FontCodePages::For(int font) {
    if (page_ == nullptr || font != font_ || pages_.Document() != document_ ||
        fonts_.Revision() != revision_) {
        CodePage& page = pages_.For(fonts_.CodePageOf(font));
        if (page_ != nullptr && page_ != &page) {
            page_->Reset();
        }
        page_ = &page;
        font_ = font;
        document_ = pages_.Document();
        revision_ = fonts_.Revision();
    }
    return *page_;
}

void FontCodePages::Reset() {
    if (page_ != nullptr) {
        page_->Reset();
    }
}

} // namespace dapplex::rtf
