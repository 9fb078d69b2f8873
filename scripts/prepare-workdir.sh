#!/usr/bin/env bash
# prepare-workdir.sh BUILD_DIR WORKDIR: puts the files the emulator reads at
# start-up into WORKDIR, never overwriting a file the user already has there.
set -euo pipefail
BUILD="$1"
WORKDIR="$2"
mkdir -p "$WORKDIR"
if [ -d "$BUILD/firmware" ]; then
  for f in "$BUILD"/firmware/*.rom; do
    [ -e "$f" ] || continue
    [ -e "$WORKDIR/$(basename "$f")" ] || cp "$f" "$WORKDIR/"
  done
fi
