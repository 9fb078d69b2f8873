#!/bin/sh
# A second tonkavu finds the first one (started minimised, as LUMIDRAX
# starts it) running, says so on stderr and ends.
# Usage: second_instance_test.sh path/to/tonkavu
set -u
tonkavu=$1
runtime=$(mktemp -d)
first=
cleanup() {
    [ -n "$first" ] && kill "$first" 2>/dev/null
    rm -rf "$runtime"
}
trap cleanup EXIT
# No D-Bus session: the test needs none (tests/TestEnvironment.h says why).
export XDG_RUNTIME_DIR="$runtime" XDG_CONFIG_HOME="$runtime" QT_QPA_PLATFORM=offscreen SDL_AUDIODRIVER=dummy \
  DBUS_SESSION_BUS_ADDRESS=disabled:

"$tonkavu" --minimised 2>/dev/null &
first=$!
tries=0
until [ -e "$runtime/lumidrax/Korvane.lock" ]; do
    tries=$((tries + 1))
    if [ "$tries" -gt 300 ]; then echo "the first tonkavu never took its lock"; exit 1; fi
    sleep 0.1
done

said=$(timeout -s KILL 30 "$tonkavu" 2>&1 >/dev/null)
rc=$?
case "$said" in
    *"tonkavu: already running"*) ;;
    *) echo "second tonkavu said: $said"; exit 1 ;;
esac
[ "$rc" -eq 0 ] || { echo "second tonkavu ended with $rc"; exit 1; }
kill -0 "$first" || { echo "the first tonkavu has gone"; exit 1; }
