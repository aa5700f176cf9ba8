#!/usr/bin/env bash
# The standalone program on an audio server that goes away and comes back, then ended as logout
# ends it. With a tone playing, its JACK server is stopped: the window must say that there is no
# audio (the photo shows the notice over the views). The server starts again under the same name:
# the program must be back on it by itself, and a tone played then must show on its spectrum.
# Then SIGTERM: the program must quit with status 0 and save its audio setup, which it took up at
# start with the rate and buffer that the server really runs (the seeded setup asks for others).
# The photos stay in the build tree.
set -euo pipefail

program=$1
wm=$2
overlay_probe=$3
spectrum_probe=$4
photos=$5

session_server="quarvane-audioserver-$$"
source "$(dirname "$0")/standalone_session.sh"
# A server stopped under a client leaves that client's semaphore behind.
end_session() {
    local status=$? ended=0
    session_cleanup "$status" || ended=1
    rm -f /dev/shm/jack_sem.*_"$session_server"_*
    return "$ended"
}
trap 'end_session || exit 1' EXIT
session_require_display

session_start "$wm"
session_unmute_input '  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="44100.0" audioDeviceBufferSize="1024"/>
  </VALUE>'
session_start_program "$program"
session_play_tone
window=$(session_window)
mkdir -p "$photos"

# The tone's client goes first (see session_cleanup), then the server.
session_end "$session_tone_pid" "The tone's client"
session_end "$session_jack_pid" "The JACK server"
session_tone_pid=""
session_jack_pid=""

session_photo_until "$window" "$photos/standalone-audio-gone.png" "$overlay_probe" shows PHOTO audio-notice || {
    echo "The window does not say that the audio device is gone" >&2
    exit 1
}

session_start_server
session_wait_for_port "^Quarvane:in_2$" "$session_program_pid" || { echo "The program did not come back to the server" >&2; exit 1; }
session_play_tone
session_photo_until "$window" "$photos/standalone-audio-back.png" "$spectrum_probe" PHOTO || {
    echo "The spectrum does not show the tone played after the server came back" >&2
    exit 1
}

kill -TERM "$session_program_pid"
session_wait_for_exit || { echo "The program did not quit cleanly on SIGTERM" >&2; exit 1; }

settings="$HOME/.config/Quarvane.settings"

# The device manager leaves out a buffer size that is the device's own (the server's 512).
if ! grep -q 'audioDeviceRate="48000' "$settings" || grep -q 'audioDeviceBufferSize=' "$settings"; then
    echo "The program did not save its audio setup on SIGTERM:" >&2
    grep -A3 audioSetup "$settings" >&2 || true
    exit 1
fi

echo "The program said the audio was gone, came back with the server and quit cleanly on SIGTERM"
