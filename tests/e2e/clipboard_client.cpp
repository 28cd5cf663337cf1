// An X client for the clipboard checks: it copies as another program would, and asks the
// clipboard's owner as a paste would, or as a careless or hostile client might.
//
// Usage (on the display $DISPLAY names):
//   clipboard_client own TEXT [--on-line] [--delay MS] [--tell-earlier MS]
//       copies TEXT: takes CLIPBOARD with a time from the server and serves TEXT (UTF8_STRING,
//       STRING, TEXT, with TARGETS and TIMESTAMP) until another client takes it (status 0).
//       --on-line waits first for a line on standard input, --delay then MS milliseconds;
//       --tell-earlier answers TIMESTAMP with a time MS milliseconds before the one it took the
//       clipboard at, as if another copy had come between.
//       Prints "owner WINDOW TIME" once it owns the clipboard, TIME the time it took it at.
//   clipboard_client convert TARGET [TIME]
//       converts CLIPBOARD to TARGET and writes what arrives to standard output. TIME is the
//       request's time: "now" (the server's, as a paste asks; the default), "current"
//       (CurrentTime), or "owned+N" / "owned-N", N milliseconds after or before the time at
//       which the owner took the clipboard (its TIMESTAMP), wrapping as X times do.
//   clipboard_client multiple TARGET...
//       converts CLIPBOARD to all the targets in one MULTIPLE request; prints a line for each,
//       "TARGET refused" or "TARGET TYPE TEXT", the text as it arrived.
//   clipboard_client sent-request TARGET
//       sends the owner a SelectionRequest of its own (SendEvent, not the server) asking it to
//       write TARGET into the property DAPPLEX_PROBE of the root window; then, once an ordinary
//       request has been answered, says whether the root window has that property.
//   clipboard_client manager MS
//       a clipboard manager as xfsettingsd is one: takes CLIPBOARD_MANAGER and prints "manager";
//       asked to save the clipboard (SAVE_TARGETS), reads the owner's UTF8_STRING, takes
//       CLIPBOARD over and prints "took", and only MS milliseconds later answers the request and
//       prints "answered"; then serves the text it saved until another client takes it.
// Every answer (SelectionNotify) must be the 32 bytes X sends with zeros past its fields.
// Status: 0 done, 1 no display or no answer in time, 2 usage, 3 refused, 4 an answer carried
// bytes past its fields, 5 the sent request was obeyed.
#include "platform/linux/xcbevent.h"
#include "platform/linux/xcbreply.h"
#include "platform/linux/xcbselectionowner.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <poll.h>
#include <string>
#include <string_view>
#include <thread>
#include <vector>
#include <xcb/xcb.h>

namespace {

using dapplex::Owned;
using dapplex::SelectionOwner;
using dapplex::XcbReply;
using Event = XcbReply<xcb_generic_event_t>;

enum Status { Done = 0, NoAnswer = 1, Usage = 2, Refused = 3, DirtyEvent = 4, Obeyed = 5 };

constexpr auto AnswerTime = std::chrono::seconds(10);

class Client {
public:
    Client()
        : connection_(xcb_connect(nullptr, nullptr), &xcb_disconnect) {}

    bool Open() {
        if (xcb_connection_has_error(connection_.get()))
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        window_ = xcb_generate_id(connection_.get());
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window_, root_, -1, -1, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK,
                          &events);
        clipboard_ = Atom("CLIPBOARD");
        return clipboard_ != XCB_ATOM_NONE;
    }

    xcb_connection_t* Get() const { return connection_.get(); }
    xcb_window_t Window() const { return window_; }
    xcb_window_t Root() const { return root_; }
    xcb_atom_t Clipboard() const { return clipboard_; }

    xcb_atom_t Atom(std::string_view name) {
        const auto reply =
            Owned(&xcb_intern_atom_reply, Get(),
                  xcb_intern_atom(Get(), 0, static_cast<std::uint16_t>(name.size()), name.data()));
        return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
    }

    std::string AtomName(xcb_atom_t atom) {
        const auto reply = Owned(&xcb_get_atom_name_reply, Get(), xcb_get_atom_name(Get(), atom));
        if (!reply)
            return "?";
        return {xcb_get_atom_name_name(reply.get()),
                static_cast<std::size_t>(xcb_get_atom_name_name_length(reply.get()))};
    }

    // The next event, for at most AnswerTime; empty when none came.
    Event NextEvent() {
        const auto deadline = std::chrono::steady_clock::now() + AnswerTime;
        for (;;) {
            if (xcb_generic_event_t* event = xcb_poll_for_event(Get()))
                return {event, &std::free};
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            if (xcb_connection_has_error(Get()) || left.count() <= 0)
                return {nullptr, &std::free};
            pollfd ready{xcb_get_file_descriptor(Get()), POLLIN, 0};
            ::poll(&ready, 1, static_cast<int>(left.count()) + 1);
        }
    }

