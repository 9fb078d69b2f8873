#!/usr/bin/env bash
# manual_pages_test.sh BUILD_DIR: the four manual pages render without a
# warning, and the pages of LUMIDRAX and lumidrax-headless describe every
# option their --help lists.
set -euo pipefail
build="$1"
command -v man >/dev/null || { echo "skipped: no man (man-db, scripts/install-deps.sh)"; exit 77; }
failed=0
for program in LUMIDRAX lumidrax-headless tonkavu ORVELserial; do
  page="$build/man/$program.1.gz"
  [ -s "$page" ] || { echo "FAIL: no $page"; failed=1; continue; }
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -E UTF-8 -l "$page" 2>&1 >/dev/null)
  [ -z "$warnings" ] || { echo "FAIL: $program.1: $warnings"; failed=1; }
done
for program in LUMIDRAX lumidrax-headless; do
  text=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$build/man/$program.1.gz" 2>/dev/null)
  options=$(QT_QPA_PLATFORM=offscreen "$build/$program" --help | grep -o -- '--[a-z0-9-]*[a-z0-9]' | sort -u)
  [ -n "$options" ] || { echo "FAIL: $program --help lists no option"; failed=1; }
  for option in $options; do
    grep -Eq -- "^ *(-[a-z], )?$option\b" <<<"$text" || { echo "FAIL: $program.1 does not describe $option"; failed=1; }
  done
done
exit $failed
