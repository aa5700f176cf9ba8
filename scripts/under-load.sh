#!/usr/bin/env bash
# Runs a command while every core is kept busy, to show which tests depend on an idle machine:
#   bash scripts/under-load.sh [-n loops] command [arguments...]
# One busy loop a core (nproc) unless -n says otherwise; the loops stop when the command ends,
# however it ends, and the command's exit status is returned.
set -euo pipefail

loops=$(nproc)
if [ "${1:-}" = "-n" ]; then
    loops=$2
    shift 2
fi

if [ $# -eq 0 ]; then
    echo "usage: $0 [-n loops] command [arguments...]" >&2
    exit 2
fi

busy=()
stop_loops() {
    [ ${#busy[@]} -eq 0 ] || kill "${busy[@]}" 2>/dev/null || true
}
trap stop_loops EXIT

for ((i = 0; i < loops; i++)); do
    (while :; do :; done) &
    busy+=($!)
done

echo "==> $loops busy loops running; $*" >&2
"$@"
