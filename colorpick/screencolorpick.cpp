#include "colorpick/screencolorpick.h"

namespace dapplex {

ScreenColorPick::ScreenColorPick(Offer offer, QObject* parent)
    : QObject(parent)
    , offer_(offer) {}

// Implementations end their own pick in their destructors; this base has nothing left to do.
ScreenColorPick::~ScreenColorPick() = default;

void ScreenColorPick::Start(QWidget& window) {
    if (picking_ || offer_ != Offer::Offered)
        return;
    picking_ = true;
    if (!Begin(window))
        Finish(std::nullopt);
}

void ScreenColorPick::Cancel() {
    if (!picking_)
        return;
    Abort();
    Finish(std::nullopt);
}

void ScreenColorPick::Finish(std::optional<RgbColor> color) {
    if (!picking_)
        return;
    picking_ = false;
    if (color)
        Q_EMIT picked(*color);
    Q_EMIT finished();
}

void ScreenColorPick::SetOffer(Offer offer) {
    if (offer == offer_)
        return;
    offer_ = offer;
    Q_EMIT offerChanged(offer);
}

} // namespace dapplex
