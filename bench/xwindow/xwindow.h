// What the start-up probes need of the X display, from outside the program they time: atoms,
// a top-level window found by its title below the frame a window manager put around it, and
// the program's own process.
#pragma once

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>
#include <xcb/xcb.h>

namespace xwindow {

template <typename Reply> using ReplyPtr = std::unique_ptr<Reply, decltype(&std::free)>;

template <typename Reply> ReplyPtr<Reply> Owned(Reply* reply) {
    return {reply, &std::free};
}

xcb_atom_t Atom(xcb_connection_t* connection, const char* name);

// The window at or below window (window manager frames nest this deep) whose title is title.
std::optional<xcb_window_t> FindTitled(xcb_connection_t* connection, xcb_window_t window,
                                       const std::string& title);

// Listens on the root for maps of top-level windows (or of the frames around them), and for
// the events of extraMask.
bool ListenForMaps(xcb_connection_t* connection, xcb_window_t root, uint32_t extraMask = 0);

// Starts argv[0] with its arguments; the child's id, or -1.
pid_t Launch(char* argv[]);

// True once pid has ended (it is reaped); status is then its wait status.
bool Ended(pid_t pid, int* status = nullptr);

// A kilobyte figure from /proc/PID/status ("VmRSS", "VmHWM").
std::optional<long> StatusKib(pid_t pid, const char* field);

// Ends pid at once and reaps it.
void Kill(pid_t pid);

} // namespace xwindow
