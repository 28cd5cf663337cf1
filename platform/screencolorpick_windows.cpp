// Windows: the program reads the screens through the system and runs the pick itself.
#include "platform/screencolorpick.h"
#include "platform/windowscolorpick.h"

namespace dapplex {

std::unique_ptr<ScreenColorPick> ScreenColorPickForDesktop() {
    return std::make_unique<WindowsColorPick>();
}

} // namespace dapplex