    // The server's time now, from a property change on our window.
    std::optional<xcb_timestamp_t> ServerTime() {
        xcb_change_property(Get(), XCB_PROP_MODE_REPLACE, window_, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, 0, nullptr);
        xcb_flush(Get());
        while (const Event event = NextEvent()) {
            if ((event->response_type & 0x7F) == XCB_PROPERTY_NOTIFY)
                return reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->time;
        }
        return std::nullopt;
    }

    // Converts CLIPBOARD to target into property on our window and waits for the answer: the
    // property it names (None: refused), or nothing when no answer came. Notes an answer with
    // bytes past its fields.
    std::optional<xcb_atom_t> Convert(xcb_atom_t target, xcb_atom_t property,
                                      xcb_timestamp_t time) {
        xcb_convert_selection(Get(), window_, clipboard_, target, property, time);
        xcb_flush(Get());
        while (const Event event = NextEvent()) {
            if ((event->response_type & 0x7F) != XCB_SELECTION_NOTIFY)
                continue;
            const auto* bytes = reinterpret_cast<const unsigned char*>(event.get());
            for (std::size_t index = sizeof(xcb_selection_notify_event_t); index < 32; ++index)
                dirty_ = dirty_ || bytes[index] != 0;
            const auto& notify =
                *reinterpret_cast<const xcb_selection_notify_event_t*>(event.get());
            if (notify.requestor == window_ && notify.target == target)
                return notify.property;
        }
        return std::nullopt;
    }

    // The property on a window, as its type and bytes; deleted once read.
    std::optional<std::pair<xcb_atom_t, std::string>> Take(xcb_window_t window,
                                                           xcb_atom_t property) {
        const auto reply =
            Owned(&xcb_get_property_reply, Get(),
                  xcb_get_property(Get(), 1, window, property, XCB_ATOM_ANY, 0, 1 << 16));
        if (!reply || reply->type == XCB_ATOM_NONE)
            return std::nullopt;
        return std::pair{
            reply->type,
            std::string(static_cast<const char*>(xcb_get_property_value(reply.get())),
                        static_cast<std::size_t>(xcb_get_property_value_length(reply.get())))};
    }

    bool Dirty() const { return dirty_; }

private:
    std::unique_ptr<xcb_connection_t, decltype(&xcb_disconnect)> connection_;
    xcb_window_t root_ = XCB_WINDOW_NONE;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    bool dirty_ = false;
};

// Serves text as the clipboard's owner until another client takes it; TIMESTAMP says told.
int Serve(Client& client, const std::string& text, xcb_timestamp_t told) {
    xcb_connection_t* connection = client.Get();
    const xcb_atom_t targets = client.Atom("TARGETS");
    const xcb_atom_t timestamp = client.Atom("TIMESTAMP");
    const xcb_atom_t utf8 = client.Atom("UTF8_STRING");
    const xcb_atom_t textAtom = client.Atom("TEXT");
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
        const Event event(raw, &std::free);
        const std::uint8_t kind = event->response_type & 0x7F;
        if (kind == XCB_SELECTION_CLEAR)
            return Done;
        if (kind != XCB_SELECTION_REQUEST)
            continue;
        const auto& request = *reinterpret_cast<const xcb_selection_request_event_t*>(raw);
        xcb_selection_notify_event_t notify = dapplex::NotifyFor(request);
        notify.property = request.property;
        if (request.target == targets) {
            const std::vector<xcb_atom_t> offered = {targets, timestamp, utf8, textAtom,
                                                     XCB_ATOM_STRING};
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, XCB_ATOM_ATOM, 32,
                                static_cast<std::uint32_t>(offered.size()), offered.data());
        } else if (request.target == timestamp) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property, XCB_ATOM_INTEGER, 32, 1, &told);
        } else if (request.target == utf8 || request.target == textAtom ||
                   request.target == XCB_ATOM_STRING) {
            xcb_change_property(connection, XCB_PROP_MODE_REPLACE, request.requestor,
                                request.property,
                                request.target == utf8 ? utf8 : xcb_atom_t{XCB_ATOM_STRING}, 8,
                                static_cast<std::uint32_t>(text.size()), text.data());
        } else {
            notify.property = XCB_ATOM_NONE;
        }
        dapplex::Succeeded(connection, dapplex::SendEvent(connection, request.requestor, notify));
    }
    return Done;
}

