#include "colorpick/linux/x11colorpick.h"

#include "colorpick/linux/xcbpixel.h"
#include "platform/linux/xcbreply.h"

#include <QCoreApplication>
#include <QWidget>
#include <algorithm>
#include <cstring>

namespace dapplex {

namespace {

// From X11's standard cursor font and keysym list.
constexpr std::uint16_t CrosshairGlyph = 34;
constexpr xcb_keysym_t EscapeKeysym = 0xFF1B;
constexpr std::uint8_t PickButton = 1;   // the left button, or the primary one
constexpr std::uint8_t CancelButton = 3; // the right button

std::vector<xcb_keycode_t> EscapeKeys(xcb_connection_t* connection) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    const auto count = static_cast<std::uint8_t>(setup->max_keycode - setup->min_keycode + 1);
    const auto mapping = Owned(xcb_get_keyboard_mapping_reply, connection,
                               xcb_get_keyboard_mapping(connection, setup->min_keycode, count));
    std::vector<xcb_keycode_t> keys;
    if (!mapping || mapping->keysyms_per_keycode == 0)
        return keys;
    const xcb_keysym_t* keysyms = xcb_get_keyboard_mapping_keysyms(mapping.get());
    const int length = xcb_get_keyboard_mapping_keysyms_length(mapping.get());
    for (int index = 0; index < length; ++index) {
        if (keysyms[index] == EscapeKeysym)
            keys.push_back(static_cast<xcb_keycode_t>(setup->min_keycode +
                                                      index / mapping->keysyms_per_keycode));
    }
    return keys;
}

const xcb_screen_t* ScreenOf(xcb_connection_t* connection, xcb_window_t root) {
    for (auto screens = xcb_setup_roots_iterator(xcb_get_setup(connection)); screens.rem;
         xcb_screen_next(&screens)) {
        if (screens.data->root == root)
            return screens.data;
    }
    return nullptr;
}

// How the server lays out a pixel of the given depth and visual, if it is a TrueColor one.
std::optional<XPixelFormat> PixelFormat(xcb_connection_t* connection, xcb_window_t root,
                                        std::uint8_t depth, xcb_visualid_t visual) {
    const xcb_setup_t* setup = xcb_get_setup(connection);
    XPixelFormat format;
    format.mostSignificantByteFirst = setup->image_byte_order == XCB_IMAGE_ORDER_MSB_FIRST;
    format.bitsPerPixel = 0;
    for (auto formats = xcb_setup_pixmap_formats_iterator(setup); formats.rem;
         xcb_format_next(&formats)) {
        if (formats.data->depth == depth)
            format.bitsPerPixel = formats.data->bits_per_pixel;
    }
    const xcb_screen_t* screen = ScreenOf(connection, root);
    if (!screen)
        return std::nullopt;
    for (auto depths = xcb_screen_allowed_depths_iterator(screen); depths.rem;
         xcb_depth_next(&depths)) {
        for (auto visuals = xcb_depth_visuals_iterator(depths.data); visuals.rem;
             xcb_visualtype_next(&visuals)) {
            const xcb_visualtype_t& type = *visuals.data;
            if (type.visual_id != visual)
                continue;
            if (type._class != XCB_VISUAL_CLASS_TRUE_COLOR)
                return std::nullopt;
            format.redMask = type.red_mask;
            format.greenMask = type.green_mask;
            format.blueMask = type.blue_mask;
            return format;
        }
    }
    return std::nullopt;
}

} // namespace

X11ColorPick::X11ColorPick(xcb_connection_t* connection)
    : ScreenColorPick(Offer::Offered)
    , connection_(connection) {}

X11ColorPick::~X11ColorPick() {
    Release();
}

bool X11ColorPick::Begin(QWidget& window) {
    const auto tree = Owned(xcb_query_tree_reply, connection_,
                            xcb_query_tree(connection_, static_cast<xcb_window_t>(window.winId())));
    if (!tree)
        return false;
    root_ = tree->root;
    escapeKeys_ = EscapeKeys(connection_);
    heldButton_.reset();
    color_.reset();
    return Grab();
}

void X11ColorPick::Abort() {
    Release();
}

