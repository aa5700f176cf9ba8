#!/usr/bin/env bash
# The standalone program's window under a real window manager (openbox, xfwm4 or metacity), on the
# screen of the X server it runs on, and its start and quit. Each row of the table starts the
# program afresh, drives it as a person would (xdotool), quits it and checks what it left on disk:
#   maximize_then_close: the title bar double-clicked (the window manager maximizes the window),
#       then Alt+F4: the program stays responsive (V switches the view), keeps the window
#       manager's size, quits with status 0 and stores that size;
#   maximized_restart: the same, quit by SIGTERM, then started again with the size stored: the
#       window settles (the window manager's size is not fitted again) and SIGTERM quits it;
#   large_size_muted: a stored size larger than the screen, with the wrapper's muted-input bar
#       showing (a first start): the window, frame and title bar included, lies on the screen and
#       settles, and SIGTERM quits it;
#   same_place: four restarts: the window, its frame included, opens where it was closed;
#   second_monitor: on two monitors (run it on such a desktop), three restarts with the place
#       stored on the second: the frame opens there each time;
#   monitor_gone: the place stored on a monitor that is gone: the window opens on the screen;
#   one_window: the window manager frames one window of the program at its start: the one it
#       shows first is the one it keeps;
#   size_hints: the window's size hints (WM_NORMAL_HINTS) carry the editor's smallest and largest
#       sizes with what the wrapper adds (the muted-input bar on a first start), at UI scale 1 and
#       1.5;
#   wrapper_*: the wrapper's own settings file damaged (a processing instruction inside an
#       element, deep nesting, a value too large) or plain: the window shows and the program quits
#       cleanly; a damaged file is kept aside as Quarvane.settings.corrupt and a plain one read;
#   term_at_start: SIGTERM while the program is still starting (its audio server not answering
#       yet): status 0, and the state saved;
#   server_late: started with its audio server down and no device ever named, the program opens
#       the server's default device once it is up.
# Photos of the window stay in the folder given.
#
#     standalone_window.sh PROGRAM PROBE PHOTOS WINDOW_MANAGER [ROW...]     (no rows: the whole table)
set -euo pipefail

program=$1
probe=$2
photos=$3
manager=$4
shift 4

source "$(dirname "$0")/standalone_session.sh"
trap 'kill -CONT "$session_jack_pid" 2>/dev/null || true; session_cleanup' EXIT
session_require_display
session_start "$manager"
mkdir -p "$photos"

wrapper="$HOME/.config/Quarvane.settings"
own="$HOME/.config/Pellucorde/Quarvane/Quarvane.settings"
window=""

# geometry WINDOW: its place on the screen and its size, as "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

screen_size() {
    read -r _ _ w h < <(geometry "$(xwininfo -root | awk '/Window id:/ { print $4 }')")
    echo "$w $h"
}

# The frame the window manager draws round the window, as "LEFT RIGHT TOP BOTTOM".
frame() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    [ -n "$extents" ] && echo "$extents"
}

# The whole window, its frame (title bar) included, lies on the screen.
whole_on_screen() {
    local x y w h left right top bottom screen_w screen_h
    read -r x y w h < <(geometry "$window")
    read -r left right top bottom < <(frame) || return 1
    read -r screen_w screen_h < <(screen_size)
    echo "window at $x,$y, $w x $h, frame $left $right $top $bottom, screen $screen_w x $screen_h"
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] \
        && [ $((x + w + right)) -le "$screen_w" ] && [ $((y + h + bottom)) -le "$screen_h" ]
}

# The program's viewable window, once the window manager has framed it.
framed_window() {
    window=$(session_window) && frame
}

# Starts the program and waits for its window, framed by the window manager. The window shown
# first is the program's window for good.
start() {
    session_start_program "$program" || return 1
    session_until_within 60 framed_window || { echo "No window of the program was framed by $manager" >&2; return 1; }
}

# Ends the program with SIGTERM; it must quit with status 0.
term() {
    kill -TERM "$session_program_pid"
    session_wait_for_exit
}

photo() {
    session_photo "$window" "$photos/standalone-window-$1.png"
}