int Own(Client& client, const std::string& text, bool onLine, int delayMilliseconds,
        std::uint32_t toldEarlier) {
    if (onLine) {
        std::string line;
        std::getline(std::cin, line);
    }
    if (delayMilliseconds > 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMilliseconds));
    const std::optional<xcb_timestamp_t> time = client.ServerTime();
    if (!time)
        return NoAnswer;
    xcb_connection_t* connection = client.Get();
    xcb_set_selection_owner(connection, client.Window(), client.Clipboard(), *time);
    if (SelectionOwner(connection, client.Clipboard()) != client.Window())
        return Refused;
    std::printf("owner 0x%x %u\n", client.Window(), *time);
    std::fflush(stdout);
    return Serve(client, text, *time - toldEarlier);
}

// Saves the clipboard when asked, taking it over before it answers.
int Manager(Client& client, int answerDelayMilliseconds) {
    xcb_connection_t* connection = client.Get();
    const xcb_atom_t manager = client.Atom("CLIPBOARD_MANAGER");
    const xcb_atom_t saveTargets = client.Atom("SAVE_TARGETS");
    const std::optional<xcb_timestamp_t> time = client.ServerTime();
    if (!time)
        return NoAnswer;
    xcb_set_selection_owner(connection, client.Window(), manager, *time);
    if (SelectionOwner(connection, manager) != client.Window())
        return Refused;
    std::printf("manager\n");
    std::fflush(stdout);
    while (xcb_generic_event_t* raw = xcb_wait_for_event(connection)) {
        const Event event(raw, &std::free);
        if ((event->response_type & 0x7F) != XCB_SELECTION_REQUEST)
            continue;
        const auto request = *reinterpret_cast<const xcb_selection_request_event_t*>(raw);
        xcb_selection_notify_event_t notify = dapplex::NotifyFor(request);
        if (request.selection != manager || request.target != saveTargets) {
            dapplex::Succeeded(connection,
                               dapplex::SendEvent(connection, request.requestor, notify));
            continue;
        }
        const xcb_atom_t property = client.Atom("DAPPLEX_MANAGER");
        const std::optional<xcb_atom_t> answered =
            client.Convert(client.Atom("UTF8_STRING"), property, request.time);
        const auto saved = answered && *answered != XCB_ATOM_NONE
                               ? client.Take(client.Window(), *answered)
                               : std::nullopt;
        if (!saved)
            return NoAnswer;
        xcb_set_selection_owner(connection, client.Window(), client.Clipboard(), request.time);
        if (SelectionOwner(connection, client.Clipboard()) != client.Window())
            return Refused;
        std::printf("took\n");
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::milliseconds(answerDelayMilliseconds));
        notify.property = request.property;
        if (!dapplex::Succeeded(connection,
                                dapplex::SendEvent(connection, request.requestor, notify)))
            return NoAnswer;
        std::printf("answered\n");
        std::fflush(stdout);
        return Serve(client, saved->second, request.time);
    }
    return NoAnswer;
}

// The request's time, as the command line names it.
std::optional<xcb_timestamp_t> RequestTime(Client& client, std::string_view time) {
    if (time == "now")
        return client.ServerTime();
    if (time == "current")
        return XCB_CURRENT_TIME;
    if (time.rfind("owned", 0) != 0 || time.size() < 7 || (time[5] != '+' && time[5] != '-'))
        return std::nullopt;
    const std::uint32_t offset =
        static_cast<std::uint32_t>(std::strtoul(std::string(time.substr(6)).c_str(), nullptr, 10));
    const xcb_atom_t property = client.Atom("DAPPLEX_CLIENT");
    const std::optional<xcb_timestamp_t> now = client.ServerTime();
    if (!now || client.Convert(client.Atom("TIMESTAMP"), property, *now).value_or(XCB_ATOM_NONE) ==
                    XCB_ATOM_NONE)
        return std::nullopt;
    const auto owned = client.Take(client.Window(), property);
    if (!owned || owned->second.size() != 4)
        return std::nullopt;
    std::uint32_t ownedSince = 0;
    std::memcpy(&ownedSince, owned->second.data(), 4);
    return time[5] == '+' ? ownedSince + offset : ownedSince - offset;
}

// What the answer to a conversion says: Done when there is something to read.
Status Judged(const Client& client, const std::optional<xcb_atom_t>& answered) {
    if (!answered)
        return NoAnswer;
    if (client.Dirty())
        return DirtyEvent;
    return *answered == XCB_ATOM_NONE ? Refused : Done;
}

int Convert(Client& client, const std::string& targetName, std::string_view timeName) {
    const std::optional<xcb_timestamp_t> time = RequestTime(client, timeName);
    if (!time)
        return NoAnswer;
    const xcb_atom_t property = client.Atom("DAPPLEX_CLIENT");
    const std::optional<xcb_atom_t> answered =
        client.Convert(client.Atom(targetName), property, *time);
    if (const Status status = Judged(client, answered); status != Done)
        return status;
    const auto data = client.Take(client.Window(), *answered);
    if (data)
        std::fwrite(data->second.data(), 1, data->second.size(), stdout);
    return Done;
}

