/*
 * Finds a program's top-level window by title over XCB, and starts, watches and ends that program
 * as a child process. A caller listens on the root before launching, so that an early map isn't
 * missed, then passes each mapped window to the title search, which walks down the window tree.
 * Replies from the X server are held by Owned, which frees them, and a null reply counts as
 * nothing found.
 */
#include "bench/xwindow/xwindow.h"

#include <csignal>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace xwindow {

namespace {

// Titles are searched this deep below a mapped top-level window.
constexpr int FrameDepth = 4;

std::string WindowTitle(xcb_connection_t* connection, xcb_window_t window) {
    static const xcb_atom_t netWmName = Atom(connection, "_NET_WM_NAME");
    static const xcb_atom_t utf8String = Atom(connection, "UTF8_STRING");
    for (const auto& [property, type] :
         {std::pair{netWmName, utf8String},
          std::pair{xcb_atom_t{XCB_ATOM_WM_NAME}, xcb_atom_t{XCB_ATOM_STRING}}}) {
        // A property of another type comes back with no value, so a window without a UTF-8 name
        // falls through to WM_NAME. The limit of 1024 counts 4-byte units, so at most 4096 bytes
        // of a title are read.
        auto reply = Owned(xcb_get_property_reply(
            connection, xcb_get_property(connection, 0, window, property, type, 0, 1024), nullptr));
        if (reply && xcb_get_property_value_length(reply.get()) > 0)
            return {static_cast<const char*>(xcb_get_property_value(reply.get())),
                    static_cast<std::size_t>(xcb_get_property_value_length(reply.get()))};
    }
    return {};
}

std::optional<xcb_window_t> FindTitledBelow(xcb_connection_t* connection, xcb_window_t window,
                                            const std::string& title, int depth) {
    if (WindowTitle(connection, window) == title)
        return window;
    // The window itself is checked before the depth, so a depth of 4 covers it and four levels
    // below.
    if (depth == 0)
        return std::nullopt;
    auto tree =
        Owned(xcb_query_tree_reply(connection, xcb_query_tree(connection, window), nullptr));
    if (!tree)
        return std::nullopt;
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index)
        if (auto found = FindTitledBelow(connection, children[index], title, depth - 1))
            return found;
    return std::nullopt;
}

} // namespace

xcb_atom_t Atom(xcb_connection_t* connection, const char* name) {
    auto reply = Owned(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, 0, static_cast<uint16_t>(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : xcb_atom_t{XCB_ATOM_NONE};
}

std::optional<xcb_window_t> FindTitled(xcb_connection_t* connection, xcb_window_t window,
                                       const std::string& title) {
    return FindTitledBelow(connection, window, title, FrameDepth);
}

bool ListenForMaps(xcb_connection_t* connection, xcb_window_t root, uint32_t extraMask) {
    // Top-level windows, or the frames a window manager puts around them, are the root's
    // children: their maps are reported to whoever listens on the root.
    const uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY | extraMask;
    // The mask replaces the one this client had on the root, so all wanted events go in one call.
    // Waiting for the check means the server has applied it on return.
    auto error =
        Owned(xcb_request_check(connection, xcb_change_window_attributes_checked(
                                                connection, root, XCB_CW_EVENT_MASK, &mask)));
    return !error;
}

pid_t Launch(char* argv[]) {
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[0], argv);
        std::perror(argv[0]);
        // The parent still gets a valid id when exec fails; the failure shows only as exit status
        // 127. _exit skips the exit handlers and stdio buffers copied from the parent.
        _exit(127);
    }
    return child;
}

bool Ended(pid_t pid, int* status) {
    int ignored = 0;
    // waitpid gives 0 while the child runs and -1 once it has been reaped, so true comes only once
    // per child.
    return waitpid(pid, status != nullptr ? status : &ignored, WNOHANG) == pid;
}

std::optional<long> StatusKib(pid_t pid, const char* field) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    const std::string prefix = std::string(field) + ":";
    std::string line;
    // For "VmRSS:   1234 kB", strtol skips the blanks and stops at the unit, giving 1234.
    while (std::getline(status, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return std::nullopt;
}

void Kill(pid_t pid) {
    // pid must be positive: kill takes 0 and negative numbers as groups of processes.
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace xwindow
