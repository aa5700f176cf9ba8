#!/usr/bin/env bash
# The standalone program's overlays as a person opens them: started on JACK's dummy backend
# under X with a tone playing, each overlay is opened once through the program's own controls
# (a click, a menu item chosen with the keyboard, a key), photographed, read where the editor
# places it, then closed again (Escape, or the readout's own key) and checked gone. The photos
# stay in the build tree as standalone-overlay-NAME.png. Then a click in the spectrum plot and one
# on FREEZE, each followed by Return, must leave the window as the click left it.
set -euo pipefail

program=$1
wm=$2
probe=$3
photos=$4

source "$(dirname "$0")/standalone_session.sh"
trap 'session_cleanup || exit 1' EXIT
session_require_display
session_start_with_tone "$wm" "$program"
window=$(session_window)

# click CONTROL: a left click at the centre the editor gives the control.
click() {
    session_click "$probe" "$window" "$1"
}

# help_item N: opens the help menu and chooses its Nth item with the arrow keys.
help_item() {
    click help
    session_until_within 30 session_menu_shows || { echo "The help menu did not open" >&2; return 1; }
    local downs=()
    for _ in $(seq 1 "$1"); do downs+=(Down); done
    xdotool key "${downs[@]}" Return
}

# photo_shows NAME shows|absent: photographs the window until the probe finds the overlay shown
# (or gone), 10 s at most, as a loaded machine may take a while to draw it; the last photo stays.
photo_shows() {
    local photo="$photos/standalone-overlay-$1.png"
    [ "$2" = absent ] && photo="$session_work/closed-$1.png"

    for _ in $(seq 1 10); do
        sleep 1
        session_photo "$window" "$photo"
        "$probe" "$2" "$photo" "$1" >"$session_work/probe.txt" && { cat "$session_work/probe.txt"; return 0; }
    done

    cat "$session_work/probe.txt"
    return 1
}

mkdir -p "$photos"
status=0

# name, how it opens; Escape closes each but the performance readout, which its key hides again
while read -r name opening; do
    $opening || status=1
    photo_shows "$name" shows || status=1
    if [ "$name" = performance ]; then $opening; else xdotool key Escape; fi
    photo_shows "$name" absent || status=1
done <<'OVERLAYS'
about help_item 1
calibration help_item 4
arcade click mark
preferences click settings
performance xdotool key p
OVERLAYS

# photo FILE: the window as it is now.
photo() {
    session_photo "$window" "$1"
}

# settled FILE: photographs the window until two photos in a row agree where it holds still
# (10 s at most); the last one stays in FILE.
settled() {
    photo "$1"
    for _ in $(seq 1 20); do
        sleep 0.5
        photo "$session_work/next.png"
        "$probe" same "$1" "$session_work/next.png" >/dev/null && return 0
        mv "$session_work/next.png" "$1"
    done
    echo "The window never held still" >&2
    return 1
}

# A click arms no key. Return after a click in the spectrum plot leaves the window as it was (no
# fullscreen); Return after a click on FREEZE leaves the pill as the click set it. P follows each
# Return: once the readout shows, both keys have been handled.
click spectrum
settled "$session_work/clicked-spectrum.png" || status=1
xdotool key Return p
photo_shows performance shows || status=1
"$probe" same "$session_work/clicked-spectrum.png" "$photos/standalone-overlay-performance.png" || status=1
xdotool key p
photo_shows performance absent || status=1

click freeze
read -r x y < <("$probe" where spectrum)
xdotool mousemove --window "$window" "$x" "$y"   # off the pill, so that it shows no hover
frozen=1
for _ in $(seq 1 20); do
    sleep 0.5
    photo "$session_work/frozen.png"
    "$probe" freeze "$session_work/frozen.png" on >/dev/null && { frozen=0; break; }
done
[ "$frozen" = 0 ] || { echo "FREEZE did not go on" >&2; status=1; }
xdotool key Return p
photo_shows performance shows || status=1
"$probe" freeze "$photos/standalone-overlay-performance.png" on || status=1

if ! kill -0 "$session_program_pid" 2>/dev/null; then
    echo "The program is gone:" >&2
    cat "$session_work/program.log" >&2
    exit 1
fi

exit "$status"
