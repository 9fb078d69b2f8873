#!/usr/bin/env bash
# Fuzzes the file loaders (CAS, snapshot, cartridge) with libFuzzer under
# AddressSanitizer and UndefinedBehaviorSanitizer, for a bounded time each:
#   scripts/fuzz.sh [SECONDS_PER_LOADER]        (default 60)
# The seeds are tests/fuzz_corpus/<loader>/; what the fuzzer grows stays in
# build-fuzz/corpus/.  A crashing input lands in build-fuzz/crashes/<loader>/:
# fix the loader, then keep the input in tests/fuzz_corpus/<loader>/, where
# the normal test suite replays it.  Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"

scripts/install-deps.sh
# clang and libFuzzer's runtime are needed by this script only.
FUZZ_PACKAGES=(clang libclang-rt-14-dev)
missing=()
for p in "${FUZZ_PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi

BUILD=build-fuzz
LOADERS=(cas snapshot cartridge)
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIDRAX_FUZZ=ON -DLUMIDRAX_SANITIZE=ON -DLUMIDRAX_TESTS=OFF -DLUMIDRAX_BENCH=OFF
cmake --build "$BUILD" -j"$(nproc)" --target "${LOADERS[@]/#/fuzz_}"

mkdir -p "$BUILD/tmp"
failed=()
for loader in "${LOADERS[@]}"; do
  mkdir -p "$BUILD/corpus/$loader" "$BUILD/crashes/$loader"
  echo "== $loader: ${SECONDS_EACH}s"
  if ! TMPDIR="$PWD/$BUILD/tmp" "$BUILD/fuzz/fuzz_$loader" -max_total_time="$SECONDS_EACH" -timeout=20 \
      -rss_limit_mb=4096 -print_final_stats=1 -artifact_prefix="$BUILD/crashes/$loader/" \
      "$BUILD/corpus/$loader" "tests/fuzz_corpus/$loader"; then
    failed+=("$loader")
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes in: ${failed[*]} (inputs in $BUILD/crashes/)" >&2
  exit 1
fi
echo "no crash in ${LOADERS[*]}"
