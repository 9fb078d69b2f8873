#!/usr/bin/env bash
# window_cpu.sh [BUILD_DIR] [SECONDS]: LUMIDRAX's CPU share at "Normal" under
# Xvfb (1280x1024, 24 bits), in a working folder prepared as
# scripts/prepare-workdir.sh does: utime + stime over SECONDS (10) of
#   - the LUMIDRAX program itself with its start-up windows, read from
#     /proc/PID/stat from outside,
#   - window_cpu (the same program object) with the start-up windows, with
#     every tool window, and in full screen, with the frames per second.
# BUILD_DIR (build-rel) is a Release build with the benchmarks:
#   cmake -S . -B build-rel -DCMAKE_BUILD_TYPE=Release && cmake --build build-rel -j4
set -euo pipefail
build="$(realpath "${1:-build-rel}")"
seconds="${2:-10}"
here="$(dirname "$(realpath "$0")")"
for tool in xvfb-run xdotool; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done
for program in LUMIDRAX window_cpu; do
  [ -x "$build/$program" ] || { echo "no $build/$program: build with the benchmarks first"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime"
"$here/../scripts/prepare-workdir.sh" "$build" "$work/folder" >/dev/null

cat >"$work/inside-x.sh" <<'INNER'
set -euo pipefail
build="$1"; work="$2"; seconds="$3"
export XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb SDL_AUDIODRIVER=dummy
ticks=$(getconf CLK_TCK)
cpu_ticks() { awk '{ print $14 + $15 }' "/proc/$1/stat"; }
# LUMIDRAX and its companions work in the folder, nothing else: they end with the run.
end_companions() {
  for p in /proc/[0-9]*; do
    [ "$(readlink "$p/cwd" 2>/dev/null)" = "$work/folder" ] && kill "${p#/proc/}" 2>/dev/null || true
  done
}
trap end_companions EXIT

(cd "$work/folder" && exec "$build/LUMIDRAX") >"$work/lumidrax.log" 2>&1 &
pid=$!
for _ in $(seq 100); do
  xdotool search --onlyvisible --pid $pid --name '^LUMIDRAX$' >/dev/null 2>&1 && break
  sleep 0.1
done
sleep 3
before=$(cpu_ticks $pid)
sleep "$seconds"
after=$(cpu_ticks $pid)
kill -TERM $pid
wait $pid || true
awk -v d=$((after - before)) -v t="$ticks" -v s="$seconds" \
  'BEGIN { printf "LUMIDRAX start: %.1f %% of one core\n", 100 * d / t / s }'
end_companions
sleep 1

for mode in start tools full; do
  (cd "$work/folder" && exec "$build/window_cpu" $mode "$seconds") 2>>"$work/window_cpu.log"
  end_companions
  sleep 1
done
INNER
xvfb-run -a -s "-screen 0 1280x1024x24" bash "$work/inside-x.sh" "$build" "$work" "$seconds"
