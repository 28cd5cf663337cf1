// Starts a program and measures, from outside, how its window answers the window manager, as a
// desktop sees it:
//   pings  for the first 10 s after the window maps, sends the window manager's ping
//          (_NET_WM_PING) again as soon as each is answered, and reports the longest wait for an
//          answer (how long the window's thread went without handling events), and the
//          program's peak resident memory over that time
//   close  asks the window to close as a window manager does (WM_DELETE_WINDOW) a moment after
//          it maps, and reports how long until the window was gone and the process had ended
//
// Usage: wm_probe pings TITLE PROGRAM [ARGUMENT ...]
//          prints "map_ms=N longest_ping_ms=N pings=N peak_rss_kib=N"
//        wm_probe close TITLE DELAY_MS PROGRAM [ARGUMENT ...]
//          prints "map_ms=N gone_ms=N ended_ms=N status=N"
// Exit status 0 when the figures were taken, 1 otherwise.
#include "bench/xwindow/xwindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;
using xwindow::Owned;

// A sanitizer build of the program may take this long to show its window.
constexpr auto MapTimeout = std::chrono::seconds(60);
// Pings are sent for this long after the window maps, and the peak memory is read then: long
// enough for all but the slowest documents to have arrived.
constexpr auto PingPeriod = std::chrono::seconds(10);
// An answer that takes longer than this is no answer: the program is hung.
constexpr auto AnswerTimeout = std::chrono::seconds(30);
// After a close, the process gets this long to end.
constexpr auto EndTimeout = std::chrono::seconds(30);

double Milliseconds(Clock::duration duration) {
    return std::chrono::duration<double, std::milli>(duration).count();
}

struct Session {
    xcb_connection_t* connection = nullptr;
    xcb_window_t root = 0;
    xcb_atom_t protocols = 0;
    xcb_atom_t ping = 0;
    xcb_atom_t deleteWindow = 0;
    pid_t child = -1;
    Clock::time_point launched;
};

int Fail(const Session& session, const char* message) {
    std::fprintf(stderr, "wm_probe: %s\n", message);
    if (session.child > 0 && !xwindow::Ended(session.child))
        xwindow::Kill(session.child);
    return 1;
}

// Waits up to timeout for the next event, or returns nullptr.
xcb_generic_event_t* NextEvent(xcb_connection_t* connection, std::chrono::milliseconds timeout) {
    if (xcb_generic_event_t* event = xcb_poll_for_event(connection))
        return event;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    poll(&descriptor, 1, int(timeout.count()));
    return xcb_poll_for_event(connection);
}

// The program's window once it maps (its time in mapped), or nothing.
std::optional<xcb_window_t> AwaitMap(Session& session, const std::string& title,
                                     Clock::time_point& mapped) {
    while (Clock::now() - session.launched < MapTimeout) {
        if (xwindow::Ended(session.child))
            return std::nullopt;
        xcb_generic_event_t* event = NextEvent(session.connection, std::chrono::milliseconds(20));
        if (event == nullptr)
            continue;
        std::optional<xcb_window_t> window;
        if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY) {
            const Clock::time_point arrived = Clock::now();
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            window = xwindow::FindTitled(session.connection, map->window, title);
            if (window)
                mapped = arrived;
        }
        std::free(event);
        if (window)
            return window;
    }
    return std::nullopt;
}

void SendProtocol(const Session& session, xcb_window_t window, xcb_atom_t protocol,
                  uint32_t stamp) {
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = session.protocols;
    message.data.data32[0] = protocol;
    message.data.data32[1] = stamp;
    message.data.data32[2] = window;
    xcb_send_event(session.connection, 0, window, XCB_EVENT_MASK_NO_EVENT,
                   reinterpret_cast<const char*>(&message));
    xcb_flush(session.connection);
}

// Waits for the answer to the ping stamped stamp; its time, or nothing.
std::optional<Clock::time_point> AwaitPong(const Session& session, uint32_t stamp) {
    const Clock::time_point sent = Clock::now();
    while (Clock::now() - sent < AnswerTimeout) {
        xcb_generic_event_t* event = NextEvent(session.connection, std::chrono::milliseconds(5));
        if (event == nullptr) {
            if (xwindow::Ended(session.child))
                return std::nullopt;
            continue;
        }
        bool answered = false;
        if ((event->response_type & 0x7f) == XCB_CLIENT_MESSAGE) {
            const auto* message = reinterpret_cast<xcb_client_message_event_t*>(event);
            answered = message->data.data32[0] == session.ping &&
                       message->data.data32[1] == stamp && message->window == session.root;
        }
        std::free(event);
        if (answered)
            return Clock::now();
    }
    return std::nullopt;
}

