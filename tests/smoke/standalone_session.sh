# Shared by the standalone program's end-to-end test and its CPU benchmark (source it): a JACK
# server on the dummy backend, the program started as a person would start it, with its audio
# input unmuted in its own settings file as its audio settings would store it, and a tone played
# into that input through JACK. Needs an X display; session_cleanup ends what was started.

source "$(dirname "${BASH_SOURCE[0]}")/offline_home.sh"

session_work=""
session_jack_pid=""
session_wm_pid=""
session_bus_pid=""
session_program_pid=""
session_tone_pid=""

# session_start WINDOW_MANAGER: a fresh home, the window manager and the JACK server (named by
# session_server when the script sets it, else after the script's process). The window manager is
# the stand-in (its path), or "openbox", a real one that frames and focuses windows.
session_start() {
    session_work=$(mktemp -d)
    export HOME="$session_work/home"
    export JACK_DEFAULT_SERVER="${session_server:-quarvane-session-$$}"
    export JACK_NO_AUDIO_RESERVATION=1
    export JACK_NO_START_SERVER=1
    mkdir -p "$HOME/.config"
    mark_update_check_done

    session_start_window_manager "$1" || return 1

    session_start_server
}

# Starts the session's JACK server, under its name, and waits until it answers.
session_start_server() {
    jackd --no-realtime -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 >"$session_work/jackd.log" 2>&1 &
    session_jack_pid=$!

    session_wait_ready "The JACK server" "$session_jack_pid" "$session_work/jackd.log" session_jack_lsp
}

# jack_lsp with its arguments, given up after 30 s: a look at a server that stops meanwhile must
# not wait for good.
session_jack_lsp() {
    timeout --signal=KILL 30 jack_lsp "$@"
}

# session_wait_ready NAME PID LOG COMMAND...: waits until the command succeeds, for as long as the
# process runs (60 s at most: a loaded machine may take long to start it; a process that ends has
# failed at once); otherwise tells what its log says.
session_wait_ready() {
    local name=$1 pid=$2 log=$3
    shift 3

    for _ in $(seq 1 600); do
        "$@" >/dev/null 2>&1 && return 0
        kill -0 "$pid" 2>/dev/null || break
        sleep 0.1
    done

    echo "$name did not start:" >&2
    cat "$log" >&2
    return 1
}

# session_start_window_manager WINDOW_MANAGER: the stand-in at once; a real one (openbox, xfwm4,
# metacity) once it has taken charge of the screen (it names itself on the root window). xfwm4
# keeps its settings through a session bus: it gets one of its own.
session_start_window_manager() {
    local command
    case $1 in
        openbox) command=(openbox --sm-disable) ;;
        xfwm4) command=(xfwm4 --compositor=off --sm-client-disable) ;;
        metacity) command=(metacity --sm-disable) ;;
        *) "$1" run &
           session_wm_pid=$!
           return 0 ;;
    esac

    [ "$1" != xfwm4 ] || session_start_bus || return 1
    "${command[@]}" >"$session_work/$1.log" 2>&1 &
    session_wm_pid=$!
    session_wait_ready "$1" "$session_wm_pid" "$session_work/$1.log" session_window_manager_named
}

# A session bus of the session's own, for what the window manager needs (no accessibility bus).
session_start_bus() {
    dbus-daemon --session --nofork --print-address=3 3>"$session_work/bus.address" >"$session_work/bus.log" 2>&1 &
    session_bus_pid=$!
    session_wait_ready "The session bus" "$session_bus_pid" "$session_work/bus.log" test -s "$session_work/bus.address" || return 1
    export DBUS_SESSION_BUS_ADDRESS
    DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session_work/bus.address")
    export NO_AT_BRIDGE=1
}

session_window_manager_named() {
    xprop -root _NET_SUPPORTING_WM_CHECK | grep -q "window id"
}

