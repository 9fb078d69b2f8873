#!/usr/bin/env bash
# completion_test.sh SOURCE_DIR BUILD_DIR: the bash completion of
# lumidrax-headless offers its options, the machine's files of the working
# folder after the options that take them, and the named kinds of file
# after the others.
set -euo pipefail
source_dir="$1"
build="$2"
framework=/usr/share/bash-completion/bash_completion
[ -r "$framework" ] || { echo "skipped: no $framework (bash-completion, scripts/install-deps.sh)"; exit 77; }
# shellcheck disable=SC1090
source "$framework"
# shellcheck disable=SC1091
source "$source_dir/completion/lumidrax-headless"
# Outside a real completion compopt has nothing to set.
compopt() { :; }
PATH="$build:$PATH"

folder="$(mktemp -d)"
trap 'rm -rf "$folder"' EXIT
cd "$folder"
mkdir work tapes
touch here.tvs here.cas work/game.tvs work/other.TVS work/prog.cas work/cart.crt work/notes.txt \
  song.wav tape.WAV image.dsk shot.png notes.txt tapes/t.wav

# The completions of the last word of a command line, sorted, on one line.
complete_words() {
  COMP_WORDS=(lumidrax-headless "$@")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  COMP_LINE="${COMP_WORDS[*]}"
  COMP_POINT=${#COMP_LINE}
  COMPREPLY=()
  _lumidrax_headless lumidrax-headless "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
  printf '%s\n' "${COMPREPLY[@]}" | sort | xargs
}

failed=0
check() {
  local expected="$1"
  shift
  local got
  got="$(complete_words "$@")"
  if [ "$got" != "$expected" ]; then
    echo "FAIL: lumidrax-headless $* -> \"$got\", expected \"$expected\""
    failed=1
  fi
}

check "--load --load-cas --load-slot --load-snap" --lo
check "--save-cas --save-slot --save-snap" --sav
check "3" --save-slot 3
check "here.tvs" --load-snap ""
check "game.tvs other.TVS" --dir work --load-snap ""
check "game.tvs" --dir work --frames 10 --load-snap g
check "prog.cas" --dir work --load-cas ""
check "cart.crt" --dir work --cart ""
check "" --dir missing --cart ""
check "song.wav tape.WAV tapes work" --tape ""
check "image.dsk tapes work" --disk ""
check "tapes work" --dir ""
check "shot.png tapes work" --screenshot ""
check "cancel no yes" --missing-op ""
check "" --frames ""
check "" --save-snap ""
exit $failed
