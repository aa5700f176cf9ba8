#!/usr/bin/env bash
# The standalone program used with the keyboard as a person uses it, on its first start (no window
# position stored), on the screen of the X server it runs on (the test starts its own), under the
# window manager given: the stand-in, or "openbox", a real one that frames the window and hands
# the focus from window to window. Each row of the table is one path through the program, driven
# by xdotool, and ends in an outcome the script waits for: a file, an overlay that shows or is
# gone, the view or a control as the photo shows it, the window's place on the screen.
#
#     standalone_keyboard.sh PROGRAM WINDOW_MANAGER PROBE [ROW...]     (no rows: the whole table)
set -euo pipefail

program=$1
wm=$2
probe=$3
shift 3

source "$(dirname "$0")/standalone_session.sh"
trap 'session_cleanup || exit 1' EXIT
session_require_display
session_start "$wm"

# The wrapper's settings: input unmuted (so that no notice sits above the editor), and no window
# position. The program's own settings are its defaults: shortcuts on.
folder="$HOME/.config/Pellucorde/Quarvane"
printf '<?xml version="1.0" encoding="UTF-8"?>\n<PROPERTIES>\n  <VALUE name="shouldMuteInput" val="0"/>\n</PROPERTIES>\n' \
    >"$HOME/.config/Quarvane.settings"

session_start_program "$program"
window=$(session_window)

# click CONTROL: a left click at the centre the editor gives the control.
click() {
    session_click "$probe" "$window" "$1"
}

no_window_named() { [ -z "$(session_window_named "$1")" ]; }

# geometry WINDOW: its place on the screen and its size, as "X Y WIDTH HEIGHT".
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                             /Width:/ { w = $NF } /Height:/ { h = $NF } END { print x, y, w, h }'
}