int Multiple(Client& client, const std::vector<std::string>& targetNames) {
    std::vector<xcb_atom_t> pairs;
    for (std::size_t index = 0; index < targetNames.size(); ++index) {
        pairs.push_back(client.Atom(targetNames[index]));
        pairs.push_back(client.Atom("DAPPLEX_CLIENT_" + std::to_string(index)));
    }
    const xcb_atom_t list = client.Atom("DAPPLEX_CLIENT");
    xcb_change_property(client.Get(), XCB_PROP_MODE_REPLACE, client.Window(), list,
                        client.Atom("ATOM_PAIR"), 32, static_cast<std::uint32_t>(pairs.size()),
                        pairs.data());
    const std::optional<xcb_timestamp_t> now = client.ServerTime();
    if (!now)
        return NoAnswer;
    if (const Status status = Judged(client, client.Convert(client.Atom("MULTIPLE"), list, *now));
        status != Done)
        return status;
    const auto written = client.Take(client.Window(), list);
    if (!written || written->second.size() != pairs.size() * sizeof(xcb_atom_t))
        return Refused;
    std::memcpy(pairs.data(), written->second.data(), written->second.size());
    for (std::size_t index = 0; index < targetNames.size(); ++index) {
        const auto data = pairs[2 * index + 1] == XCB_ATOM_NONE
                              ? std::nullopt
                              : client.Take(client.Window(), pairs[2 * index + 1]);
        if (!data)
            std::printf("%s refused\n", targetNames[index].c_str());
        else
            std::printf("%s %s %s\n", targetNames[index].c_str(),
                        client.AtomName(data->first).c_str(), data->second.c_str());
    }
    return Done;
}

int SentRequest(Client& client, const std::string& targetName) {
    const xcb_window_t owner = SelectionOwner(client.Get(), client.Clipboard());
    const xcb_atom_t probe = client.Atom("DAPPLEX_PROBE");
    xcb_delete_property(client.Get(), client.Root(), probe);
    const std::optional<xcb_timestamp_t> now = client.ServerTime();
    if (owner == XCB_WINDOW_NONE || !now)
        return NoAnswer;
    xcb_selection_request_event_t request{};
    request.response_type = XCB_SELECTION_REQUEST;
    request.time = *now;
    request.owner = owner;
    request.requestor = client.Root();
    request.selection = client.Clipboard();
    request.target = client.Atom(targetName);
    request.property = probe;
    if (!dapplex::Succeeded(client.Get(), dapplex::SendEvent(client.Get(), owner, request)))
        return NoAnswer;
    // The owner handles its events in order: once it has answered this, it has seen that.
    if (!client.Convert(client.Atom("TARGETS"), client.Atom("DAPPLEX_CLIENT"), *now))
        return NoAnswer;
    if (client.Take(client.Root(), probe)) {
        std::printf("the owner wrote into the root window's DAPPLEX_PROBE\n");
        return Obeyed;
    }
    return Done;
}

} // namespace

int main(int argc, char* argv[]) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.size() < 2) {
        std::fprintf(stderr,
                     "usage: clipboard_client own TEXT [--on-line] [--delay MS] | convert "
                     "TARGET [TIME] | multiple TARGET... | sent-request TARGET | manager MS\n");
        return Usage;
    }
    Client client;
    if (!client.Open()) {
        std::fprintf(stderr, "clipboard_client: cannot open the display\n");
        return NoAnswer;
    }
    const std::string& command = words[0];
    if (command == "own") {
        bool onLine = false;
        int delay = 0;
        std::uint32_t earlier = 0;
        for (std::size_t index = 2; index < words.size(); ++index) {
            if (words[index] == "--on-line")
                onLine = true;
            else if (words[index] == "--delay" && index + 1 < words.size())
                delay = std::atoi(words[++index].c_str());
            else if (words[index] == "--tell-earlier" && index + 1 < words.size())
                earlier = static_cast<std::uint32_t>(std::atoi(words[++index].c_str()));
            else
                return Usage;
        }
        return Own(client, words[1], onLine, delay, earlier);
    }
    if (command == "convert" && words.size() <= 3)
        return Convert(client, words[1], words.size() == 3 ? words[2] : "now");
    if (command == "multiple")
        return Multiple(client, {words.begin() + 1, words.end()});
    if (command == "manager" && words.size() == 2)
        return Manager(client, std::atoi(words[1].c_str()));
    if (command == "sent-request" && words.size() == 2)
        return SentRequest(client, words[1]);
    return Usage;
}
