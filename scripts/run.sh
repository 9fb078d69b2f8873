#!/usr/bin/env bash
# Builds LUMIDRAX and starts it in a ready working folder (./work by default,
# or the folder given).  Put your own TVC ROM images there to replace the
# self-test firmware.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The programs only: the tests and benchmarks have their own build (scripts/test.sh).
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DLUMIDRAX_TESTS=OFF -DLUMIDRAX_BENCH=OFF
cmake --build build -j"$(nproc)"
WORKDIR="$(realpath -m "${1:-work}")"
mkdir -p "$WORKDIR"
scripts/prepare-workdir.sh build "$WORKDIR"
cd "$WORKDIR"
exec "$OLDPWD/build/LUMIDRAX"