bool X11ColorPick::Grab() {
    const xcb_font_t font = xcb_generate_id(connection_);
    constexpr char CursorFont[] = "cursor";
    xcb_open_font(connection_, font, static_cast<std::uint16_t>(std::strlen(CursorFont)),
                  CursorFont);
    cursor_ = xcb_generate_id(connection_);
    // Black crosshair with a white rim, so it shows on any color.
    xcb_create_glyph_cursor(connection_, cursor_, font, font, CrosshairGlyph, CrosshairGlyph + 1, 0,
                            0, 0, 0xFFFF, 0xFFFF, 0xFFFF);
    xcb_close_font(connection_, font);

    // Filtering from before the grab, so no event of it can slip past to Qt.
    QCoreApplication::instance()->installNativeEventFilter(this);
    grabbed_ = true;
    const auto pointer =
        Owned(xcb_grab_pointer_reply, connection_,
              xcb_grab_pointer(connection_, 0, root_,
                               XCB_EVENT_MASK_BUTTON_PRESS | XCB_EVENT_MASK_BUTTON_RELEASE,
                               XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC, XCB_NONE, cursor_,
                               XCB_CURRENT_TIME));
    // Without the keyboard, Esc would reach the picker window and close it instead.
    const auto keyboard = Owned(xcb_grab_keyboard_reply, connection_,
                                xcb_grab_keyboard(connection_, 0, root_, XCB_CURRENT_TIME,
                                                  XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (pointer && pointer->status == XCB_GRAB_STATUS_SUCCESS && keyboard &&
        keyboard->status == XCB_GRAB_STATUS_SUCCESS)
        return true;
    Release();
    return false;
}

void X11ColorPick::Release() {
    if (!grabbed_)
        return;
    grabbed_ = false;
    QCoreApplication::instance()->removeNativeEventFilter(this);
    xcb_ungrab_pointer(connection_, XCB_CURRENT_TIME);
    xcb_ungrab_keyboard(connection_, XCB_CURRENT_TIME);
    xcb_free_cursor(connection_, cursor_);
    cursor_ = XCB_NONE;
    xcb_flush(connection_);
}

std::optional<RgbColor> X11ColorPick::ReadPixel(std::int16_t x, std::int16_t y) const {
    const auto image = Owned(xcb_get_image_reply, connection_,
                             xcb_get_image(connection_, XCB_IMAGE_FORMAT_Z_PIXMAP, root_, x, y, 1,
                                           1, ~std::uint32_t{0}));
    if (!image)
        return std::nullopt;
    const std::optional<XPixelFormat> format =
        PixelFormat(connection_, root_, image->depth, image->visual);
    if (!format)
        return std::nullopt;
    return DecodeXPixel(xcb_get_image_data(image.get()),
                        static_cast<std::size_t>(xcb_get_image_data_length(image.get())), *format);
}

bool X11ColorPick::nativeEventFilter(const QByteArray& eventType, void* message,
                                     qintptr* /*result*/) {
    if (!grabbed_ || eventType != "xcb_generic_event_t")
        return false;
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    switch (event->response_type & ~0x80) {
    case XCB_BUTTON_PRESS: {
        const auto* press = reinterpret_cast<const xcb_button_press_event_t*>(event);
        if (press->event != root_)
            return false;
        if (!heldButton_ && (press->detail == PickButton || press->detail == CancelButton)) {
            heldButton_ = press->detail;
            if (press->detail == PickButton)
                color_ = ReadPixel(press->root_x, press->root_y);
        }
        return true;
    }
    case XCB_BUTTON_RELEASE: {
        const auto* release = reinterpret_cast<const xcb_button_release_event_t*>(event);
        if (release->event != root_)
            return false;
        if (heldButton_ == release->detail) {
            Release();
            Finish(color_);
        }
        return true;
    }
    case XCB_KEY_PRESS: {
        const auto* key = reinterpret_cast<const xcb_key_press_event_t*>(event);
        if (key->event != root_)
            return false;
        if (std::find(escapeKeys_.begin(), escapeKeys_.end(), key->detail) != escapeKeys_.end()) {
            Release();
            Finish(std::nullopt);
        }
        return true;
    }
    default:
        return false;
    }
}

} // namespace dapplex
