// The X11 clipboard keeper's work on its display: taking the clipboard over from the program
// without ever replacing a newer copy, offering it to a clipboard manager, and serving the
// text as ICCCM asks of a selection owner. Plain xcb, no Qt.
#pragma once

#include "platform/linux/keeper/keeperanswer.h"

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <xcb/xcb.h>

namespace dapplex {

struct KeeperAtoms {
    xcb_atom_t clipboard = XCB_ATOM_NONE;
    xcb_atom_t clipboardManager = XCB_ATOM_NONE;
    xcb_atom_t saveTargets = XCB_ATOM_NONE;
    xcb_atom_t targets = XCB_ATOM_NONE;
    xcb_atom_t multiple = XCB_ATOM_NONE;
    xcb_atom_t timestamp = XCB_ATOM_NONE;
    xcb_atom_t utf8String = XCB_ATOM_NONE;
    xcb_atom_t text = XCB_ATOM_NONE;
    // Where the answers to the keeper's own conversions arrive, on its window.
    xcb_atom_t answer = XCB_ATOM_NONE;
};

// The atoms the keeper speaks in, or nothing if the server would not give them.
std::optional<KeeperAtoms> InternKeeperAtoms(xcb_connection_t* connection);

class Keeper {
public:
    Keeper(xcb_connection_t* connection, const KeeperAtoms& atoms, std::string text);

    // Creates the keeper's window, never shown; gives the server's time now, or nothing if the
    // display would not.
    std::optional<xcb_timestamp_t> CreateWindow(const xcb_screen_t& screen);

    // Takes the clipboard from the program's window `owner`, with the time at which that window
    // took it, which the window itself tells; the server refuses that take once another client
    // has copied since. Kept only if the keeper then owns the clipboard. `now` is the server's
    // time, which the keeper asks with.
    KeeperAnswer TakeOver(xcb_window_t owner, xcb_timestamp_t now);

    // Where a clipboard manager runs, asks it to save the clipboard (SAVE_TARGETS). Its answer
    // is awaited while serving.
    void AskManagerToSave();

    // Answers requests until another client takes the clipboard, the display closes, or a
    // clipboard manager has said, within ManagerAnswerTime, that it saved the clipboard: the
    // manager offers it from then on, once the keeper's window has gone.
    void Serve();

    // How long a clipboard manager is given to save the clipboard. One that answers later, or
    // never (xfce4-clipman), leaves the text with the keeper.
    static constexpr std::chrono::milliseconds ManagerAnswerTime{2000};
    // How often it looks whether another program has copied while the manager holds the
    // clipboard and has not answered yet.
    static constexpr std::chrono::milliseconds OwnerLookInterval{50};
    // How long the program's window is given to tell when it took the clipboard: the program
    // waits for the keeper's answer about as long, and ends without it after that.
    static constexpr std::chrono::milliseconds OwnerAnswerTime{1000};

private:
    using Clock = std::chrono::steady_clock;

    std::optional<xcb_atom_t> AwaitConversion(xcb_atom_t target);
    void Answer(const xcb_selection_request_event_t& request);
    bool Convert(xcb_window_t requestor, xcb_atom_t target, xcb_atom_t property);
    bool ConvertMultiple(xcb_window_t requestor, xcb_atom_t property);
    bool Put(xcb_window_t requestor, xcb_atom_t property, xcb_atom_t type, std::uint8_t format,
             std::uint32_t count, const void* data);

    xcb_connection_t* connection_;
    KeeperAtoms atoms_;
    std::string text_;
    bool ascii_;
    xcb_window_t window_ = XCB_WINDOW_NONE;
    xcb_timestamp_t ownedSince_ = XCB_CURRENT_TIME;
    std::optional<Clock::time_point> managerDeadline_;
};

} // namespace dapplex