# The wrapper's settings as a user leaves them (input unmuted, no window position), and the
# program's own settings as on a first start.
fresh_settings() {
    rm -f "$wrapper" "$wrapper".corrupt*
    printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="shouldMuteInput" val="0"/>\n</PROPERTIES>\n' >"$wrapper"
    mark_update_check_done
}

#-- Maximized by the window manager ---------------------------------------------------------------
maximized() {
    local w screen_w left right
    xprop -id "$window" _NET_WM_STATE | grep -q _NET_WM_STATE_MAXIMIZED_HORZ || return 1
    read -r _ _ w _ < <(geometry "$window")
    read -r screen_w _ < <(screen_size)
    read -r left right _ < <(frame)
    [ "$w" -eq $((screen_w - left - right)) ]
}

# A double-click on the middle of the title bar, as a person maximizes a window.
double_click_title_bar() {
    local x y w top
    read -r x y w _ < <(geometry "$window")
    read -r _ _ top _ < <(frame)
    xdotool mousemove $((x + w / 2)) $((y - top / 2)) click --repeat 2 --delay 60 1
}

view_shown() { session_view "$probe" "$window"; }

# maximize QUIT: maximized by the window manager, V still switches the view, then QUIT ends the
# program; the size stored is the window manager's.
maximize() {
    fresh_settings
    start || return 1
    # A double-click that the window manager took as two clicks (a loaded machine) is made again.
    for _ in 1 2 3; do
        double_click_title_bar
        session_until_within 15 maximized && break
    done
    maximized || { echo "$manager did not maximize the window" >&2; return 1; }

    local width
    session_view_key "$probe" "$window" || { echo "V did nothing in the maximized window" >&2; return 1; }
    maximized || { echo "The window did not keep the window manager's size" >&2; return 1; }
    photo "maximized-$manager"
    read -r _ _ width _ < <(geometry "$window")
    "$1" || return 1
    grep -q "name=\"editorWidth\" val=\"$width\"" "$own" || { echo "The size stored is not the window's ($width):" >&2; grep editor "$own" >&2; return 1; }
    grep -q filterState "$wrapper" || { echo "The state was not saved" >&2; return 1; }
}

close_by_keys() {
    xdotool key alt+F4
    session_wait_for_exit
}

maximize_then_close() { maximize close_by_keys; }

#-- Settling ---------------------------------------------------------------------------------------
# watch_window WINDOW LOG: xev reports the window's (and its children's) structure events into the log, once it is
# seen watching (a property set on the window reaches it); prints xev's id.
watch_window() {
    stdbuf -oL xev -id "$1" -event structure -event substructure -event property >"$2" 2>&1 &
    local xev=$!
    session_until_within 30 xev_watching "$1" "$2" || { kill "$xev"; echo "xev did not start watching" >&2; return 1; }
    echo "$xev"
}

xev_watching() {
    xprop -id "$1" -f QUARVANE_TEST_MARK 8s -set QUARVANE_TEST_MARK 1
    grep -q "(QUARVANE_TEST_MARK)" "$2"
}

# The window settles: the window manager configures it not once while it is photographed twice,
# showing a view each time (the program draws meanwhile). Right after the start the program may
# still move it onto its place a few times; a window that the program and the window manager size
# in turn is configured hundreds of times a second and never settles.
quiet_while_photographed() {
    local xev
    xev=$(watch_window "$window" "$session_work/settle.log") || return 1
    view_shown >/dev/null && view_shown >/dev/null || { kill "$xev"; return 1; }
    kill "$xev"
    configured=$(grep -c "^ConfigureNotify" "$session_work/settle.log" || true)
    [ "$configured" -eq 0 ]
}

settled() {
    local configured=0
    session_until_within 30 quiet_while_photographed \
        || { echo "The window was configured $configured times while it was photographed twice" >&2; return 1; }
}

# Started again with the window manager's size stored, the window settles and quits.
maximized_restart() {
    maximize term || return 1
    start || return 1
    settled || return 1
    photo "restarted-$manager"
    term
}
#-- A stored size larger than the screen, under the muted-input bar --------------------------------
large_size_muted() {
    fresh_settings
    rm -f "$wrapper"    # a first start: the input muted, its bar above the editor
    sed -i 's|</PROPERTIES>|  <VALUE name="editorWidth" val="2200"/>\n  <VALUE name="editorHeight" val="1200"/>\n</PROPERTIES>|' "$own"
    start || return 1
    session_until_within 30 whole_on_screen || { whole_on_screen >&2; return 1; }
    settled || return 1
    photo "large-muted-$manager"
    term
}