int Pings(Session& session, xcb_window_t window, Clock::time_point mapped) {
    Clock::duration longest{};
    int pings = 0;
    for (uint32_t stamp = 1; Clock::now() - mapped < PingPeriod; ++stamp) {
        const Clock::time_point sent = Clock::now();
        SendProtocol(session, window, session.ping, stamp);
        const std::optional<Clock::time_point> answered = AwaitPong(session, stamp);
        if (!answered)
            return Fail(session, "a ping went unanswered");
        longest = std::max(longest, *answered - sent);
        ++pings;
    }
    const std::optional<long> peak = xwindow::StatusKib(session.child, "VmHWM");
    if (!peak || xwindow::Ended(session.child))
        return Fail(session, "the program ended before its memory could be read");
    xwindow::Kill(session.child);
    std::printf("map_ms=%.1f longest_ping_ms=%.1f pings=%d peak_rss_kib=%ld\n",
                Milliseconds(mapped - session.launched), Milliseconds(longest), pings, *peak);
    return 0;
}

int Close(Session& session, xcb_window_t window, Clock::time_point mapped,
          std::chrono::milliseconds delay) {
    // The window's own unmap and destruction are reported to whoever listens on it.
    const uint32_t mask = XCB_EVENT_MASK_STRUCTURE_NOTIFY;
    xcb_change_window_attributes(session.connection, window, XCB_CW_EVENT_MASK, &mask);
    xcb_flush(session.connection);
    std::this_thread::sleep_until(mapped + delay);
    const Clock::time_point asked = Clock::now();
    SendProtocol(session, window, session.deleteWindow, XCB_CURRENT_TIME);

    std::optional<Clock::time_point> gone;
    std::optional<Clock::time_point> ended;
    int status = 0;
    while ((!gone || !ended) && Clock::now() - asked < EndTimeout) {
        xcb_generic_event_t* event = NextEvent(session.connection, std::chrono::milliseconds(1));
        const Clock::time_point now = Clock::now();
        if (event != nullptr) {
            const auto kind = event->response_type & 0x7f;
            const auto* unmap = reinterpret_cast<xcb_unmap_notify_event_t*>(event);
            const auto* destroy = reinterpret_cast<xcb_destroy_notify_event_t*>(event);
            if ((kind == XCB_UNMAP_NOTIFY && unmap->window == window) ||
                (kind == XCB_DESTROY_NOTIFY && destroy->window == window)) {
                gone = gone.value_or(now);
            }
            std::free(event);
        }
        if (!ended && xwindow::Ended(session.child, &status)) {
            ended = now;
            // A process that ends takes its windows with it.
            gone = gone.value_or(now);
        }
    }
    if (!ended)
        return Fail(session, "the program did not end after its window was closed");
    std::printf("map_ms=%.1f gone_ms=%.1f ended_ms=%.1f status=%d\n",
                Milliseconds(mapped - session.launched), Milliseconds(*gone - asked),
                Milliseconds(*ended - asked), WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return 0;
}

int Usage() {
    std::fprintf(stderr, "usage: wm_probe pings TITLE PROGRAM [ARGUMENT ...]\n"
                         "       wm_probe close TITLE DELAY_MS PROGRAM [ARGUMENT ...]\n");
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4)
        return Usage();
    const std::string mode = argv[1];
    const std::string title = argv[2];
    int first = 3;
    std::chrono::milliseconds delay{};
    if (mode == "close") {
        if (argc < 5)
            return Usage();
        delay = std::chrono::milliseconds(std::atol(argv[3]));
        first = 4;
    } else if (mode != "pings") {
        return Usage();
    }

    Session session;
    session.connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(session.connection))
        return Fail(session, "cannot connect to the X display");
    session.root = xcb_setup_roots_iterator(xcb_get_setup(session.connection)).data->root;
    session.protocols = xwindow::Atom(session.connection, "WM_PROTOCOLS");
    session.ping = xwindow::Atom(session.connection, "_NET_WM_PING");
    session.deleteWindow = xwindow::Atom(session.connection, "WM_DELETE_WINDOW");
    // Answers to pings go to the root, to those listening for its structure.
    if (!xwindow::ListenForMaps(session.connection, session.root, XCB_EVENT_MASK_STRUCTURE_NOTIFY))
        return Fail(session, "cannot listen on the root window");

    session.launched = Clock::now();
    session.child = xwindow::Launch(argv + first);
    if (session.child < 0)
        return Fail(session, "cannot start the program");
    Clock::time_point mapped;
    const std::optional<xcb_window_t> window = AwaitMap(session, title, mapped);
    if (!window)
        return Fail(session, "no window with that title was mapped in time");
    const int result =
        mode == "pings" ? Pings(session, *window, mapped) : Close(session, *window, mapped, delay);
    xcb_disconnect(session.connection);
    return result;
}
