// Taking one color from anywhere on the screen, in the way the desktop allows: on X11 the
// program reads the pixel itself; on Wayland only the desktop may, and is asked to through its
// portal. Each system's ways are in its folder beside this (linux/); a system without a way of
// its own gets dummy/'s, which offers none.
#pragma once

#include "core/contrast.h"

#include <QObject>
#include <memory>
#include <optional>

class QWidget;

namespace dapplex {

class ScreenColorPick : public QObject {
    Q_OBJECT

public:
    // Whether this desktop lets the program take a color at all. Some can only tell after a
    // while (the portal is asked over D-Bus), or only once a pick has failed.
    enum class Offer { Unknown, Offered, NotOffered };

    ~ScreenColorPick() override;

    Offer offer() const { return offer_; }
    bool isPicking() const { return picking_; }

    // Begins a pick for the given window, unless one is under way already or the desktop does
    // not offer it. Ends with picked() for a color, then finished(), or with finished() alone.
    void Start(QWidget& window);
    // Ends a pick under way without a color; nothing happens when there is none.
    void Cancel();

Q_SIGNALS:
    void offerChanged(dapplex::ScreenColorPick::Offer offer);
    void picked(dapplex::RgbColor color);
    void finished();

protected:
    explicit ScreenColorPick(Offer offer, QObject* parent = nullptr);

    // Starts the pick the way the desktop allows; false when it could not be started.
    virtual bool Begin(QWidget& window) = 0;
    // Stops the pick under way; no Finish follows.
    virtual void Abort() = 0;

    // For the implementations: the pick under way has ended, with or without a color.
    void Finish(std::optional<RgbColor> color);
    void SetOffer(Offer offer);

private:
    Offer offer_;
    bool picking_ = false;
};

// The way of picking that this desktop and build allow.
std::unique_ptr<ScreenColorPick> ScreenColorPickForDesktop();

} // namespace dapplex