#-- The place kept ---------------------------------------------------------------------------------
# The top-left corner of the window's frame, as "X Y".
frame_corner() {
    local x y left top
    read -r x y _ _ < <(geometry "$window")
    read -r left _ top _ < <(frame) || return 1
    echo "$((x - left)) $((y - top))"
}

frame_at() { [ "$(frame_corner)" = "$1" ]; }

same_place() {
    fresh_settings
    start || return 1
    local first
    first=$(frame_corner) || return 1
    for restart in 1 2 3 4; do
        term || return 1
        start || return 1
        session_until_within 30 frame_at "$first" || { echo "Restart $restart opened the frame at $(frame_corner), not at $first" >&2; return 1; }
    done
    term
}

# stored_place X Y: the wrapper's settings hold that place of the frame, as the program stores it.
stored_place() {
    sed -i "s|</PROPERTIES>|  <VALUE name=\"windowX\" val=\"$1\"/>\n  <VALUE name=\"windowY\" val=\"$2\"/>\n</PROPERTIES>|" "$wrapper"
}

# On a desktop of two monitors, closed on the second one: three restarts open the frame there.
second_monitor() {
    fresh_settings
    stored_place 2300 150
    for restart in 1 2 3; do
        start || return 1
        session_until_within 30 frame_at "2300 150" || { echo "Start $restart opened the frame at $(frame_corner), not at 2300 150" >&2; return 1; }
        photo "second-monitor-$manager"
        term || return 1
    done
}

# Closed on a monitor that is gone: the window, its frame included, opens on the screen.
monitor_gone() {
    fresh_settings
    stored_place 2300 150
    start || return 1
    session_until_within 30 whole_on_screen || { whole_on_screen >&2; return 1; }
    term
}

#-- One window from the start ----------------------------------------------------------------------
# The windows the window manager framed (each reparented into a frame), as xev on the root window
# saw them from before the program started.
one_window() {
    fresh_settings
    local xev framed
    xev=$(watch_window "$(xwininfo -root | awk '/Window id:/ { print $4 }')" "$session_work/xev.log") || return 1
    start || { kill "$xev"; return 1; }
    session_until_within 30 view_shown || { kill "$xev"; return 1; }
    kill "$xev"
    framed=$(grep -c "^ReparentNotify" "$session_work/xev.log" || true)
    [ "$framed" -eq 1 ] || { echo "$manager framed $framed windows of the program" >&2; return 1; }
    term
}

#-- The size hints ---------------------------------------------------------------------------------
# hints_are MINIMUM MAXIMUM: the window's size hints, each as "WIDTH by HEIGHT".
hints_are() {
    local hints
    hints=$(xprop -id "$window" WM_NORMAL_HINTS)
    grep -q "minimum size: $1\$" <<<"$hints" && grep -q "maximum size: $2\$" <<<"$hints"
}

# hints_at SCALE MINIMUM MAXIMUM: a start at the UI scale, then the hints.
hints_at() {
    sed -i "s|</PROPERTIES>|  <VALUE name=\"uiScale\" val=\"$1\"/>\n</PROPERTIES>|" "$own"
    start || return 1
    session_until_within 30 hints_are "$2" "$3" || { echo "At scale $1 the hints are not $2 .. $3:" >&2; xprop -id "$window" WM_NORMAL_HINTS >&2; return 1; }
    term
}

size_hints() {
    fresh_settings
    rm -f "$wrapper"    # a first start: the input muted, its bar (30 pixels) above the editor
    hints_at 1 "1100 by 630" "2200 by 1230" || return 1
    fresh_settings
    hints_at 1.5 "1650 by 900" "3300 by 1800"
}

