// dapplex-keep-clipboard: keeps a text on the X11 clipboard after the program that put it there
// has ended. On X11 the program that copied serves the text itself, so without a clipboard
// manager the text goes with it; Dapplex starts this helper, detached, as it ends.
//
// Reads the text (UTF-8) from standard input, takes the CLIPBOARD selection with a window that is
// never mapped, and serves the text as plain text until another client takes the selection or
// the display connection closes. It has no options: it is started by the program only.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

namespace {

// The most text kept: far above any tag, and small enough for one property change on any
// server, so the helper never needs incremental transfers.
constexpr std::size_t MaxTextBytes = 64 * 1024;

// The name of the helper's window, for whoever lists the display's windows.
constexpr std::string_view WindowName = "dapplex-keep-clipboard";

enum ExitStatus { Done = 0, NoDisplay = 1, NoText = 2 };

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

std::optional<std::string> ReadText(int fd) {
    std::string text;
    std::array<char, 4096> chunk{};
    for (;;) {
        const ssize_t got = ::read(fd, chunk.data(), chunk.size());
        if (got == 0)
            return text;
        if (got < 0)
            return std::nullopt;
        text.append(chunk.data(), static_cast<std::size_t>(got));
        if (text.size() > MaxTextBytes)
            return std::nullopt;
    }
}

bool IsAscii(std::string_view text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) > 0x7F)
            return false;
    }
    return true;
}

struct Atoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t timestamp = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
};

std::optional<Atoms> InternAtoms(xcb_connection_t* connection) {
    const std::array names = {"CLIPBOARD", "TARGETS", "TIMESTAMP", "UTF8_STRING", "TEXT"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t index = 0; index < names.size(); ++index)
        cookies[index] = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])), names[index]);
    std::array<xcb_atom_t, names.size()> atoms{};
    for (std::size_t index = 0; index < names.size(); ++index) {
        const XcbReply<xcb_intern_atom_reply_t> reply(
            xcb_intern_atom_reply(connection, cookies[index], nullptr), &std::free);
        if (!reply)
            return std::nullopt;
        atoms[index] = reply->atom;
    }
    return Atoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4]};
}

// Names the window. The selection is taken with a time from the server, as the X conventions
// ask, and naming the window is a property change whose notification carries that time.
std::optional<xcb_timestamp_t> NameWindow(xcb_connection_t* connection, xcb_window_t window) {
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(WindowName.size()),
                        WindowName.data());
    xcb_flush(connection);
    while (xcb_generic_event_t* event = xcb_wait_for_event(connection)) {
        const XcbReply<xcb_generic_event_t> owned(event, &std::free);
        if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
            return reinterpret_cast<xcb_property_notify_event_t*>(event)->time;
    }
    return std::nullopt;
}

class Keeper {
public:
    Keeper(xcb_connection_t* connection, const Atoms& atoms, std::string text)
        : connection_(connection)
        , atoms_(atoms)
        , text_(std::move(text))
        , ascii_(IsAscii(text_)) {}

    // Creates the window and takes the clipboard; false if the display would not give it.
    bool TakeClipboard(const xcb_screen_t& screen) {
        window_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        // An input-only window that is never mapped: nothing to see, nothing to focus.
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.root, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        const std::optional<xcb_timestamp_t> time = NameWindow(connection_, window_);
        if (!time)
            return false;
        ownedSince_ = *time;
        xcb_set_selection_owner(connection_, window_, atoms_.clipboard, ownedSince_);
        const XcbReply<xcb_get_selection_owner_reply_t> owner(
            xcb_get_selection_owner_reply(
                connection_, xcb_get_selection_owner(connection_, atoms_.clipboard), nullptr),
            &std::free);
        return owner && owner->owner == window_;
    }

    // Answers requests until another client takes the clipboard or the connection closes.
    void Serve() {
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const XcbReply<xcb_generic_event_t> owned(event, &std::free);
            switch (event->response_type & 0x7F) {
            case XCB_SELECTION_REQUEST:
                Answer(*reinterpret_cast<xcb_selection_request_event_t*>(event));
                break;
            case XCB_SELECTION_CLEAR:
                if (reinterpret_cast<xcb_selection_clear_event_t*>(event)->selection ==
                    atoms_.clipboard)
                    return;
                break;
            default:
                // Errors about requestors that went away while being answered, among others.
                break;
            }
        }
    }

private:
    // Writes the answer into the requestor's property; returns false for a form not offered.
    bool Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
        const auto put = [&](xcb_atom_t type, std::uint8_t format, std::uint32_t count,
                             const void* data) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, requestor, property, type,
                                format, count, data);
            return true;
        };
        const auto putText = [&](xcb_atom_t type) {
            return put(type, 8, static_cast<std::uint32_t>(text_.size()), text_.data());
        };
        if (target == atoms_.targets) {
            // STRING is Latin-1: offered only when the text reads the same in it.
            std::vector<xcb_atom_t> offered = {atoms_.targets, atoms_.timestamp, atoms_.utf8String,
                                               atoms_.text};
            if (ascii_)
                offered.push_back(XCB_ATOM_STRING);
            return put(XCB_ATOM_ATOM, 32, static_cast<std::uint32_t>(offered.size()),
                       offered.data());
        }
        if (target == atoms_.timestamp)
            return put(XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
        if (target == atoms_.utf8String)
            return putText(atoms_.utf8String);
        if (target == XCB_ATOM_STRING && ascii_)
            return putText(XCB_ATOM_STRING);
        // TEXT lets the owner choose the encoding.
        if (target == atoms_.text)
            return putText(ascii_ ? xcb_atom_t{XCB_ATOM_STRING} : atoms_.utf8String);
        return false;
    }

    void Answer(const xcb_selection_request_event_t& request) {
        xcb_selection_notify_event_t notify{};
        notify.response_type = XCB_SELECTION_NOTIFY;
        notify.time = request.time;
        notify.requestor = request.requestor;
        notify.selection = request.selection;
        notify.target = request.target;
        notify.property = XCB_ATOM_NONE;
        // A request from before the helper owned the clipboard is not for this text.
        const bool current = request.time == XCB_CURRENT_TIME || request.time >= ownedSince_;
        // Clients from before the conventions of 1989 name no property; the target serves.
        const xcb_atom_t property =
            request.property != XCB_ATOM_NONE ? request.property : request.target;
        if (request.selection == atoms_.clipboard && request.owner == window_ && current &&
            Convert(request.requestor, request.target, property))
            notify.property = property;
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&notify));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    Atoms atoms_;
    std::string text_;
    bool ascii_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
};

int Keep(std::string text) {
    int screenNumber = 0;
    const std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection(
        xcb_connect(nullptr, &screenNumber), &xcb_disconnect);
    if (xcb_connection_has_error(connection.get()))
        return NoDisplay;
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection.get()));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index)
        xcb_screen_next(&screens);
    const std::optional<Atoms> atoms = InternAtoms(connection.get());
    if (screens.rem == 0 || !atoms)
        return NoDisplay;

    Keeper keeper(connection.get(), *atoms, std::move(text));
    if (!keeper.TakeClipboard(*screens.data))
        return NoDisplay;
    keeper.Serve();
    return Done;
}

} // namespace

int main() {
    std::optional<std::string> text = ReadText(STDIN_FILENO);
    if (!text || text->empty())
        return NoText;
    return Keep(std::move(*text));
}
