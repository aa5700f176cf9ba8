#!/usr/bin/env bash
# Builds and runs every test: the release build (unit tests, the VST3 host test and the
# standalone smoke test), the whole unit suite under AddressSanitizer + UndefinedBehaviorSanitizer
# with bounded fuzzing runs of the host-state, preset, settings-file, version-document and
# target-curve readers, and the threaded tests (names containing "Concurrency") under
# ThreadSanitizer. Installs what it needs first.
set -euo pipefail
source "$(dirname "$0")/common.sh"

fuzz_seconds=${QUARVANE_FUZZ_SECONDS:-30}
# Large enough for the editor's largest window (2200 x 1200 at UI scale 2). -noreset: the server
# keeps running as it is when its last client leaves, as a desktop's does. A reset between two
# tests forgets the atoms a client interned and can drop a client that connects meanwhile.
xvfb=(xvfb-run -a -s "-screen 0 4480x2560x24 -nolisten tcp -noreset")
status=0
failed_steps=()
failed_fuzz_logs=()

run() {
    echo "==> $*"
    "$@" || { status=1; failed_steps+=("$*"); }
}

# phase NAME: ends the phase under way, if any, and begins the next (none when NAME is empty);
# the end of the log tells how long each took.
phase_names=()
phase_seconds=()
phase_name=""
phase_started=$SECONDS
phase() {
    [ -z "$phase_name" ] || { phase_names+=("$phase_name"); phase_seconds+=($((SECONDS - phase_started))); }
    phase_name=$1
    phase_started=$SECONDS
    [ -z "$1" ] || echo "==> $1"
}

report_phases() {
    phase ""
    echo "==> Time per phase (minutes:seconds):"
    local i
    for i in "${!phase_names[@]}"; do
        printf '    %5s  %s\n' "$((phase_seconds[i] / 60)):$(printf %02d $((phase_seconds[i] % 60)))" "${phase_names[i]}"
    done
    printf '    %5s  %s\n' "$((SECONDS / 60)):$(printf %02d $((SECONDS % 60)))" "in all"
}

# At the end of a failed run: which steps failed and, for each test suite, which tests, each run
# once more with its output, so the end of the log tells what went wrong and whether it repeats.
report_failures() {
    echo "==> Failed steps:"
    printf '    %s\n' "${failed_steps[@]}"

    local log
    for log in "${failed_fuzz_logs[@]}"; do
        echo "==> The end of $log:"
        tail -n 60 "$log"
    done

    local dir
    for dir in release asan tsan; do
        local failed_list="$root/build/$dir/Testing/Temporary/LastTestsFailed.log"
        [ -s "$failed_list" ] || continue
        echo "==> Failed tests in build/$dir:"
        sed 's/^/    /' "$failed_list"
        echo "==> Once more, with their output:"
        "${xvfb[@]}" ctest --test-dir "$root/build/$dir" --rerun-failed --output-on-failure 2>&1 | tail -n 150 || true
    done
}

phase "Installing what is missing"
bash "$root/scripts/install-deps.sh"

# Failures of an earlier run in the same build folders must not show up in this run's report.
rm -f "$root"/build/*/Testing/Temporary/LastTestsFailed*.log

phase "Release build"
configure "$root/build/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" -j "$jobs"
# Two slots beyond the cores: the standalone program's tests (at most two at once) spend most of
# their time waiting for the program to draw or answer, and run beside the unit tests.
phase "Release tests"
run "${xvfb[@]}" ctest --test-dir "$root/build/release" -j $((jobs + 2)) --output-on-failure --no-tests=error

phase "AddressSanitizer + UndefinedBehaviorSanitizer build"
configure "$root/build/asan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUARVANE_SANITIZER=address -DQUARVANE_BUILD_FUZZERS=ON \
    -DQUARVANE_BUILD_BENCHMARKS=OFF -DQUARVANE_BUILD_HOST_TEST=OFF
cmake --build "$root/build/asan" -j "$jobs" --target quarvane_tests quarvane_state_fuzzer quarvane_preset_fuzzer \
    quarvane_settings_fuzzer quarvane_version_fuzzer quarvane_target_fuzzer
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:strict_string_checks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp:print_suppressions=0"
phase "AddressSanitizer + UndefinedBehaviorSanitizer tests"
run "${xvfb[@]}" ctest --test-dir "$root/build/asan" -j "$jobs" -L unit --output-on-failure --no-tests=error

# Each reader of outside data gets a bounded fuzzing run from its seed corpus (fuzz_seconds unless
# a fourth argument names a shorter run), with inputs up to the size its reader takes (the third
# argument, in bytes); an input that hangs ends its run as a timeout. The runs go in the
# background, as many at once as there are cores; finish_fuzzing waits for them.
fuzz_runs=()
fuzz() {
    local target=$1 seeds=$2 max_len=$3 seconds=${4:-$fuzz_seconds}
    local corpus="$root/build/asan/fuzz-corpus-$target"
    mkdir -p "$corpus"
    cp "$seeds"/* "$corpus/"
    local log="$root/build/asan/fuzz-$target.log"
    rm -f "$log.status"

    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do
        sleep 1
    done

    echo "==> fuzzing $target for $seconds s"
    # The fuzzer's output goes to its log and its exit status beside it.
    {
        local code=0
        timeout --signal=KILL $((seconds + 120)) "$root/build/asan/tests/fuzz/quarvane_${target}_fuzzer" \
            -max_total_time="$seconds" -max_len="$max_len" -timeout=20 -rss_limit_mb=4096 -print_final_stats=1 \
            -artifact_prefix="$root/build/asan/$target-" "$corpus" >"$log" 2>&1 || code=$?
        echo "$code" >"$log.status"
    } &
    fuzz_runs+=("$target")
}

# Waits for every fuzzing run; shows the end of each log, and counts a run that failed (its log's
# end then shows in the final report).
finish_fuzzing() {
    wait
    local target
    for target in "${fuzz_runs[@]}"; do
        local log="$root/build/asan/fuzz-$target.log"
        echo "==> fuzzing $target:"
        tail -n 12 "$log"
        if [ "$(cat "$log.status" 2>/dev/null)" != 0 ]; then
            status=1
            failed_steps+=("fuzzing $target")
            failed_fuzz_logs+=("$log")
        fi
    done
}

phase "Fuzzing"
mib=$((1024 * 1024))
fuzz state "$root/tests/fuzz/corpus" "$mib"
fuzz preset "$root/tests/fuzz/preset-corpus" "$mib"
fuzz settings "$root/tests/fuzz/settings-corpus" "$mib"
fuzz version "$root/tests/fuzz/version-corpus" $((64 * 1024)) $((fuzz_seconds / 3))
fuzz target "$root/tests/fuzz/target-curve-corpus" $((8 * mib)) $((fuzz_seconds / 3))
finish_fuzzing

phase "ThreadSanitizer build"
configure "$root/build/tsan" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
    -DQUARVANE_SANITIZER=thread \
    -DQUARVANE_BUILD_BENCHMARKS=OFF -DQUARVANE_BUILD_HOST_TEST=OFF
cmake --build "$root/build/tsan" -j "$jobs" --target quarvane_tests
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1"
phase "ThreadSanitizer tests"
run ctest --test-dir "$root/build/tsan" -j "$jobs" -L unit --output-on-failure --no-tests=error

report_phases
if [ "$status" -ne 0 ]; then
    report_failures
    echo "Some tests failed" >&2
fi
exit "$status"
