// Starts a program and reports how long it took until its top-level window with the given title
// was mapped on the X display, and its resident memory shortly after that. Listening for map
// events (rather than polling for the window) makes the figure exact to the event's arrival.
//
// Usage: launch_to_map TITLE SETTLE_MS PROGRAM [ARGUMENT ...]
// Prints "map_us=N rss_kib=N" and ends the program. Exit status 0 on success, 1 on failure.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <optional>
#include <poll.h>
#include <signal.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

using Clock = std::chrono::steady_clock;

// A sanitizer build of the program may take this long to show its window.
constexpr auto MapTimeout = std::chrono::seconds(60);
// Titles are searched this deep below a mapped top-level window (window manager frames nest).
constexpr int FrameDepth = 4;

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> Owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

struct Atoms {
    xcb_atom_t netWmName;
    xcb_atom_t utf8String;
};

std::string WindowTitle(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window) {
    for (const auto& [property, type] :
         {std::pair{atoms.netWmName, atoms.utf8String},
          std::pair{xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_ATOM_STRING}}}) {
        auto reply = Owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
    }
    return {};
}

bool HoldsTitle(xcb_connection_t* connection, const Atoms& atoms, xcb_window_t window,
                const std::string& title, int depth) {
    if (WindowTitle(connection, atoms, window) == title)
        return true;
    if (depth == 0)
        return false;
    auto tree =
        Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return false;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index)
        if (HoldsTitle(connection, atoms, children[index], title, depth - 1))
            return true;
    return false;
}

std::optional<long> ResidentKib(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return std::strtol(line.c_str() + 6, nullptr, 10);
    return std::nullopt;
}

bool Exited(pid_t pid) {
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == pid;
}

int Fail(const char* message, pid_t child) {
    std::fprintf(stderr, "launch_to_map: %s\n", message);
    if (child > 0) {
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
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
    const Atoms atoms{Atom(connection, "_NET_WM_NAME"), Atom(connection, "UTF8_STRING")};
    // Top-level windows, or the frames a window manager puts around them, are the root's
    // children: their maps are reported to whoever listens on the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    auto check =
        Owned(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, root, XCB_CW_EVENT_MASK, &mask)));
    if (check)
        return Fail("cannot listen on the root window", 0);

    const Clock::time_point launched = Clock::now();
    const pid_t child = fork();
    if (child < 0)
        return Fail("cannot fork", 0);
    if (child == 0) {
        execvp(argv[3], argv + 3);
        std::perror(argv[3]);
        _exit(127);
    }

    std::optional<Clock::time_point> mapped;
    pollfd descriptor{xcb_get_file_descriptor(connection), POLLIN, 0};
    while (!mapped) {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection)) {
            const auto* map = reinterpret_cast<xcb_map_notify_event_t*>(event);
            if ((event->response_type & 0x7f) == XCB_MAP_NOTIFY && !mapped) {
                const Clock::time_point arrived = Clock::now();
                if (HoldsTitle(connection, atoms, map->window, title, FrameDepth))
                    mapped = arrived;
            }
            std::free(event);
        }
        if (mapped)
            break;
        if (xcb_connection_has_error(connection))
            return Fail("lost the X display", child);
        if (Exited(child))
            return Fail("the program ended before its window was mapped", 0);
        if (Clock::now() - launched > MapTimeout)
            return Fail("no window with that title was mapped in time", child);
        poll(&descriptor, 1, 100);
    }

    std::this_thread::sleep_for(settle);
    const std::optional<long> resident = ResidentKib(child);
    if (!resident || Exited(child))
        return Fail("the program ended before its memory could be read", 0);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    xcb_disconnect(connection);

    const auto micros = std::chrono::duration_cast<std::chrono::microseconds>(*mapped - launched);
    std::printf("map_us=%lld rss_kib=%ld\n", static_cast<long long>(micros.count()), *resident);
    return 0;
}
