#!/usr/bin/env bash
# CPU time of the standalone program while it shows a tone played into it through JACK (dummy
# backend), for 10 s under Xvfb at its default size, as a share of one core, with the share of
# each of its threads. A benchmark, not a test: it only prints the figures.
# The first optional argument is the UI scale of the "Display" page (default 1), stored in the
# program's settings before it starts: the window is 1100 x 600 times that scale. The second is
# the main view: spectrum (the default), scope or waterfall, stored as the session's last view.
# The third is what the program goes through:
#   tone             a tone played into it (the default)
#   silence          its audio server running, nothing connected to its input
#   minimised        silence, its window minimised (under openbox)
#   minimised-tone   the tone, its window minimised
#   covered          the tone, its window fully covered by another window (under openbox)
#   no-server        no audio server at all
# QUARVANE_BENCH_SECONDS changes the length of the measurement, QUARVANE_BENCH_PROGRAM the program
# measured (another build of it, say), and QUARVANE_BENCH_CPU pins the program to that core.
set -euo pipefail
source "$(dirname "$0")/common.sh"

if [ -z "${QUARVANE_BENCH_UNDER_X:-}" ]; then
    bash "$root/scripts/install-deps.sh"
    configure "$root/build/release" -DCMAKE_BUILD_TYPE=Release
    cmake --build "$root/build/release" -j "$jobs" --target Quarvane_Standalone quarvane_wm_stand_in quarvane_state_tool
    QUARVANE_BENCH_UNDER_X=1 exec xvfb-run -a -s "-screen 0 4480x2560x24 -nolisten tcp -noreset" bash "$0" "$@"
fi

seconds=${QUARVANE_BENCH_SECONDS:-10}
ui_scale=${1:-1}
view=${2:-spectrum}
situation=${3:-tone}
case "$view" in
    spectrum) view_mode=0 ;;
    scope) view_mode=1 ;;
    waterfall) view_mode=2 ;;
    *) echo "unknown view: $view (spectrum, scope or waterfall)" >&2; exit 2 ;;
esac
case "$situation" in
    tone | silence | minimised | minimised-tone | covered | no-server) ;;
    *) echo "unknown situation: $situation (tone, silence, minimised, minimised-tone, covered or no-server)" >&2; exit 2 ;;
esac
program=${QUARVANE_BENCH_PROGRAM:-$root/build/release/Quarvane_artefacts/Release/Standalone/Quarvane}
window=$(awk -v s="$ui_scale" 'BEGIN { printf "%dx%d", 1100 * s + 0.5, 600 * s + 0.5 }')
source "$root/tests/smoke/standalone_session.sh"
cover_pid=""
trap '[ -z "$cover_pid" ] || kill "$cover_pid"; session_cleanup' EXIT

window_manager="$root/build/release/tests/smoke/quarvane_wm_stand_in"
case "$situation" in minimised* | covered) window_manager=openbox ;; esac

if [ "$situation" = no-server ]; then
    session_work=$(mktemp -d)
    export HOME="$session_work/home"
    export JACK_DEFAULT_SERVER="quarvane-bench-none-$$"
    export JACK_NO_START_SERVER=1
    mkdir -p "$HOME/.config"
    mark_update_check_done
    session_start_window_manager "$window_manager"
else
    session_start "$window_manager"
fi

session_unmute_input
"$root/build/release/tests/smoke/quarvane_state_tool" view "$HOME/.config/Quarvane.settings" "$view_mode"
sed -i "s|</PROPERTIES>|  <VALUE name=\"uiScale\" val=\"$ui_scale\"/>\n</PROPERTIES>|" "$HOME/.config/Pellucorde/Quarvane/Quarvane.settings"

if [ "$situation" = no-server ]; then
    "$program" >"$session_work/program.log" 2>&1 &
    session_program_pid=$!
else
    session_start_program "$program"
fi

[ -z "${QUARVANE_BENCH_CPU:-}" ] || taskset -a -p -c "$QUARVANE_BENCH_CPU" "$session_program_pid" >/dev/null

case "$situation" in tone | minimised-tone | covered) session_play_tone ;; esac
program_window=$(session_window)

case "$situation" in
    minimised*) xdotool windowminimize "$program_window" ;;
    covered) xlogo -geometry 4480x2560+0+0 >/dev/null 2>&1 & cover_pid=$! ;;
esac

sleep 3 # start-up and the first curves

# "id|name|ticks" for the process (id 0) and each of its threads: user + system clock ticks
ticks() {
    for stat in /proc/"$session_program_pid"/stat /proc/"$session_program_pid"/task/*/stat; do
        sed -E 's/^([0-9]+) \((.*)\) (.*)$/\1|\2|\3/' "$stat" 2>/dev/null
    done | awk -F'|' -v pid="$session_program_pid" 'NR == 1 { $1 = 0 } { split ($3, f, " "); print $1 "|" $2 "|" f[12] + f[13] }' OFS='|' | sort -t'|' -k1,1
}

before=$(ticks)
start=$(date +%s.%N)
sleep "$seconds"
after=$(ticks)
end=$(date +%s.%N)

echo "Quarvane standalone, $view view, UI scale $ui_scale (window $window), $situation, ${seconds} s:"
join -t'|' <(echo "$before") <(echo "$after") |
    awk -F'|' -v pid="$session_program_pid" -v hz="$(getconf CLK_TCK)" -v start="$start" -v end="$end" '
        { share = ($5 - $3) / hz / (end - start) * 100 }
        $1 == 0 { total = share; next }
        $1 == pid { $2 = $2 " (main)" }
        share >= 0.05 { printf "  thread %-20s %6.1f %% of one core\n", $2, share }
        END { printf "  whole program         %6.1f %% of one core\n", total }'
