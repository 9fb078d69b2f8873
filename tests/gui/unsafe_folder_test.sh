#!/usr/bin/env bash
# unsafe_folder_test.sh LUMIDRAX tonkavu ORVELserial
# Without XDG_RUNTIME_DIR the three programs meet in TMPDIR/lumidrax-UID.
# When that folder is open to other users (another user could have made it
# first), each program names it in its refusal and takes no lock in it.
set -euo pipefail
# A sanitized build: leaks of the X11 system libraries are not ours.
export LSAN_OPTIONS="suppressions=$(dirname "$(realpath "$0")")/lsan.supp${LSAN_OPTIONS:+:$LSAN_OPTIONS}"
work="$(mktemp -d)"
pid=
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; rm -rf "$work"' EXIT
unset XDG_RUNTIME_DIR
export TMPDIR="$work" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy XDG_CONFIG_HOME="$work/config"
folder="$work/lumidrax-$(id -u)"
mkdir -m 777 "$folder"
chmod 777 "$folder"
wanted="The private folder $folder is open to other users (mode 0777); it is not used."
mkdir "$work/cwd"
cd "$work/cwd"
for program in "$@"; do
  # The refusal's message box waits for its user: stderr carries the same words.
  "$program" 2>"$work/said" >/dev/null &
  pid=$!
  for _ in $(seq 100); do
    grep -qF "$wanted" "$work/said" && break
    sleep 0.1
  done
  grep -qF "$wanted" "$work/said" || { echo "FAIL: $program said: $(cat "$work/said")"; exit 1; }
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
  [ -z "$(ls -A "$folder")" ] || { echo "FAIL: $program left $(ls -A "$folder") in the folder"; exit 1; }
done
