// Replies from the X server, owned and freed, for the parts of the program that speak to it
// directly over Qt's own xcb connection (the window frame, the screen pick).
#pragma once

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>

namespace dapplex {

template <typename Reply> using XcbReply = std::unique_ptr<Reply, decltype(&std::free)>;

// Takes the reply, and the error in its place if there is one: an error left unclaimed would
// reach Qt's event queue and be reported there as a fault of the program.
template <typename Reply, typename Cookie>
XcbReply<Reply> Owned(Reply* (*replyOf)(xcb_connection_t*, Cookie, xcb_generic_error_t**),
                      xcb_connection_t* connection, Cookie cookie) {
    xcb_generic_error_t* error = nullptr;
    Reply* reply = replyOf(connection, cookie, &error);
    std::free(error);
    return {reply, &std::free};
}

} // namespace dapplex
