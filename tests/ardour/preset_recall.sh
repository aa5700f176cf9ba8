#!/usr/bin/env bash
# A host preset recalled in Ardour (its headless Lua tool, ardour7-lua, on the dummy backend):
# Quarvane as an insert on an audio track, a preset saved by the host with the gain at -42 dB,
# the gain moved, the preset recalled through the host. The recall must return, and the host
# must then read the preset's gain, and the plug-in's own state hold it. A recall that never
# returns is ended by the hang guard.
# Usage: preset_recall.sh Quarvane.vst3
set -euo pipefail
bundle=$1
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Ardour finds the plug-in by its scanner's record of it, which must be newer than the module:
# the copy keeps the module's time.
export HOME="$work/home"
mkdir -p "$HOME" "$work/vst3"
cp -rp "$bundle" "$work/vst3/"
export VST3_PATH="$work/vst3"
LD_LIBRARY_PATH=/usr/lib/ardour7 /usr/lib/ardour7/ardour-vst3-scanner -q -f "$work/vst3/$(basename "$bundle")"

# The plug-in's own settings say today's update check is done: nothing asks the network.
source "$here/../smoke/offline_home.sh"
mark_update_check_done

# Normalised gain 0.25 is -42 dB and 0.75 is -6 dB, which the plug-in's state writes as below.
timeout --signal=KILL 240 stdbuf -oL ardour7-lua "$here/preset_recall.lua" "$work/session" recall \
    "$HOME/.vst3/presets/Pellucorde/Quarvane" \
    Gain 0.25 'PARAM id="gain" value="-42.0"' 0.75 'PARAM id="gain" value="-6.0"' | tee "$work/out.txt"
grep -qx "recalled 0.25" "$work/out.txt"
