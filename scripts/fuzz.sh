#!/usr/bin/env bash
# Fuzzes every reader with libFuzzer under AddressSanitizer and
# UndefinedBehaviorSanitizer, for a bounded time each, several at once:
#   scripts/fuzz.sh [SECONDS_PER_TARGET] [TARGET...]      (default 60, all)
#   FUZZ_PARALLEL  targets run at once (default 4)
#   FUZZ_WORKERS   libFuzzer -jobs/-workers of each target (default 1)
# The targets are fuzz/NAME_fuzz.cpp (gui/fuzz/ for those that read
# through Qt); the seeds are tests/fuzz_corpus/NAME/;
# what the fuzzer grows stays in build-fuzz/corpus/NAME/ and its log in
# build-fuzz/logs/NAME/.  A crashing input lands in build-fuzz/crashes/NAME/:
# fix the reader, then keep the input in tests/fuzz_corpus/NAME/, where the
# normal test suite replays it.  Not run by CI.
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_EACH="${1:-60}"
shift || true
PARALLEL="${FUZZ_PARALLEL:-4}"
WORKERS="${FUZZ_WORKERS:-1}"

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
if [ $# -gt 0 ]; then
  TARGETS=("$@")
else
  TARGETS=()
  for src in fuzz/*_fuzz.cpp gui/fuzz/*_fuzz.cpp; do
    name="$(basename "$src" _fuzz.cpp)"
    TARGETS+=("$name")
  done
fi
CC=clang CXX=clang++ cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DLUMIDRAX_FUZZ=ON -DLUMIDRAX_SANITIZE=ON -DLUMIDRAX_TESTS=OFF -DLUMIDRAX_BENCH=OFF
cmake --build "$BUILD" -j"${LUMIDRAX_JOBS:-$(nproc)}" --target "${TARGETS[@]/#/fuzz_}"

# The fuzzers' temporary files and shared blocks stay in folders of this run.
RUN_DIR="$(mktemp -d "$PWD/$BUILD/run-XXXXXX")"
trap 'rm -rf "$RUN_DIR"' EXIT
mkdir -p "$RUN_DIR/tmp" "$RUN_DIR/runtime"
chmod 700 "$RUN_DIR/runtime"

# The longest input of each target: past the largest file or value its
# reader takes, so every size check is met from both sides.
declare -A MAX_LEN=(
  [cas]=65680              # 144-byte header and 64 KB: past the 58,897 bytes that fit above 19EFh
  [snapshot]=262144        # past the 246,360 bytes of a snapshot
  [cartridge]=4194306      # the slot byte, then one byte over the 4 MB of the MEX4MB
  [disk]=368643            # track and byte, then one byte over the 368,640 of a disk
  [tape]=65536             # past the 4,096 bytes the target reads back
  [assembler]=262144       # long lines, many lines, locations past 64 KB
  [tone_table]=65536       # 2,048 long numbers, and more
  [keys]=65536             # long lists, frames of 12 digits
  [serial_block]=536       # the queue byte and the whole 535-byte block
  [rom]=16386              # the pick byte, then one byte over 16 KB (longer files: the pick byte)
  [options]=16384          # long command lines and long values
  [serial_bridge]=1024     # the read size, the 535-byte block, what waits at the port
  [tonkavu]=17654          # 14 bytes of settings and four 100 ms blocks
  [source_file]=65536      # long lines in either encoding
  [settings]=65536         # both programs' settings files, any text
  [pad_map]=65536          # the 64 KB --pad-map reads, long lines
  [symbols]=65536          # many lines, long names and values
  [typing]=65536           # long texts in either encoding
  [hand_over]=8193         # twice the 4,096 bytes of a message, and one more
)

# One target: WORKERS libFuzzer jobs for SECONDS_EACH; its status is libFuzzer's.
fuzz_one() {
  local name="$1" logs="$BUILD/logs/$1"
  local max_len="${MAX_LEN[$name]:-65536}" suppressions="$PWD/fuzz/lsan.supp"
  mkdir -p "$BUILD/corpus/$name" "$BUILD/crashes/$name" "$logs"
  rm -f "$logs"/fuzz-*.log
  (cd "$logs" && TMPDIR="$RUN_DIR/tmp" XDG_RUNTIME_DIR="$RUN_DIR/runtime" \
    QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy LSAN_OPTIONS="suppressions=$suppressions" \
    "../../fuzz/fuzz_$name" -jobs="$WORKERS" -workers="$WORKERS" -max_total_time="$SECONDS_EACH" \
    -max_len="$max_len" -timeout=20 -rss_limit_mb=2048 -print_final_stats=1 -artifact_prefix="../../crashes/$name/" \
    "../../corpus/$name" "../../../tests/fuzz_corpus/$name" >/dev/null 2>&1)
}

started="$RUN_DIR/started"
touch "$started"
running=0
for name in "${TARGETS[@]}"; do
  echo "== $name: ${SECONDS_EACH}s, $WORKERS worker(s), inputs up to ${MAX_LEN[$name]:-65536} bytes"
  fuzz_one "$name" &
  running=$((running + 1))
  if [ "$running" -ge "$PARALLEL" ]; then
    wait -n || true
    running=$((running - 1))
  fi
done
wait || true

failed=()
for name in "${TARGETS[@]}"; do
  runs=$(cat "$BUILD/logs/$name"/fuzz-*.log 2>/dev/null |
         awk '/stat::number_of_executed_units/ { sum += $2 } END { print sum + 0 }')
  echo "$name: $runs executions"
  if [ -n "$(find "$BUILD/crashes/$name" -type f -newer "$started" | head -1)" ]; then failed+=("$name"); fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "crashes in: ${failed[*]} (inputs in $BUILD/crashes/, logs in $BUILD/logs/)" >&2
  exit 1
fi
echo "no crash in ${TARGETS[*]}"
