#!/usr/bin/env bash
# Builds the release benchmarks and runs them under Xvfb, on a screen large enough for the
# display-scale-2 cases (the view benchmarks read the display's scale from it); extra arguments
# go to Google Benchmark (e.g. --benchmark_filter=Loudness).
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$root/scripts/install-deps.sh"

configure "$root/build/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" -j "$jobs" --target quarvane_bench

exec xvfb-run -a -s "-screen 0 4480x2560x24 -nolisten tcp -noreset" "$root/build/release/bench/quarvane_bench" "$@"
