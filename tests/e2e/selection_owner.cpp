// Prints the window that owns the named X selection (as 0x... in hexadecimal), or "none", for
// the end-to-end checks: X11 has no standard tool that tells.
//
// Usage: selection_owner SELECTION   (on the display $DISPLAY names)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <xcb/xcb.h>

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: selection_owner SELECTION\n");
        return 2;
    }
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, nullptr), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get())) {
        std::fprintf(stderr, "selection_owner: cannot open the display\n");
        return 1;
    }
    const char* name = argv[1];
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection.get(),
                              xcb_intern_atom(connection.get(), 0,
                                              static_cast<std::uint16_t>(std::strlen(name)), name),
                              nullptr),
        &std::free);
    const std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)> owner(
        atom ? xcb_get_selection_owner_reply(
                   connection.get(), xcb_get_selection_owner(connection.get(), atom->atom), nullptr)
             : nullptr,
        &std::free);
    if (!owner)
        return 1;
    if (owner->owner == XCB_WINDOW_NONE)
        std::printf("none\n");
    else
        std::printf("0x%x\n", owner->owner);
    return 0;
}
