#!/usr/bin/env bash
# frame_pacing.sh [BUILD_DIR] [SECONDS]: whether LUMIDRAX's frames keep time
# at "Normal" under Xvfb, in a working folder prepared as
# scripts/prepare-workdir.sh does, SECONDS (60) a run:
#   - unloaded, with nothing done to it,
#   - with 12 busy loops on the cores it and the X server are pinned to
#     (taskset, the first four cores),
#   - unloaded, stopped for 15 ms every 200 ms,
#   - unloaded, stopped once for 3 s.
# Each run prints frames/s, the largest gap between frame ends, the frames
# after the 3 s stop and the underruns of the machine's sound played frame
# by frame through SDL (gui/bench/frame_pacing.cpp).  The aim: 50.0 frames/s,
# no gap above 40 ms, no burst after the stop, no underrun.
# BUILD_DIR (build-rel) is a Release build with the benchmarks:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4
set -euo pipefail
build="$(realpath "${1:-build-rel}")"
seconds="${2:-60}"
here="$(dirname "$(realpath "$0")")"
for tool in xvfb-run taskset; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
[ -x "$build/frame_pacing" ] || { echo "no $build/frame_pacing: build with the benchmarks first"; exit 1; }

cores="0-$(( $(nproc) < 4 ? $(nproc) - 1 : 3 ))"
work="$(mktemp -d)"
loops=()
end_loops() {
  for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null || true; done
  loops=()
}
trap 'end_loops; rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
"$here/../scripts/prepare-workdir.sh" "$build" "$work/folder" >/dev/null

cat >"$work/inside-x.sh" <<'INNER'
set -euo pipefail
build="$1"; work="$2"; seconds="$3"; mode="$4"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
# LUMIDRAX and its companions work in the folder, nothing else: they end with the run.
end_companions() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/cwd" 2>/dev/null)" = "$work/folder" ] && kill "${p#/proc/}" 2>/dev/null || true
  done
}
trap end_companions EXIT
(cd "$work/folder" && exec "$build/frame_pacing" "$mode" "$seconds") 2>>"$work/frame_pacing.log"
INNER

run() {  # LABEL MODE
  printf '%-28s' "$1"
  taskset -c "$cores" xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inside-x.sh" "$build" "$work" "$seconds" "$2"
}

run "unloaded" steady
for _ in $(seq 12); do
  taskset -c "$cores" sh -c 'while :; do :; done' &
  loops+=($!)
done
run "12 busy loops on $cores" steady
end_loops
run "15 ms stops every 200 ms" stops
run "a 3 s stop" long-stop
