#!/usr/bin/env bash
# package_test.sh BUILD_DIR VERSION: cpack -G DEB makes lumidrax_VERSION_ARCH.deb
# holding exactly the installed files under /usr, with the control fields a
# package manager needs and the dependencies taken from the binaries.
set -euo pipefail
build="$1"
version="$2"
for tool in dpkg-deb dpkg-shlibdeps file; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (scripts/install-deps.sh)"; exit 77; }
done
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
(cd "$build" && cpack -G DEB -B "$out" >"$out/cpack.log") || { cat "$out/cpack.log"; exit 1; }
package="$out/lumidrax_${version}_$(dpkg --print-architecture).deb"
[ -f "$package" ] || { echo "FAIL: no $package"; ls "$out"; exit 1; }

# The files, without folders; the empty build folder the firmware's install
# rule still carries is let pass.
expected="./usr/bin/LUMIDRAX
./usr/bin/ORVELserial
./usr/bin/lumidrax-headless
./usr/bin/tonkavu
./usr/share/applications/lumidrax.desktop
./usr/share/bash-completion/completions/lumidrax-headless
./usr/share/doc/lumidrax/changelog.gz
./usr/share/doc/lumidrax/copyright
./usr/share/icons/hicolor/scalable/apps/lumidrax.svg
./usr/share/lumidrax/firmware/TVC12_D3.rom
./usr/share/lumidrax/firmware/TVC12_D4.rom
./usr/share/lumidrax/firmware/TVC12_D7.rom
./usr/share/lumidrax/firmware/TVC22_D4.rom
./usr/share/lumidrax/firmware/TVC22_D6.rom
./usr/share/lumidrax/firmware/TVC22_D7.rom
./usr/share/lumidrax/saatones.dat
./usr/share/lumidrax/techno.wav
./usr/share/lumidrax/translations/lumidrax_hu.qm
./usr/share/man/man1/LUMIDRAX.1.gz
./usr/share/man/man1/ORVELserial.1.gz
./usr/share/man/man1/lumidrax-headless.1.gz
./usr/share/man/man1/tonkavu.1.gz
./usr/share/metainfo/io.github.lumidrax.lumidrax.metainfo.xml
./usr/share/mime/packages/lumidrax.xml"
files="$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep -v '/$' | sort)"
if [ "$files" != "$expected" ]; then
  echo "FAIL: the package's files differ:"
  diff <(echo "$expected") <(echo "$files") || true
  exit 1
fi
folders="$(dpkg-deb --fsys-tarfile "$package" | tar -t | grep '/$')"
if grep -v '^\./$\|^\./usr/' <<<"$folders"; then echo "FAIL: folders outside /usr"; exit 1; fi
if grep 'CMakeFiles' <<<"$folders" | grep -v '^\./usr/share/lumidrax/firmware/CMakeFiles/\(firmware\.dir/\)\?$'; then
  echo "FAIL: build folders in the package"
  exit 1
fi

field() { dpkg-deb -f "$package" "$1"; }
failed=0
expect_field() {
  local name="$1" pattern="$2"
  grep -Eq "$pattern" <<<"$(field "$name")" || { echo "FAIL: $name is \"$(field "$name")\""; failed=1; }
}
expect_field Package '^lumidrax$'
expect_field Version "^${version//./\\.}$"
expect_field Architecture "^$(dpkg --print-architecture)$"
expect_field Section '^otherosfs$'
expect_field Priority '^optional$'
expect_field Maintainer '^.+ <.+@.+>$'
expect_field Description '^emulator of the Videoton TV Computer'
expect_field Recommends '(^|, )qt6-translations-l10n(,|$)'
for library in libc6 libstdc\\+\\+6 libqt6widgets6 libqt6printsupport6 libsdl2-2\\.0-0 libpng16-16; do
  expect_field Depends "(^|, )$library( \\(|,|$)"
done
# The binaries are stripped of their debugging information.
for program in LUMIDRAX ORVELserial lumidrax-headless tonkavu; do
  dpkg-deb --fsys-tarfile "$package" | tar -xO "./usr/bin/$program" >"$out/$program"
  file "$out/$program" | grep -q ', stripped' || { echo "FAIL: $program not stripped"; failed=1; }
done
exit $failed
