#include "platform/linux/keeper/keeper.h"

#include "platform/linux/keeper/xtimestamp.h"
#include "platform/linux/xcbevent.h"
#include "platform/linux/xcbreply.h"
#include "platform/linux/xcbselectionowner.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <poll.h>
#include <string_view>
#include <utility>
#include <vector>

namespace dapplex {

namespace {

// The name of the keeper's window, for whoever lists the display's windows.
constexpr std::string_view WindowName = "dapplex-keep-clipboard";

// The most conversions one MULTIPLE request may ask for: far more than any client asks for at
// once (xfsettingsd asks for every target the keeper offers), and a bound on the work a
// request can make.
constexpr std::uint32_t MaxMultipleConversions = 64;

// Set in the type of an event another client sent (SendEvent) rather than the server.
constexpr std::uint8_t SentEventBit = 0x80;

using Event = XcbReply<xcb_generic_event_t>;

std::uint8_t KindOf(const xcb_generic_event_t& event) {
    return event.response_type & static_cast<std::uint8_t>(~SentEventBit);
}

bool SentByAClient(const xcb_generic_event_t& event) {
    return (event.response_type & SentEventBit) != 0;
}

// The next event, waiting at most until the deadline (with none, for as long as it takes);
// empty once the deadline has passed or the connection has closed.
Event NextEvent(xcb_connection_t* connection,
                std::optional<std::chrono::steady_clock::time_point> deadline) {
    for (;;) {
        if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
            return {event, &std::free};
        if (xcb_connection_has_error(connection))
            return {nullptr, &std::free};
        int timeout = -1;
        if (deadline) {
            const auto left = std::chrono::ceil<std::chrono::milliseconds>(
                *deadline - std::chrono::steady_clock::now());
            if (left.count() <= 0)
                return {nullptr, &std::free};
            timeout = static_cast<int>(left.count());
        }
        pollfd ready{xcb_get_file_descriptor(connection), POLLIN, 0};
        if (::poll(&ready, 1, timeout) < 0 && errno != EINTR)
            return {nullptr, &std::free};
    }
}

bool IsAscii(std::string_view text) {
    return std::all_of(text.begin(), text.end(),
                       [](char c) { return static_cast<unsigned char>(c) <= 0x7F; });
}

} // namespace

std::optional<KeeperAtoms> InternKeeperAtoms(xcb_connection_t* connection) {
    const std::array names = {"CLIPBOARD",
                              "CLIPBOARD_MANAGER",
                              "SAVE_TARGETS",
                              "TARGETS",
                              "MULTIPLE",
                              "TIMESTAMP",
                              "UTF8_STRING",
                              "TEXT",
                              "DAPPLEX_KEEPER_ANSWER"};
    std::array<xcb_intern_atom_cookie_t, names.size()> cookies{};
    for (std::size_t index = 0; index < names.size(); ++index)
        cookies[index] = xcb_intern_atom(
            connection, 0, static_cast<std::uint16_t>(std::strlen(names[index])), names[index]);
    std::array<xcb_atom_t, names.size()> atoms{};
    for (std::size_t index = 0; index < names.size(); ++index) {
        const auto reply = Owned(&xcb_intern_atom_reply, connection, cookies[index]);
        if (!reply)
            return std::nullopt;
        atoms[index] = reply->atom;
    }
    return KeeperAtoms{atoms[0], atoms[1], atoms[2], atoms[3], atoms[4],
                       atoms[5], atoms[6], atoms[7], atoms[8]};
}

Keeper::Keeper(xcb_connection_t* connection, const KeeperAtoms& atoms, std::string text)
    : connection_(connection)
    , atoms_(atoms)
    , text_(std::move(text))
    , ascii_(IsAscii(text_)) {}

std::optional<xcb_timestamp_t> Keeper::CreateWindow(const xcb_screen_t& screen) {
    window_ = xcb_generate_id(connection_);
    const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
    // An input-only window that is never mapped: nothing to see, nothing to focus. Naming it is
    // a property change, whose notification carries the server's time: requests are made with
    // such a time, as ICCCM asks, never with CurrentTime.
    xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window_, screen.root, -1, -1, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                      &events);
    xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                        XCB_ATOM_STRING, 8, static_cast<std::uint32_t>(WindowName.size()),
                        WindowName.data());
    xcb_flush(connection_);
    const auto deadline = Clock::now() + OwnerAnswerTime;
    while (const Event event = NextEvent(connection_, deadline)) {
        // Neither request has a reply: an error of either is claimed here, and means no window.
        if (event->response_type == 0)
            return std::nullopt;
        if (KindOf(*event) != XCB_PROPERTY_NOTIFY)
            continue;
        const auto& notify = *reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
        if (notify.window == window_ && notify.atom == XCB_ATOM_WM_NAME)
            return notify.time;
    }
    return std::nullopt;
}

