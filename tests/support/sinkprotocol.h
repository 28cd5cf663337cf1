// Checks the order of a reader's events against what the sink protocol promises (blocks in
// pairs, properly nested; content only inside a paragraph; nothing after the end), for tests
// and the fuzzer. Header-only and free of any test framework.
#pragma once

#include <string>
#include <vector>

namespace dapplex::testing_support {

class SinkProtocol {
public:
    enum class Event {
        BeginParagraph,
        EndParagraph,
        BeginTable,
        EndTable,
        BeginRow,
        EndRow,
        BeginCell,
        EndCell,
        Content,
        EndDocument,
    };

    // Takes the next event; false (with Problem() saying why) once the order is broken.
    bool Take(Event event) {
        if (!problem_.empty()) {
            return false;
        }
        if (ended_) {
            return Fail("an event after the document's end");
        }
        const Block top = open_.empty() ? Block::Document : open_.back();
        switch (event) {
        case Event::BeginParagraph:
            return Open(top == Block::Document || top == Block::Cell, Block::Paragraph);
        case Event::BeginTable:
            return Open(top == Block::Document, Block::Table);
        case Event::BeginRow:
            return Open(top == Block::Table, Block::Row);
        case Event::BeginCell:
            return Open(top == Block::Row, Block::Cell);
        case Event::EndParagraph:
            return Close(top == Block::Paragraph);
        case Event::EndTable:
            return Close(top == Block::Table && !empty_);
        case Event::EndRow:
            return Close(top == Block::Row && !empty_);
        case Event::EndCell:
            return Close(top == Block::Cell && !empty_);
        case Event::Content:
            return top == Block::Paragraph || Fail("content outside a paragraph");
        case Event::EndDocument:
            ended_ = true;
            return open_.empty() || Fail("the document ends with a block still open");
        }
        return true;
    }

    const std::string& Problem() const { return problem_; }

private:
    enum class Block { Document, Paragraph, Table, Row, Cell };

    bool Open(bool allowed, Block block) {
        if (!allowed) {
            return Fail("a block begins where it cannot stand");
        }
        open_.push_back(block);
        empty_ = true; // until something is inside it
        return true;
    }
    // Tables, rows and cells are never empty: each holds at least one of what it is made of.
    bool Close(bool allowed) {
        if (!allowed) {
            return Fail("a block ends that is not the innermost open one, or is empty");
        }
        open_.pop_back();
        empty_ = false;
        return true;
    }
    bool Fail(const char* why) {
        problem_ = why;
        return false;
    }

    std::vector<Block> open_;
    bool empty_ = false;
    bool ended_ = false;
    std::string problem_;
};

} // namespace dapplex::testing_support
