#!/usr/bin/env bash
# install_test.sh BUILD_DIR VERSION: cmake --install into a prefix of its own puts
# the four programs, the firmware images, the card files, the Hungarian
# catalogue, the desktop entry (desktop-file-validate clean) and the icon
# there, and nothing of the firmware's build beside its images; the
# installed LUMIDRAX answers --help and the four programs --version.
set -euo pipefail
build="$1"
version="$2"
command -v desktop-file-validate >/dev/null || { echo "missing desktop-file-validate (scripts/install-deps.sh)"; exit 1; }
prefix="$(mktemp -d)"
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null
for file in bin/LUMIDRAX bin/tonkavu bin/ORVELserial bin/lumidrax-headless \
    share/lumidrax/firmware/TVC12_D4.rom share/lumidrax/firmware/TVC12_D3.rom share/lumidrax/firmware/TVC12_D7.rom \
    share/lumidrax/firmware/TVC22_D6.rom share/lumidrax/firmware/TVC22_D4.rom share/lumidrax/firmware/TVC22_D7.rom \
    share/lumidrax/saatones.dat share/lumidrax/techno.wav share/lumidrax/translations/lumidrax_hu.qm \
    share/applications/lumidrax.desktop share/icons/hicolor/scalable/apps/lumidrax.svg; do
  [ -s "$prefix/$file" ] || { echo "FAIL: $file not installed"; exit 1; }
done
for program in LUMIDRAX tonkavu ORVELserial lumidrax-headless; do
  [ -x "$prefix/bin/$program" ] || { echo "FAIL: $program not executable"; exit 1; }
done
extra=$(find "$prefix/share/lumidrax/firmware" -mindepth 1 ! -name '*.rom')
[ -z "$extra" ] || { echo "FAIL: the firmware folder holds more than its images: $extra"; exit 1; }
for program in LUMIDRAX tonkavu ORVELserial lumidrax-headless; do
  said=$(QT_QPA_PLATFORM=offscreen "$prefix/bin/$program" --version) || { echo "FAIL: $program --version"; exit 1; }
  [ "$said" = "$program $version" ] || { echo "FAIL: $program --version says \"$said\""; exit 1; }
done
out=$(desktop-file-validate "$prefix/share/applications/lumidrax.desktop" 2>&1) || { echo "FAIL: $out"; exit 1; }
[ -z "$out" ] || { echo "FAIL: desktop-file-validate says: $out"; exit 1; }
grep -q '^Exec=LUMIDRAX --user-folder' "$prefix/share/applications/lumidrax.desktop" || { echo "FAIL: Exec"; exit 1; }
QT_QPA_PLATFORM=offscreen "$prefix/bin/LUMIDRAX" --help | grep -q -- "--user-folder" || { echo "FAIL: installed --help"; exit 1; }
echo "installed and valid under $prefix"