// The answer to the keeper's own conversion of the clipboard to `target`: the property it was
// written into, None when refused, nothing when no answer came in time.
std::optional<xcb_atom_t> Keeper::AwaitConversion(xcb_atom_t target) {
    const auto deadline = Clock::now() + OwnerAnswerTime;
    while (const Event event = NextEvent(connection_, deadline)) {
        if (KindOf(*event) != XCB_SELECTION_NOTIFY)
            continue;
        const auto& notify = *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
        if (notify.requestor == window_ && notify.selection == atoms_.clipboard &&
            notify.target == target)
            return notify.property;
    }
    return std::nullopt;
}

KeeperAnswer Keeper::TakeOver(xcb_window_t owner, xcb_timestamp_t now) {
    const auto ownerOf = [this](xcb_get_selection_owner_cookie_t cookie) {
        const auto reply = Owned(&xcb_get_selection_owner_reply, connection_, cookie);
        return reply ? reply->owner : xcb_window_t{XCB_WINDOW_NONE};
    };
    // Only the program's window is asked: a client that copied since would be sent a request
    // it never expected, and some end on the error of answering a window that has gone.
    if (SelectionOwner(connection_, atoms_.clipboard) != owner)
        return KeeperAnswer::CopiedSince;
    // It tells when it took the clipboard (its TIMESTAMP).
    xcb_delete_property(connection_, window_, atoms_.answer);
    xcb_convert_selection(connection_, window_, atoms_.clipboard, atoms_.timestamp, atoms_.answer,
                          now);
    xcb_flush(connection_);
    // Whatever the answer, it has come before the keeper may end: whoever answered has written
    // into a window that still exists. The time and the owner are asked together.
    const std::optional<xcb_atom_t> answered = AwaitConversion(atoms_.timestamp);
    const auto timeCookie =
        xcb_get_property(connection_, 1, window_, atoms_.answer, XCB_ATOM_ANY, 0, 1);
    const auto ownerAfter = xcb_get_selection_owner(connection_, atoms_.clipboard);
    const auto time = Owned(&xcb_get_property_reply, connection_, timeCookie);
    // Whoever answered, the answer is the program's only if its window still owns the clipboard
    // now: ownership never comes back to a window that lost it.
    if (ownerOf(ownerAfter) != owner)
        return KeeperAnswer::CopiedSince;
    if (!answered || *answered == XCB_ATOM_NONE || !time || time->format != 32 ||
        xcb_get_property_value_length(time.get()) != 4 ||
        (time->type != XCB_ATOM_INTEGER && time->type != XCB_ATOM_CARDINAL))
        return KeeperAnswer::Failed;
    const xcb_timestamp_t ownersTime =
        *static_cast<const std::uint32_t*>(xcb_get_property_value(time.get()));
    // Taken with the program's own time, the clipboard is refused to the keeper once anyone
    // has copied since: the server ignores a take older than the last one.
    xcb_set_selection_owner(connection_, window_, atoms_.clipboard, ownersTime);
    if (SelectionOwner(connection_, atoms_.clipboard) != window_)
        return KeeperAnswer::CopiedSince;
    ownedSince_ = ownersTime;
    return KeeperAnswer::Kept;
}

