#!/usr/bin/env bash
# xvfb_startup_test.sh LUMIDRAX FIRMWARE_DIR
# Starts LUMIDRAX under a real X server in a prepared working folder named
# with --dir (the self-test firmware, or blank ROM images when it has not
# been built), checks
# that its window appears, that a second start hands its file to it and ends
# quietly, and that SIGTERM closes the first one cleanly; then,
# on a 16-bit display, that the colour-depth warning appears and SIGTERM
# still ends the program while it is up.  Both companions start minimised.
set -euo pipefail
exe="$(realpath "$1")"
firmware="$2"
# A sanitized build: leaks of the X11 system libraries are not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
for tool in xvfb-run xdotool xprop; do
  command -v "$tool" >/dev/null || { echo "missing $tool (scripts/install-deps.sh)"; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -m 700 "$work/runtime" "$work/folder" "$work/config"
if compgen -G "$firmware/*.rom" >/dev/null; then
  cp "$firmware"/*.rom "$work/folder/"
else
  for rom in TVC12_D4 TVC12_D3 TVC12_D7; do head -c 8192 /dev/zero >"$work/folder/$rom.rom"; done
fi
cp "$firmware/../saatones.dat" "$work/folder/"  # the SAA1099 card's tone table, made by the build

cat >"$work/inside-x.sh" <<'INNER'
set -euo pipefail
exe="$1"; work="$2"; depth="$3"
cd "$work"  # the working folder is chosen with --dir
export XDG_RUNTIME_DIR="$work/runtime" XDG_CONFIG_HOME="$work/config"
export QT_QPA_PLATFORM=xcb  # the test suite may have asked the others for offscreen
export DBUS_SESSION_BUS_ADDRESS=disabled:  # no D-Bus session (tests/TestEnvironment.h says why)
fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null || true; exit 1; }
started=()  # whatever the test leaves running when it fails ends with it
trap 'for p in "${started[@]}"; do kill -KILL "$p" 2>/dev/null || true; done' EXIT

# Waits up to 10 s for a shown window of the process with the caption; prints its id.
window_of() {
  for _ in $(seq 100); do
    for w in $(xdotool search --all --onlyvisible --pid "$1" --name "^$2\$" 2>/dev/null); do
      xdotool getwindowgeometry "$w" >/dev/null 2>&1 && { echo "$w"; return 0; }
    done
    sleep 0.1
  done
  return 1
}

# Ends the process with SIGTERM and expects a clean exit within 5 s.
terminate() {
  kill -TERM "$1"
  for _ in $(seq 50); do kill -0 "$1" 2>/dev/null || break; sleep 0.1; done
  local status=0
  wait "$1" || status=$?
  [ $status -eq 0 ] || fail "SIGTERM: status $status"
}

if [ "$depth" = 16 ]; then
  "$exe" --dir "$work/folder" >"$work/shallow.log" 2>&1 &
  shallow=$!
  started+=($shallow)
  window_of $shallow "Screen Error!" >/dev/null || fail "no colour-depth warning on a 16-bit display"
  terminate $shallow
  echo "16-bit display warned; SIGTERM ended the program under the warning"
  exit 0
fi

"$exe" --dir "$work/folder" >"$work/first.log" 2>&1 &
first=$!
started+=($first)
main=$(window_of $first LUMIDRAX) || fail "no LUMIDRAX window"
geometry=$(xdotool getwindowgeometry "$main")
echo "main window: $geometry"
sleep 1
kill -0 $first 2>/dev/null || fail "LUMIDRAX ended by itself"
grep -q "Screen Error!" "$work/first.log" && fail "colour-depth warning on a 24-bit display"

# A companion shown minimised asks the window manager for the iconic state
# and lets it minimise the window (the Motif hints' minimise function, 8).
for companion in ORVELUART Korvane; do
  window=""
  for _ in $(seq 100); do
    window=$(xdotool search --all --name "^$companion\$" 2>/dev/null | head -n 1) && [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || fail "$companion did not start"
  xprop -id "$window" WM_HINTS | grep -q "Initial state is Iconic" || fail "$companion not started minimised"
  functions=$(xprop -id "$window" _MOTIF_WM_HINTS | sed -n 's/.*= [^,]*, \([^,]*\),.*/\1/p')
  (( functions & 8 )) || fail "$companion may not be minimised ($functions)"
done
echo "both companions started minimised"

# A second start hands its file to the first one and ends quietly.
head -c 147 /dev/zero >"$work/game.cas"
"$exe" --dir "$work/folder" "$work/game.cas" >"$work/second.log" 2>&1 &
second=$!
started+=($second)
for _ in $(seq 100); do kill -0 $second 2>/dev/null || break; sleep 0.1; done
kill -0 $second 2>/dev/null && fail "the second start does not end"
status=0; wait $second || status=$?
[ $status -eq 0 ] || fail "the second start exits with status $status"
grep -q "Application is already running!" "$work/second.log" && fail "the second start was refused"
kill -0 $first 2>/dev/null || fail "the first instance ended"
echo "second start handed its file over and ended"

terminate $first
echo "first instance closed cleanly"
INNER
xvfb-run -a -s "-screen 0 1024x768x24" bash "$work/inside-x.sh" "$exe" "$work" 24
xvfb-run -a -s "-screen 0 1024x768x16" bash "$work/inside-x.sh" "$exe" "$work" 16
