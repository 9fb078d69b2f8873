#!/usr/bin/env bash
# termination_signals_test.sh LUMIDRAX FIRMWARE_DIR
# SIGTERM, SIGINT and SIGHUP end each of the three programs as its window's
# close does: LUMIDRAX exits with status 0, and each program saves its
# settings and releases its lock; when all three have ended, their shared
# blocks are gone too.  LUMIDRAX starts tonkavu and ORVELserial itself, from
# beside its own program file; the signals reach each by its process id.
set -euo pipefail
exe="$(realpath "$1")"
firmware="$2"
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work="$(mktemp -d)"
started=()
cleanup() {
  for p in "${started[@]}"; do kill -KILL "$p" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy DBUS_SESSION_BUS_ADDRESS=disabled:
fail() { echo "FAIL: $*"; cat "$work"/*.log 2>/dev/null || true; exit 1; }

# Waits up to 30 s for a command to succeed.
await() {
  for _ in $(seq 300); do "$@" && return 0; sleep 0.1; done
  return 1
}
# The process id of LUMIDRAX's child with that program name.
child_of() { ps -o pid=,comm= --ppid "$1" | awk -v name="$2" '$2 == name { print $1 }'; }
gone() { ! kill -0 "$1" 2>/dev/null; }

for signal in TERM INT HUP; do
  round="$work/$signal"
  mkdir -m 700 -p "$round/runtime" "$round/folder" "$round/config"
  for rom in TVC12_D4 TVC12_D3 TVC12_D7; do head -c 8192 /dev/zero >"$round/folder/$rom.rom"; done
  cp "$firmware/../saatones.dat" "$round/folder/"
  locks="$round/runtime/lumidrax"
  export XDG_RUNTIME_DIR="$round/runtime" XDG_CONFIG_HOME="$round/config"

  "$exe" --dir "$round/folder" >"$work/$signal.log" 2>&1 &
  lumidrax=$!
  started+=($lumidrax)
  for lock in LUMIDRAX Korvane ORVELUART; do
    await test -e "$locks/$lock.lock" || fail "SIG$signal: no $lock lock"
  done
  tonkavu=$(child_of $lumidrax tonkavu)
  orvel=$(child_of $lumidrax ORVELserial)
  [ -n "$tonkavu" ] && [ -n "$orvel" ] || fail "SIG$signal: the companions are not LUMIDRAX's children"
  started+=($tonkavu $orvel)

  for pair in "$tonkavu Korvane tonkavu" "$orvel ORVELUART ORVELserial"; do
    set -- $pair
    kill -"$signal" "$1"
    await gone "$1" || fail "SIG$signal: $3 did not end"
    [ ! -e "$locks/$2.lock" ] || fail "SIG$signal: $3 left its lock"
    [ -s "$round/config/LUMIDRAX/$3.conf" ] || fail "SIG$signal: $3 saved no settings"
  done

  kill -"$signal" $lumidrax
  await gone $lumidrax || fail "SIG$signal: LUMIDRAX did not end"
  status=0
  wait $lumidrax || status=$?
  [ $status -eq 0 ] || fail "SIG$signal: LUMIDRAX ended with status $status"
  [ -z "$(ls -A "$locks")" ] || fail "SIG$signal: left behind: $(ls -A "$locks")"
  [ -s "$round/config/LUMIDRAX/LUMIDRAX.conf" ] || fail "SIG$signal: LUMIDRAX saved no settings"
  echo "SIG$signal ended all three cleanly"
done