void Keeper::AskManagerToSave() {
    if (SelectionOwner(connection_, atoms_.clipboardManager) == XCB_WINDOW_NONE)
        return;
    // No list of targets in the property: the manager saves every one the keeper offers. The
    // request bears the keeper's own time, which the manager takes the clipboard with in turn.
    xcb_delete_property(connection_, window_, atoms_.answer);
    xcb_convert_selection(connection_, window_, atoms_.clipboardManager, atoms_.saveTargets,
                          atoms_.answer, ownedSince_);
    xcb_flush(connection_);
    managerDeadline_ = Clock::now() + ManagerAnswerTime;
}

void Keeper::Serve() {
    // The manager asked to save the clipboard has taken it over but not answered yet: it may
    // still be working on the request, and a manager whose requestor goes away meanwhile drops
    // what it saved (xfsettingsd does).
    bool takenByManager = false;
    for (;;) {
        // Once the manager holds the clipboard, the keeper owns nothing that tells it of another
        // program's copy: it looks at the owner every little while instead, and ends at once.
        std::optional<Clock::time_point> wake = managerDeadline_;
        if (takenByManager && wake)
            wake = std::min(*wake, Clock::now() + OwnerLookInterval);
        const Event event = NextEvent(connection_, wake);
        if (!event) {
            if (xcb_connection_has_error(connection_))
                return;
            if (takenByManager) {
                if (Clock::now() >= *managerDeadline_ ||
                    SelectionOwner(connection_, atoms_.clipboard) !=
                        SelectionOwner(connection_, atoms_.clipboardManager))
                    return;
                continue;
            }
            // The manager did not answer in time: whatever it says later, the keeper keeps
            // the text.
            managerDeadline_.reset();
            continue;
        }
        switch (KindOf(*event)) {
        case XCB_SELECTION_REQUEST:
            // A request that the server did not send may name any window and property: ICCCM
            // owners answer only the server's.
            if (!SentByAClient(*event))
                Answer(*reinterpret_cast<const xcb_selection_request_event_t*>(event.get()));
            break;
        case XCB_SELECTION_CLEAR:
            if (!SentByAClient(*event) &&
                reinterpret_cast<const xcb_selection_clear_event_t*>(event.get())->selection ==
                    atoms_.clipboard) {
                // Another program's copy ends the keeper at once; the manager's taking over, once
                // the manager has answered.
                takenByManager =
                    managerDeadline_ && SelectionOwner(connection_, atoms_.clipboard) ==
                                            SelectionOwner(connection_, atoms_.clipboardManager);
                if (!takenByManager)
                    return;
            }
            break;
        case XCB_SELECTION_NOTIFY: {
            // The manager's answer is sent by the manager, as every answer to a conversion is.
            const auto& notify =
                *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (managerDeadline_ && notify.requestor == window_ &&
                notify.selection == atoms_.clipboardManager &&
                notify.target == atoms_.saveTargets) {
                managerDeadline_.reset();
                if (notify.property != XCB_ATOM_NONE || takenByManager)
                    return;
            }
            break;
        }
        default:
            // Property changes on the keeper's own window, among others. Every request whose
            // error matters is checked where it is made, so no error arrives here unclaimed.
            break;
        }
    }
}

