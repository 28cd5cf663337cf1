// A way of taking a color from the screen that does what the test says: it answers when told
// to, and counts what it was asked to do.
#pragma once

#include "colorpick/screencolorpick.h"

#include <optional>

namespace dapplex::testing_support {

class ScriptedPick : public ScreenColorPick {
public:
    explicit ScriptedPick(Offer offer, bool starts = true)
        : ScreenColorPick(offer)
        , starts_(starts) {}

    void Answer(std::optional<RgbColor> color) { Finish(color); }
    void Change(Offer offer) { SetOffer(offer); }

    int begun = 0;   // picks started
    int aborted = 0; // picks stopped from outside

protected:
    bool Begin(QWidget& /*window*/) override {
        ++begun;
        return starts_;
    }
    void Abort() override { ++aborted; }

private:
    bool starts_;
};

} // namespace dapplex::testing_support
