#!/usr/bin/env bash
# The standalone program used with the keyboard as a person uses it, on a screen of 1920 x 1080
# (the test starts its own X server of that size), on its first start (no window position
# stored) with the keyboard shortcuts switched off. Each row of the table is one path through
# the program, driven by xdotool, and ends in an outcome the script waits for: a file, an
# overlay that shows or is gone, the window's place on the screen.
set -euo pipefail

program=$1
wm=$2
probe=$3

source "$(dirname "$0")/standalone_session.sh"
trap session_cleanup EXIT
session_require_display
session_start "$wm"

# The program's own settings: shortcuts off. The wrapper's: input unmuted (so that no notice
# sits above the editor), and no window position.
folder="$HOME/.config/Pellucorde/Quarvane"
sed -i 's|</PROPERTIES>|  <VALUE name="keyboardShortcutsEnabled" val="0"/>\n</PROPERTIES>|' "$folder/Quarvane.settings"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="shouldMuteInput" val="0"/>\n</PROPERTIES>\n' \
    >"$HOME/.config/Quarvane.settings"

session_start_program "$program"
window=$(session_window)

# until_within SECONDS COMMAND...: runs the command until it succeeds, for at most that many
# seconds (a loaded machine may take long to draw or write).
until_within() {
    local deadline=$((SECONDS + $1))
    shift
    until "$@" >/dev/null 2>&1; do
        [ "$SECONDS" -lt "$deadline" ] || return 1
        sleep 0.1
    done
}

# click CONTROL: a left click at the centre the editor gives the control.
click() {
    session_click "$probe" "$window" "$1"
}

# The id of the viewable top-level window of that name, when there is one.
window_named() {
    local id
    id=$(xwininfo -root -tree | grep -F "\"$1\": (" | awk '{ print $1 }' | head -n 1)
    [ -n "$id" ] && xwininfo -id "$id" | grep -q IsViewable && echo "$id"
}

# geometry WINDOW: its place on the screen and its size, as "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

menu_shows() { [ -n "$(window_named menu)" ]; }
no_menu() { ! menu_shows; }

# overlay NAME shows|absent: the probe reads a photo of the window where the editor places it.
overlay() {
    session_photo "$window" "$session_work/photo.png" && "$probe" "$2" "$session_work/photo.png" "$1"
}

# A menu opened by a click on a pill, once it shows.
open_menu() {
    click "$1"
    until_within 30 menu_shows
}

# The first start: the whole window lies on the screen.
first_start() {
    local x y w h
    read -r x y w h < <(geometry "$window")
    echo "window at $x,$y, $w x $h"
    [ "$x" -ge 0 ] && [ "$y" -ge 0 ] && [ $((x + w)) -le 1920 ] && [ $((y + h)) -le 1080 ]
}

# A bare Tab while the shortcuts are off (the settings open, no text field focused), then Return:
# no menu pops up (the wrapper's Options button never has the focus), and the Escape after them
# still reaches the editor, which closes the settings. (Had Return popped up the wrapper's menu,
# Escape would only close that menu.)
bare_tab() {
    click settings
    until_within 30 overlay preferences shows || return 1
    xdotool key Tab Return Escape
    until_within 30 overlay preferences absent && no_menu
}

# Save Preset, a name typed, Return: the preset is written.
save_preset() {
    open_menu preset || return 1
    xdotool key Down Down Return
    until_within 30 window_named "Save Preset" || return 1
    xdotool type MyPreset
    xdotool key Return
    until_within 30 test -f "$folder/Presets/MyPreset.xml"
}

# Tab from the last guideline's label, then Escape: the settings close.
guideline_tab() {
    click settings
    until_within 30 overlay preferences shows || return 1
    click guidelines
    click guideline-label
    xdotool key Tab Escape
    until_within 30 overlay preferences absent
}

# The lowest frequency's value box: a value typed, Return, then Escape: the settings close.
min_hz_box() {
    click settings
    until_within 30 overlay preferences shows || return 1
    click min-hz
    xdotool type 25
    xdotool key Return Escape
    until_within 30 overlay preferences absent
}

# About chosen with the mouse, then Escape: the about panel closes.
about_by_mouse() {
    open_menu help || return 1
    local id x y
    id=$(window_named menu)
    read -r x y _ < <(geometry "$id")
    xdotool mousemove $((x + 20)) $((y + $("$probe" menu-item))) click 1
    until_within 30 overlay about shows || return 1
    xdotool key Escape
    until_within 30 overlay about absent
}

status=0

while read -r row; do
    if $row; then echo "$row: passed"; else echo "$row: FAILED" >&2; status=1; fi
done <<'ROWS'
first_start
bare_tab
save_preset
guideline_tab
min_hz_box
about_by_mouse
ROWS

if ! kill -0 "$session_program_pid" 2>/dev/null; then
    echo "The program is gone:" >&2
    cat "$session_work/program.log" >&2
    exit 1
fi

exit "$status"
