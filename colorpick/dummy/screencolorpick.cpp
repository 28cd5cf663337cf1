// Systems without a way of their own to take a color from the screen yet, Windows among them.
// Windows' own would go into windows/ beside linux/: capture the mouse, read the pixel under the
// click with a screen grab, cancel on Esc or a right click. Until then the picker does not offer
// the button.
#include "colorpick/screencolorpick.h"

namespace dapplex {

namespace {

class NoScreenColorPick : public ScreenColorPick {
public:
    NoScreenColorPick()
        : ScreenColorPick(Offer::NotOffered) {}

protected:
    bool Begin(QWidget& /*window*/) override { return false; }
    void Abort() override {}
};

} // namespace

std::unique_ptr<ScreenColorPick> ScreenColorPickForDesktop() {
    return std::make_unique<NoScreenColorPick>();
}

} // namespace dapplex