# The program's own settings file as a user leaves it: "mute audio input" switched off in the
# audio settings, and the window moved to the top-left corner, away from where X starts the
# pointer (the middle of the screen), so no hover readout covers the picture. An argument adds
# its text as further values.
session_unmute_input() {
    cat >"$HOME/.config/Quarvane.settings" <<SETTINGS
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>
  <VALUE name="windowX" val="0"/>
  <VALUE name="windowY" val="0"/>
${1:-}
</PROPERTIES>
SETTINGS
}

# session_wait_for_port PATTERN [PID]: waits until a JACK port matching the pattern exists, for
# as long as the process that is to make it runs (120 s at most: a machine loaded on every core
# may take more than a minute to start the program). Returns 2 once the process is seen held in
# jack_client_close (see session_held_in_jack_close).
session_wait_for_port() {
    local started=$SECONDS until=$((SECONDS + 120)) next_look=$((SECONDS + 20))   # each look takes jack_lsp's own time too

    while [ "$SECONDS" -lt "$until" ]; do
        session_jack_lsp 2>/dev/null | grep -q "$1" && return 0
        [ -z "${2:-}" ] || kill -0 "$2" 2>/dev/null || break
        if [ -n "${2:-}" ] && [ "$SECONDS" -ge "$next_look" ]; then
            session_held_in_jack_close "$2" && { echo "No JACK port matching $1 after $((SECONDS - started)) s" >&2; return 2; }
            next_look=$((SECONDS + 10))
        fi
        sleep 0.1
    done

    echo "No JACK port matching $1" >&2
    return 1
}

# The process's main thread waits in jack_client_close, and still does 5 s later. The JACK client
# library (libjack 1.9.21) ends a closing client's notification thread by asynchronous
# cancellation; cancelled while it holds the library's lock for other clients' semaphores (as a
# client comes or goes), it keeps that lock for good and the close waits for ever. JUCE opens
# and closes a few clients at the program's start, and a loaded machine shows this now and then.
session_held_in_jack_close() {
    local look
    for look in 1 2; do
        [ "$look" -eq 1 ] || sleep 5
        timeout 60 gdb -p "$1" -batch -nx -ex "thread 1" -ex "bt 20" 2>/dev/null | grep -q "in jack_client_close" || return 1
    done
}

# session_start_program PROGRAM: starts it and waits for its input ports. A start that the JACK
# client library holds for good (see session_held_in_jack_close; what the program does then is
# StandaloneJackStall's to check) is told, ended and made once more.
session_start_program() {
    local try waited
    for try in 1 2; do
        "$1" >"$session_work/program.log" 2>&1 &
        session_program_pid=$!
        waited=0
        session_wait_for_port "^Quarvane:in_2$" "$session_program_pid" || waited=$?
        [ "$waited" -eq 0 ] && return 0
        [ "$waited" -eq 2 ] && [ "$try" -eq 1 ] || break
        echo "The JACK client library held the program's start in jack_client_close: it is started again" >&2
        kill -KILL "$session_program_pid"
        wait "$session_program_pid" 2>/dev/null || true
    done

    cat "$session_work/program.log" >&2
    if kill -0 "$session_program_pid" 2>/dev/null; then
        echo "The program runs with no ports" >&2
        session_tell_threads "$session_program_pid"
    else
        local status=0
        wait "$session_program_pid" || status=$?
        echo "The program ended with status $status" >&2
        session_program_pid=""
    fi
    return 1
}

# A sine of 240 Hz on the left and 720 Hz on the right, at 0.2 of full scale, into the program.
# A JACK client that a loaded machine keeps from answering the server in time is refused: the
# tone's client is started again, and each connection asked for again, until they are there
# (30 s at most).
session_play_tone() {
    session_until_within 30 session_start_tone || { echo "The tone's client did not start:" >&2; cat "$session_work/tone.log" >&2; return 1; }
    session_until_within 30 session_connect_tone || { echo "The tone could not be connected to the program" >&2; return 1; }
}

# The tone's two outputs connected to the program's two inputs, each asked for unless it is.
session_connect_tone() {
    local ports
    ports=$(session_jack_lsp | grep -E ":output[12]$" | sort) || return 1
    session_connect "$(echo "$ports" | sed -n 1p)" Quarvane:in_1 && session_connect "$(echo "$ports" | sed -n 2p)" Quarvane:in_2
}

