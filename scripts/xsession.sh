# A private X display with a window manager, for scripts that drive or time the real program.
# Source it, call xsession_start [WIDTHxHEIGHT] (1280x1024 unless given), and make sure
# xsession_stop runs on every exit (a trap).
# Each session takes a display number the server finds free itself, so several can run at once,
# and has a session bus of its own.

xsession_pids=()
xsession_dir=

# Fails with a message naming the missing tools.
xsession_require() {
    local missing=() tool
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
    done
    if [ ${#missing[@]} -ne 0 ]; then
        echo "missing tools: ${missing[*]} (scripts/install-deps.sh installs them)" >&2
        return 1
    fi
}

# Runs "$@" every 20 ms until it succeeds or SECONDS (whole) seconds have passed. Timed in
# microseconds: bash's SECONDS counts whole seconds, so a wait of one second timed with it that
# began just before one ticked over would have ended after a few milliseconds.
xsession_poll() {
    local seconds=$1
    shift
    local deadline=$((${EPOCHREALTIME/[.,]/} + seconds * 1000000))
    until "$@"; do
        [ "${EPOCHREALTIME/[.,]/}" -lt "$deadline" ] || return 1
        sleep 0.02
    done
}

xsession_start() {
    local screen=${1:-1280x1024}
    xsession_require Xvfb openbox xprop || return 1
    xsession_dir=$(mktemp -d "${TMPDIR:-/tmp}/dapplex-x.XXXXXX") || return 1
    # Keep the user's own settings, caches and session bus out of the session.
    export XDG_CONFIG_HOME=$xsession_dir/config XDG_CACHE_HOME=$xsession_dir/cache
    export XDG_RUNTIME_DIR=$xsession_dir/runtime XDG_DATA_HOME=$xsession_dir/data
    mkdir -p "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
    mkdir -m 700 "$XDG_RUNTIME_DIR"
    unset DBUS_SESSION_BUS_ADDRESS SESSION_MANAGER WAYLAND_DISPLAY
    export QT_QPA_PLATFORM=xcb
    xsession_start_bus || return 1

    # The server writes its display number once it accepts connections.
    Xvfb -displayfd 3 -screen 0 "${screen}x24" -nolisten tcp -noreset \
        3>"$xsession_dir/display" >"$xsession_dir/xvfb.log" 2>&1 &
    xsession_pids+=($!)
    if ! xsession_poll 20 grep -qs '^[0-9]' "$xsession_dir/display"; then
        echo "Xvfb did not start:" >&2
        cat "$xsession_dir/xvfb.log" >&2
        return 1
    fi
    export DISPLAY=:$(head -n1 "$xsession_dir/display")

    openbox --sm-disable >"$xsession_dir/openbox.log" 2>&1 &
    xsession_pids+=($!)
    # A window mapped before the manager runs would be placed and focused differently.
    if ! xsession_poll 20 xsession_has_window_manager; then
        echo "openbox did not start:" >&2
        cat "$xsession_dir/openbox.log" >&2
        return 1
    fi
}

# A session bus of the session's own, as every desktop has. Without one, a program that asks
# for the session bus (Qt's accessibility bridge does) makes libdbus autolaunch a bus through
# dbus-launch, where dbus-x11 is installed, and that bus outlives the program. The bus is a child
# of this shell, so that ending the session waits for it and leaves nothing behind.
xsession_start_bus() {
    xsession_require dbus-daemon || return 1
    dbus-daemon --session --nofork --nopidfile --print-address=3 \
        3>"$xsession_dir/bus-address" </dev/null >/dev/null 2>"$xsession_dir/bus.log" &
    xsession_pids+=($!)
    if ! xsession_poll 20 grep -qs . "$xsession_dir/bus-address"; then
        echo "the session bus did not start:" >&2
        cat "$xsession_dir/bus.log" >&2
        return 1
    fi
    DBUS_SESSION_BUS_ADDRESS=$(head -n1 "$xsession_dir/bus-address")
    export DBUS_SESSION_BUS_ADDRESS
}

xsession_has_window_manager() {
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'
}

# Ends the session's processes, newest first, and removes its files.
xsession_stop() {
    local index pid
    for ((index = ${#xsession_pids[@]} - 1; index >= 0; index--)); do
        pid=${xsession_pids[index]}
        # A script that stops on errors must not stop here, whatever status each one ends with.
        { kill "$pid" && wait "$pid"; } 2>/dev/null || true
    done
    xsession_pids=()
    if [ -n "$xsession_dir" ]; then
        rm -rf "$xsession_dir"
        xsession_dir=
    fi
}
