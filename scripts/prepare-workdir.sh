#!/usr/bin/env bash
# prepare-workdir.sh BUILD_DIR WORKDIR: puts the files the emulator reads at
# start-up into WORKDIR: the self-test firmware's ROM images from
# BUILD_DIR/firmware, one set (BASIC 1.2, BASIC 2.2) at a time.  A set of
# which the user already has any image there is left alone, never
# overwritten or mixed with ours; the user's own TVC ROM images replace the
# firmware.
# Beside them the SAA1099 card's saatones.dat and techno.wav from BUILD_DIR.
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "usage: $0 BUILD_DIR WORKDIR" >&2
  exit 2
fi
FIRMWARE="$1/firmware"
WORKDIR="$2"
SETS=("TVC12_D4.rom TVC12_D3.rom TVC12_D7.rom" "TVC22_D6.rom TVC22_D4.rom TVC22_D7.rom")

mkdir -p "$WORKDIR"
for set in "${SETS[@]}"; do
  read -r -a images <<<"$set"
  present=() missing=()
  for f in "${images[@]}"; do
    if [ -e "$WORKDIR/$f" ]; then present+=("$f"); else missing+=("$f"); fi
  done
  if [ ${#present[@]} -eq 0 ]; then
    for f in "${images[@]}"; do
      if [ ! -f "$FIRMWARE/$f" ]; then
        echo "$0: $FIRMWARE/$f is missing; build the project first" >&2
        exit 1
      fi
    done
    for f in "${images[@]}"; do cp "$FIRMWARE/$f" "$WORKDIR/$f"; done
    echo "self-test firmware: ${images[*]} in $WORKDIR"
  elif [ ${#missing[@]} -gt 0 ]; then
    echo "your ${present[*]} kept in $WORKDIR; ${missing[*]} still missing from that set" >&2
  fi
done
# The SAA1099 card's tone table and recording template; a user's own stay.
for f in saatones.dat techno.wav; do
  if [ ! -e "$WORKDIR/$f" ]; then
    if [ ! -f "$1/$f" ]; then
      echo "$0: $1/$f is missing; build the project first" >&2
      exit 1
    fi
    cp "$1/$f" "$WORKDIR/$f"
  fi
done