# Starts the tone's client unless it runs, and waits for its ports as long as it runs.
session_start_tone() {
    if [ -z "$session_tone_pid" ] || ! kill -0 "$session_tone_pid" 2>/dev/null; then
        jack_simple_client >"$session_work/tone.log" 2>&1 &
        session_tone_pid=$!
    fi
    session_wait_for_port ":output2$" "$session_tone_pid"
}

# session_connect FROM TO: the two JACK ports connected, asked for unless they are.
session_connect() {
    session_connected "$1" "$2" || { jack_connect "$1" "$2"; session_connected "$1" "$2"; }
}

session_connected() {
    session_jack_lsp -c "$1" 2>/dev/null | grep -qx "[[:space:]]*$2"
}

# session_until_within SECONDS COMMAND...: runs the command until it succeeds, for at most that many
# seconds (a loaded machine may take long to draw or write).
session_until_within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# The id of the viewable top-level window of that name, when there is one.
session_window_named() {
    local id
    id=$(xwininfo -root -tree | grep -F "\"$1\": (" | awk '{ print $1 }' | head -n 1)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable && echo "$id"
}

# A menu of the program's pops up now.
session_menu_shows() { [ -n "$(session_window_named menu)" ]; }

# Ends the script when there is no X display to start the program on.
session_require_display() {
    if [ -z "${DISPLAY:-}" ]; then
        echo "No X display: run under xvfb-run" >&2
        exit 1
    fi
}

# session_start_with_tone WM_STAND_IN PROGRAM: the whole session a photo needs: the server, the
# program with its input unmuted, and the tone playing into it.
session_start_with_tone() {
    session_start "$1"
    session_unmute_input
    session_start_program "$2"
    session_play_tone
}

# Prints the id of the program's window once it is viewable, waiting as long as the program runs
# (60 s at most, for a loaded machine). xwd's own search by name misses JUCE's UTF-8 window
# titles; the window tree names them. JUCE may map a window of that name more than once while it
# starts: the one taken is viewable.
session_window() {
    local window
    for _ in $(seq 1 600); do
        window=$(xwininfo -root -tree | awk '/"Quarvane": /{ print $1; exit }')
        [ -n "$window" ] && xwininfo -id "$window" 2>/dev/null | grep -q "IsViewable" && { echo "$window"; return 0; }
        kill -0 "$session_program_pid" 2>/dev/null || break
        sleep 0.1
    done

    echo "No viewable window titled Quarvane" >&2
    return 1
}

# session_click PROBE WINDOW CONTROL: a left click at the centre the editor gives the control (the
# overlay probe tells where).
session_click() {
    local x y
    read -r x y < <("$1" where "$3")
    xdotool mousemove --window "$2" "$x" "$y" click 1
}

# session_photo WINDOW FILE: a photo of the window as it is now, as a PNG file.
session_photo() {
    xwd -silent -id "$1" >"$session_work/window.xwd" && /usr/bin/convert "xwd:$session_work/window.xwd" "$2"
}

# session_wait_for_exit [STATUS...]: waits for the program to end (60 s at most, for a loaded
# machine), and fails unless it ended with status 0 or one of those given. The program is no
# longer the session's afterwards.
session_wait_for_exit() {
    for _ in $(seq 1 600); do
        kill -0 "$session_program_pid" 2>/dev/null || break
        sleep 0.1
    done

    if kill -0 "$session_program_pid" 2>/dev/null; then
        echo "The program did not quit within 60 s" >&2
        return 1
    fi

    local status=0
    wait "$session_program_pid" || status=$?
    session_program_pid=""

    if [ "$status" -ne 0 ] && [[ " $* " != *" $status "* ]]; then
        echo "The program quit with status $status:" >&2
        cat "$session_work/program.log" >&2
        return 1
    fi
}

# session_view PROBE WINDOW: the main view the window shows now (spectrum, oscilloscope or
# waterfall), as the overlay probe reads a photo of it; fails while it shows none (not painted yet).
session_view() {
    session_photo "$2" "$session_work/view.png" && "$1" view "$session_work/view.png"
}

