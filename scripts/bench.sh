#!/usr/bin/env bash
# Builds the release benchmarks and runs them; extra arguments go to Google Benchmark
# (e.g. --benchmark_filter=Loudness).
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$root/scripts/install-deps.sh"

configure "$root/build/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" -j "$jobs" --target quarvane_bench

exec "$root/build/release/bench/quarvane_bench" "$@"
