// Reads fields ({\field{\*\fldinst ...}{\fldrslt ...}}): the result is shown as body text, and
// a HYPERLINK instruction makes it a link. Fields nest; the innermost open one is the last.
#pragma once

#include "rtf/destination.h"

#include <deque>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace dapplex::rtf {

class Fields {
public:
    bool Empty() const { return open_.empty(); }
    // A field begins; outer is where the text around it goes, and so where its result goes.
    void Open(Destination outer);
    void Close();

    // The innermost field's instruction text, or nullptr when no field is open or the
    // instruction is as long as it may grow.
    std::u16string* Instruction();

    struct Result {
        Destination destination;
        int link; // for Link, or -1 when the field is no hyperlink
    };
    // The innermost field's result begins; its instruction is read the first time. Nothing when
    // no field is open.
    std::optional<Result> BeginResult();

    // The target of link, or empty for -1. It stays valid while the reader runs.
    std::u16string_view Link(int link) const;

private:
    struct Field {
        std::u16string instruction;
        Destination outer = Destination::Body;
        bool resolved = false;
        int link = -1;
    };
    std::vector<Field> open_;
    std::deque<std::u16string> links_; // a deque keeps the views Link hands out valid
};

} // namespace dapplex::rtf