# session_view_is_not PROBE WINDOW VIEW: the window shows a main view, and another one.
session_view_is_not() {
    local now
    now=$(session_view "$1" "$2") && [ "$now" != "$3" ]
}

# session_view_key PROBE WINDOW: V, the shortcut that switches the main view, pressed once the
# window shows one: the view changes.
session_view_key() {
    local before
    session_until_within 30 session_view "$1" "$2" || return 1
    before=$(session_view "$1" "$2") || return 1
    xdotool key v
    session_until_within 30 session_view_is_not "$1" "$2" "$before"
}

# session_photo_until WINDOW PHOTO PROBE [ARGUMENT...]: photographs the window into PHOTO once a
# second until the probe, with the photo's path in place of each argument PHOTO, answers yes (30 s
# at most, for a loaded machine); prints the probe's last answer and fails when it stayed no.
session_photo_until() {
    local window=$1 photo=$2
    shift 2

    for _ in $(seq 1 30); do
        sleep 1
        session_photo "$window" "$photo"
        "${@/#PHOTO/$photo}" >"$session_work/probe.txt" 2>&1 && { cat "$session_work/probe.txt"; return 0; }
    done

    cat "$session_work/probe.txt"
    return 1
}

# session_tell_threads PID: what each thread of the process waits in, for a process that hangs.
session_tell_threads() {
    local task
    echo "Its threads wait in:" >&2
    for task in /proc/"$1"/task/*; do
        echo "    $(cat "$task/comm" 2>/dev/null): $(cat "$task/wchan" 2>/dev/null)" >&2
    done
    # The whole stack of each thread, which names the lock or call it waits in (bounded: a
    # debugger that cannot attach must not hang the test).
    timeout 60 gdb -p "$1" -batch -nx -ex "thread apply all bt 25" 2>/dev/null | grep -E '^(Thread|#)' | head -n 300 >&2 || true
}

# session_end PID NAME: ends the process with SIGTERM and waits for it, as long as it runs (60 s
# at most, for a loaded machine). One that outlives that is a fault: it is killed, what its
# threads wait in is told, and the call fails.
session_end() {
    local pid=$1 name=$2
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || return 0

    for _ in $(seq 1 600); do
        kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
        sleep 0.1
    done

    echo "$name did not end within 60 s of SIGTERM" >&2
    session_tell_threads "$pid"
    kill -KILL "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null || true
    return 1
}

# True when no client but the server's own has ports on the JACK server (or it does not answer).
session_only_system_ports() {
    ! session_jack_lsp 2>/dev/null | grep -qv '^system:'
}

# session_cleanup [STATUS]: ends what the session started. Clients first, then the server once it
# has let go of them (10 s at most): a JACK server that goes while its clients are still being
# torn down can miss removing itself from the machine's registry of servers, whose few slots then
# stay taken for good. After a failure
# (STATUS, by default that of the last command: the script's own in an EXIT trap) the ends of the
# JACK server's and the program's logs are shown. Fails when one of them would not end.
session_cleanup() {
    local status=${1:-$?} ended=0

    if [ "$status" -ne 0 ] && [ -n "$session_work" ]; then
        local log
        for log in jackd program; do
            [ -s "$session_work/$log.log" ] || continue
            echo "==> The end of $log.log:" >&2
            tail -n 40 "$session_work/$log.log" >&2
        done
    fi

    session_end "$session_tone_pid" "The tone's client" || ended=1
    session_end "$session_program_pid" "The program" || ended=1
    [ -z "$session_jack_pid" ] || session_until_within 10 session_only_system_ports || true
    session_end "$session_jack_pid" "The JACK server" || ended=1
    session_end "$session_wm_pid" "The window manager" || ended=1
    session_end "$session_bus_pid" "The session bus" || ended=1
    session_tone_pid=""
    session_program_pid=""
    session_jack_pid=""
    session_wm_pid=""
    session_bus_pid=""

    [ -n "$session_work" ] && rm -rf "$session_work"
    return "$ended"
}