void Keeper::Answer(const xcb_selection_request_event_t& request) {
    xcb_selection_notify_event_t notify = NotifyFor(request);
    // A request from before the keeper owned the clipboard is not for this text.
    const bool current = request.time == XCB_CURRENT_TIME || !TimeBefore(request.time, ownedSince_);
    if (request.selection == atoms_.clipboard && request.owner == window_ && current) {
        if (request.target == atoms_.multiple) {
            // MULTIPLE names the property that lists its conversions; without one it is refused.
            if (request.property != XCB_ATOM_NONE &&
                ConvertMultiple(request.requestor, request.property))
                notify.property = request.property;
        } else {
            // Clients from before the conventions of 1989 name no property; the target serves.
            const xcb_atom_t property =
                request.property != XCB_ATOM_NONE ? request.property : request.target;
            if (Convert(request.requestor, request.target, property))
                notify.property = property;
        }
    }
    // A requestor that has gone cannot be told; its error is claimed there.
    Succeeded(connection_, SendEvent(connection_, request.requestor, notify));
}

// Writes the text, or what is asked about it, into the requestor's property; false for a form
// not offered, or a property that could not be written.
bool Keeper::Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property) {
    const auto putText = [&](xcb_atom_t type) {
        return Put(requestor, property, type, 8, static_cast<std::uint32_t>(text_.size()),
                   text_.data());
    };
    if (target == atoms_.targets) {
        // STRING is Latin-1: offered only when the text reads the same in it.
        std::vector<xcb_atom_t> offered = {atoms_.targets,     atoms_.multiple,   atoms_.timestamp,
                                           atoms_.saveTargets, atoms_.utf8String, atoms_.text};
        if (ascii_)
            offered.push_back(XCB_ATOM_STRING);
        return Put(requestor, property, XCB_ATOM_ATOM, 32,
                   static_cast<std::uint32_t>(offered.size()), offered.data());
    }
    if (target == atoms_.timestamp)
        return Put(requestor, property, XCB_ATOM_INTEGER, 32, 1, &ownedSince_);
    if (target == atoms_.utf8String)
        return putText(atoms_.utf8String);
    if (target == XCB_ATOM_STRING && ascii_)
        return putText(XCB_ATOM_STRING);
    // TEXT lets the owner choose the encoding.
    if (target == atoms_.text)
        return putText(ascii_ ? xcb_atom_t{XCB_ATOM_STRING} : atoms_.utf8String);
    return false;
}

// ICCCM 2.6.2: the property holds pairs of a target and the property to convert it into, done
// in their order; a pair that fails has its property replaced by None, and the list is written
// back. Refused as a whole when the list cannot be read.
bool Keeper::ConvertMultiple(xcb_window_t requestor, xcb_atom_t property) {
    const auto list = Owned(&xcb_get_property_reply, connection_,
                            xcb_get_property(connection_, 0, requestor, property, XCB_ATOM_ANY, 0,
                                             2 * MaxMultipleConversions));
    if (!list || list->format != 32 || list->bytes_after != 0)
        return false;
    const auto* atoms = static_cast<const xcb_atom_t*>(xcb_get_property_value(list.get()));
    std::vector<xcb_atom_t> pairs(atoms, atoms + xcb_get_property_value_length(list.get()) /
                                                     sizeof(xcb_atom_t));
    if (pairs.empty() || pairs.size() % 2 != 0)
        return false;
    bool anyFailed = false;
    for (std::size_t index = 0; index < pairs.size(); index += 2) {
        const xcb_atom_t target = pairs[index];
        xcb_atom_t& into = pairs[index + 1];
        if (into == XCB_ATOM_NONE || target == atoms_.multiple ||
            !Convert(requestor, target, into)) {
            into = XCB_ATOM_NONE;
            anyFailed = true;
        }
    }
    return !anyFailed || Put(requestor, property, list->type, 32,
                             static_cast<std::uint32_t>(pairs.size()), pairs.data());
}

bool Keeper::Put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
                 std::uint32_t count, const void* data) {
    return Succeeded(connection_,
                     xcb_change_property_checked(connection_, XCB_PROP_MODE_REPLACE, requestor,
                                                 property, type, format, count, data));
}

} // namespace dapplex
