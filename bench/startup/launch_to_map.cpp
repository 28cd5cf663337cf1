// Starts a program and reports how long it took until its top-level window with the given title
// was mapped on the X display, and its resident memory shortly after that. Listening for map
// events (rather than polling for the window) makes the figure exact to the event's arrival.
//
// Usage: launch_to_map TITLE SETTLE_MS PROGRAM [ARGUMENT ...]
// Prints "map_us=N rss_kib=N" and ends the program. Exit status 0 on success, 1 on failure.
#include "bench/xwindow/xwindow.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

// A sanitizer build of the program may take this long to show its window.
constexpr auto MapTimeout = std::chrono::seconds(60);

int Fail(const char* message, pid_t child) {
    std::fprintf(stderr, "launch_to_map: %s\n", message);
    if (child > 0)
        xwindow::Kill(child);
    return 1;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc < 4) {
        std::fprintf(stderr, "usage: launch_to_map TITLE SETTLE_MS PROGRAM [ARGUMENT ...]\n");
        return 1;
    }
    const std::string title = argv[1];
    const auto settle = std::chrono::milliseconds(std::atol(argv[2]));

    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection))
        return Fail("cannot connect to the X display", 0);
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (!xwindow::ListenForMaps(connection, root))
        return Fail("cannot listen on the root window", 0);

    const Clock::time_point launched = Clock::now();
    const pid_t child = xwindow::Launch(argv + 3);
    if (child < 0)
        return Fail("cannot fork", 0);

    std::optional<Clock::time_point> mapped;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!mapped) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !mapped) {
                const Clock::time_point arrived = Clock::now();
                if (xwindow::FindTitled(connection, map->window, title))
                    mapped = arrived;
            }
            std::free(event);
        }
        if (mapped)
            break;
        if (xcb_connection_has_error(connection))
            return Fail("lost the X display", child);
        if (xwindow::Ended(child))
            return Fail("the program ended before its window was mapped", 0);
        if (Clock::now() - launched > MapTimeout)
            return Fail("no window with that title was mapped in time", child);
        poll(&descriptor, 1, 100);
    }

    std::this_thread::sleep_for(settle);
    const std::optional<long> resident = xwindow::StatusKib(child, "VmRSS");
    if (!resident || xwindow::Ended(child))
        return Fail("the program ended before its memory could be read", 0);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);

    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(*mapped - launched);
    std::printf("map_us=%lld rss_kib=%ld\n", static_cast<long long>(micros.count()), *resident);
    return 0;
}