# The frame a window manager draws round the program's window, as "LEFT RIGHT TOP BOTTOM"
# (none without one).
frame() {
    local extents
    extents=$(xprop -id "$window" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= //p' | tr -d ',')
    echo "${extents:-0 0 0 0}"
}

# The whole window, its frame included, lies on the screen.
whole_on_screen() {
    local x y w h left right top bottom screen_w screen_h
    read -r x y w h < <(geometry "$window")
    read -r left right top bottom < <(frame)
    read -r _ _ screen_w screen_h < <(geometry "$(xwininfo -root | awk '/Window id:/ { print $4 }')")
    echo "window at $x,$y, $w x $h, frame $left $right $top $bottom, screen $screen_w x $screen_h"
    [ $((x - left)) -ge 0 ] && [ $((y - top)) -ge 0 ] \
        && [ $((x + w + right)) -le "$screen_w" ] && [ $((y + h + bottom)) -le "$screen_h" ]
}

no_menu() { ! session_menu_shows; }

photo() {
    session_photo "$window" "$session_work/photo.png"
}

# overlay NAME shows|absent: the probe reads a photo of the window where the editor places it.
overlay() {
    photo && "$probe" "$2" "$session_work/photo.png" "$1"
}

# A menu opened by a click on a pill, once it shows.
open_menu() {
    click "$1"
    session_until_within 30 session_menu_shows
}

# choose_item PILL N: the N-th item of the pill's menu, chosen with the keyboard.
choose_item() {
    open_menu "$1" || return 1
    xdotool key --repeat "$2" Down
    xdotool key Return
    session_until_within 30 no_menu
}

# shortcuts 0|1: the switch as the Keys page stores it; the program reads its settings file again
# when the file has changed.
shortcuts() {
    sed -i '/name="keyboardShortcutsEnabled"/d' "$folder/Quarvane.settings"
    sed -i "s|</PROPERTIES>|  <VALUE name=\"keyboardShortcutsEnabled\" val=\"$1\"/>\n</PROPERTIES>|" "$folder/Quarvane.settings"
}

# V, the shortcut that switches the main view, and nothing before it: the view changes. A person
# types once the window is active again (after a dialog closed, the window manager hands the focus
# back when it gets to it).
view_key() {
    session_until_within 30 focused_by_window_manager || { echo "$wm did not focus the window" >&2; return 1; }
    session_view_key "$probe" "$window"
}

# The window manager has handed the window the keyboard focus, as it does with a new window: a
# person's first key goes there. (The stand-in hands out no focus: the program takes it itself.)
focused_by_window_manager() {
    [ "$wm" != openbox ] || [ "$(xdotool getwindowfocus)" = "$((window))" ]
}

# The first start: nothing clicked, V works as soon as the window manager has focused the window.
first_start_view_key() {
    view_key
}

# The first start: the whole window, its title bar included, lies on the screen.
first_start() {
    session_until_within 30 whole_on_screen
}

# A bare Tab while the shortcuts are off (the settings open, no text field focused), then Return:
# no menu pops up (the wrapper's Options button never has the focus), and the Escape after them
# still reaches the editor, which closes the settings. (Had Return popped up the wrapper's menu,
# Escape would only close that menu.)
bare_tab() {
    shortcuts 0
    click settings
    session_until_within 30 overlay preferences shows || return 1
    xdotool key Tab Return Escape
    session_until_within 30 overlay preferences absent && no_menu && shortcuts 1
}

# Save Preset, a name typed, Return: the preset is written.
save_preset() {
    choose_item preset 2 || return 1
    session_until_within 30 session_window_named "Save Preset" || return 1
    xdotool type MyPreset
    xdotool key Return
    session_until_within 30 test -f "$folder/Presets/MyPreset.xml"
}

# The Delete question for the current preset (the last item of the preset menu: Init, MyPreset,
# Save, Delete), answered with Escape: the preset stays, and V works right after.
delete_question() {
    choose_item preset 4 || return 1
    session_until_within 30 session_window_named "Delete Preset" || return 1
    xdotool key Escape
    session_until_within 30 no_window_named "Delete Preset" && test -f "$folder/Presets/MyPreset.xml" && view_key
}

# A damaged preset chosen from the menu (Init, Broken, MyPreset): its alert, closed with
# Return, and V works right after.
alert() {
    echo "not a preset" >"$folder/Presets/Broken.xml"
    choose_item preset 2 || return 1
    session_until_within 30 session_window_named "Preset Not Loaded" || return 1
    xdotool key Return
    session_until_within 30 no_window_named "Preset Not Loaded" && view_key
}

# Tab from the last guideline's label, then Escape: the settings close.
guideline_tab() {
    click settings
    session_until_within 30 overlay preferences shows || return 1
    click guidelines
    click guideline-label
    xdotool key Tab Escape
    session_until_within 30 overlay preferences absent
}

# The lowest frequency's value box: a value typed, Return, then Escape: the settings close.
min_hz_box() {
    click settings
    session_until_within 30 overlay preferences shows || return 1
    click min-hz
    xdotool type 25
    xdotool key Return Escape
    session_until_within 30 overlay preferences absent
}

# level_box KEYS...: the calibration panel (the help menu's fourth item: About, Updates, Manual,
# Calibration), its level's value box emptied and the keys typed, Return: the level stays as it
# was, and Escape closes the panel.
level_box() {
    choose_item help 4 || return 1
    session_until_within 30 overlay calibration shows || return 1
    click level
    xdotool key ctrl+a BackSpace "$@" Return
    xdotool mousemove --window "$window" 1 1
    session_until_within 30 level_as_drawn || return 1
    xdotool key Escape
    session_until_within 30 overlay calibration absent
}

level_as_drawn() { photo && "$probe" drawn "$session_work/photo.png" level; }

level_typo() { level_box a b c; }
level_empty() { level_box; }

# About chosen with the mouse, then Escape: the about panel closes.
about_by_mouse() {
    open_menu help || return 1
    local id x y
    id=$(session_window_named menu)
    read -r x y _ < <(geometry "$id")
    # A menu takes no click in the first quarter second after it is made (the release of the click
    # that opened it would otherwise choose an item); a person is never that quick, a script on an
    # idle machine is. The menu is made before it shows, so this wait is a lower bound, not a guess.
    sleep 0.3
    xdotool mousemove $((x + 20)) $((y + $("$probe" menu-item))) click 1
    session_until_within 30 overlay about shows || return 1
    xdotool key Escape
    session_until_within 30 overlay about absent
}

# UI scale 200% on a screen too small for it: the window grows, as far as the screen allows, and
# lies whole on it. (The scale's menu opens on the item shown, "100%"; "200%" is the third below.)
ui_scale_200() {
    local width
    read -r _ _ width _ < <(geometry "$window")
    click settings
    session_until_within 30 overlay preferences shows || return 1
    click display
    open_menu ui-scale || return 1
    xdotool key --repeat 3 Down
    xdotool key Return
    session_until_within 30 grown_on_screen "$width"
}

grown_on_screen() {
    local width
    read -r _ _ width _ < <(geometry "$window")
    [ "$width" -gt "$1" ] && whole_on_screen
}

status=0
rows=("$@")
[ ${#rows[@]} -gt 0 ] || rows=(first_start_view_key first_start bare_tab save_preset view_key delete_question alert
                               guideline_tab min_hz_box level_typo level_empty about_by_mouse ui_scale_200)

for row in "${rows[@]}"; do
    started=$SECONDS
    if $row; then echo "$row: passed ($((SECONDS - started)) s)"; else echo "$row: FAILED" >&2; status=1; fi
done

if ! kill -0 "$session_program_pid" 2>/dev/null; then
    echo "The program is gone:" >&2
    cat "$session_work/program.log" >&2
    exit 1
fi

exit "$status"
