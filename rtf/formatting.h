// The control words that set character and paragraph formatting, applied to a group's formats.
#pragma once

#include "rtf/colortable.h"
#include "rtf/controlwords.h"
#include "rtf/formats.h"
#include "rtf/tokenizer.h"

namespace dapplex::rtf {

// Applies word to format when it is a character formatting word; false when it is not. \cf and
// \cb look their colour up in colors; \plain returns to defaultFont.
bool ApplyCharacterWord(Word word, const Token& token, const ColorTable& colors, int defaultFont,
                        CharFormat& format);

// Applies word to paragraph when it is a paragraph formatting word; false when it is not.
bool ApplyParagraphWord(Word word, int param, ParagraphFormat& paragraph);

} // namespace dapplex::rtf