#-- The wrapper's own file ------------------------------------------------------------------------
# wrapper_file KEPT_ASIDE TEXT: the wrapper's file holds the text; the window shows and the program
# quits cleanly; a refused file (KEPT_ASIDE yes) is kept aside whole and a fresh file written.
wrapper_file() {
    fresh_settings
    printf '%s' "$2" >"$wrapper"
    cp "$wrapper" "$session_work/wrapper.sent"
    start || return 1
    term || return 1
    if [ "$1" = yes ]; then
        cmp -s "$session_work/wrapper.sent" "$wrapper.corrupt" || { echo "The refused file was not kept aside" >&2; return 1; }
    else
        [ ! -e "$wrapper.corrupt" ] || { echo "A plain file was set aside" >&2; return 1; }
        grep -q 'name="lastStateFile" val="/plain/kept"' "$wrapper" || { echo "The plain file's value was lost" >&2; return 1; }
    fi
    grep -q filterState "$wrapper" || { echo "The state was not saved" >&2; return 1; }
}

wrapper_head='<?xml version="1.0" encoding="UTF-8"?>
<PROPERTIES>
  <VALUE name="shouldMuteInput" val="0"/>'

wrapper_instruction() {
    wrapper_file yes "$wrapper_head
  <?pi data?>text
</PROPERTIES>
"
}

wrapper_deep() {
    local nested
    nested=$(printf '<a>%.0s' $(seq 1 100000))
    wrapper_file yes "$wrapper_head
  <VALUE name=\"audioSetup\">$nested</VALUE>
</PROPERTIES>
"
}

wrapper_huge() {
    local huge
    huge=$(head -c 3000000 /dev/zero | tr '\0' 'A')
    wrapper_file yes "$wrapper_head
  <VALUE name=\"filterState\" val=\"1.$huge\"/>
</PROPERTIES>
"
}

wrapper_plain() {
    wrapper_file no "$wrapper_head
  <VALUE name=\"lastStateFile\" val=\"/plain/kept\"/>
</PROPERTIES>
"
}

#-- SIGTERM while starting ------------------------------------------------------------------------
# Whether the program (not the shell that starts it, which may catch SIGTERM itself until it has
# made way for the program) has taken charge of SIGTERM: its handler is installed.
catches_term() {
    local caught
    [ "$(readlink "/proc/$session_program_pid/exe")" = "$(readlink -f "$program")" ] || return 1
    caught=$(awk '/^SigCgt:/ { print $2 }' "/proc/$session_program_pid/status")
    (( (16#$caught >> 14) & 1 ))
}

# The audio server is held still, so the program cannot finish its start; SIGTERM as soon as the
# program catches it, then the server goes on: the program quits with status 0 and saves.
term_at_start() {
    fresh_settings
    kill -STOP "$session_jack_pid"
    "$program" >"$session_work/program.log" 2>&1 &
    session_program_pid=$!
    session_until_within 30 catches_term || { kill -CONT "$session_jack_pid"; echo "SIGTERM not caught while starting" >&2; return 1; }
    kill -TERM "$session_program_pid"
    kill -CONT "$session_jack_pid"
    session_wait_for_exit || return 1
    grep -q filterState "$wrapper" || { echo "The state was not saved" >&2; return 1; }
}

#-- The audio server started after the program ------------------------------------------------------
# No device ever named (runs on the default device store none): started while the server is down,
# the program must open the default device once the server is up.
server_late() {
    fresh_settings
    kill "$session_jack_pid" && wait "$session_jack_pid" 2>/dev/null || true
    session_jack_pid=""
    "$program" >"$session_work/program.log" 2>&1 &
    session_program_pid=$!
    window=$(session_window) || return 1
    session_start_server || return 1
    session_wait_for_port "^Quarvane:in_2$" "$session_program_pid" || { echo "The program did not open the server's device" >&2; return 1; }
    term
}

status=0
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(maximize_then_close maximized_restart large_size_muted same_place monitor_gone one_window size_hints wrapper_instruction
                               wrapper_deep wrapper_huge wrapper_plain term_at_start server_late)

for row in "${rows[@]}"; do
    started=$SECONDS
    if $row; then
        echo "$row: passed ($((SECONDS - started)) s)"
    else
        echo "$row: FAILED" >&2
        status=1
        [ -z "$session_program_pid" ] || { kill -KILL "$session_program_pid" 2>/dev/null; wait "$session_program_pid" 2>/dev/null || true; session_program_pid=""; }
    fi
done

exit "$status"
