// The converter for body text in a given font. Text often comes a \'hh at a time, so the
// converter is looked up again only when the font, the document's code page or the font table
// has changed since the last byte.
#pragma once

#include "rtf/codepage.h"
#include "rtf/fonttable.h"

namespace dapplex::rtf {

class FontCodePages {
public:
    FontCodePages(CodePages& pages, const FontTable& fonts)
        : pages_(pages)
        , fonts_(fonts) {}

    CodePage& For(int font);
    // A character's bytes never span a group boundary: forgets a lead byte still waiting.
    void Reset();

private:
    CodePages& pages_;
    const FontTable& fonts_;
    CodePage* page_ = nullptr;
    int font_ = 0;
    int document_ = 0;
    unsigned revision_ = 0;
};

} // namespace dapplex::rtf
