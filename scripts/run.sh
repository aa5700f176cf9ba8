#!/usr/bin/env bash
# Builds the release deliverables (Quarvane.vst3 and the standalone program) and starts the
# standalone program. Installs what it needs first.
set -euo pipefail
source "$(dirname "$0")/common.sh"

bash "$root/scripts/install-deps.sh"

configure "$root/build/release" -DCMAKE_BUILD_TYPE=Release
cmake --build "$root/build/release" -j "$jobs" --target Quarvane_VST3 Quarvane_Standalone

exec "$root/build/release/Quarvane_artefacts/Release/Standalone/Quarvane" "$@"
