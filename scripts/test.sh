#!/usr/bin/env bash
# Builds LUMIDRAX with AddressSanitizer and UndefinedBehaviorSanitizer,
# warnings as errors, and runs every test.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DLUMIDRAX_SANITIZE=ON -DLUMIDRAX_WERROR=ON
JOBS="${LUMIDRAX_JOBS:-$(nproc)}"
cmake --build build-test -j"$JOBS"
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy
# A runtime folder of this run's own: the tests never meet a LUMIDRAX, its
# locks or its blocks that the same user runs beside them.
XDG_RUNTIME_DIR="$(mktemp -d)"
export XDG_RUNTIME_DIR
trap 'rm -rf "$XDG_RUNTIME_DIR"' EXIT
ctest --test-dir build-test --output-on-failure -j"$JOBS"
