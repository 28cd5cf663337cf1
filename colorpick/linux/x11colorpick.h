// Taking a color on X11: the program grabs the pointer and the keyboard on the root window and
// reads the pixel under the click from the root window, as the screen shows it.
#pragma once

#include "colorpick/screencolorpick.h"

#include <QAbstractNativeEventFilter>
#include <cstdint>
#include <optional>
#include <vector>
#include <xcb/xcb.h>

namespace dapplex {

class X11ColorPick : public ScreenColorPick, private QAbstractNativeEventFilter {
    Q_OBJECT

public:
    // connection is Qt's own; the pick's events arrive in Qt's event queue with all others.
    explicit X11ColorPick(xcb_connection_t* connection);
    ~X11ColorPick() override;

protected:
    bool Begin(QWidget& window) override;
    void Abort() override;

private:
    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
    bool Grab();
    void Release();
    std::optional<RgbColor> ReadPixel(std::int16_t x, std::int16_t y) const;

    xcb_connection_t* connection_;
    xcb_window_t root_ = XCB_NONE;
    xcb_cursor_t cursor_ = XCB_NONE;
    std::vector<xcb_keycode_t> escapeKeys_; // every key that the keyboard map makes Esc
    bool grabbed_ = false;
    // The button whose press ended the pick. The grab lasts until it is released, so that the
    // window under the pointer never receives half a click.
    std::optional<std::uint8_t> heldButton_;
    std::optional<RgbColor> color_; // read at the press, handed on at the release
};

} // namespace dapplex
