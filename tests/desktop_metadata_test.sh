#!/usr/bin/env bash
# desktop_metadata_test.sh SOURCE_DIR BUILD_DIR: the desktop entry, the AppStream
# description and the MIME types pass their validators, and a file manager
# reading them types the TVC's files by name and contents and offers
# LUMIDRAX for each of them.
set -euo pipefail
desktop="$1/desktop"
# A desktop entry is offered only when its program is on the PATH.
PATH="$2:$PATH"
for tool in desktop-file-validate update-desktop-database appstreamcli update-mime-database gio; do
  command -v "$tool" >/dev/null || { echo "skipped: no $tool (scripts/install-deps.sh)"; exit 77; }
done
share="$(mktemp -d)"
trap 'rm -rf "$share"' EXIT
failed=0
fail() { echo "FAIL: $*"; failed=1; }

out=$(desktop-file-validate "$desktop/lumidrax.desktop" 2>&1) && [ -z "$out" ] || fail "desktop-file-validate: $out"
out=$(appstreamcli validate --no-net --pedantic "$desktop/io.github.lumidrax.lumidrax.metainfo.xml" 2>&1) ||
  fail "appstreamcli validate: $out"

# A data folder of its own, with the shared types beside ours, as an
# installed system has them.
mkdir -p "$share/mime/packages" "$share/applications"
cp /usr/share/mime/packages/freedesktop.org.xml "$desktop/lumidrax.xml" "$share/mime/packages/"
cp "$desktop/lumidrax.desktop" "$share/applications/"
export XDG_DATA_HOME="$share" XDG_DATA_DIRS="$share" XDG_CONFIG_HOME="$share/config"
out=$(update-mime-database "$share/mime" 2>&1) && [ -z "$out" ] || fail "update-mime-database: $out"
update-desktop-database "$share/applications" || fail "update-desktop-database"
grep -qx '50:application/x-tvc-cartridge:\*\.crt' "$share/mime/globs2" || fail "*.crt is not at the default weight"

files="$share/files"
mkdir "$files"
printf '\x11\x00\x03\x3c' >"$files/program.cas"
printf '\x11\x00\x03\x3c' >"$files/program"
printf 'LUMIDRAX02\0\0' >"$files/saved.tvs"
printf 'LUMIDRAX02\0\0' >"$files/saved"
printf '%s\n' '-----BEGIN CERTIFICATE-----' 'MIIB' '-----END CERTIFICATE-----' >"$files/server.crt"
head -c 368640 /dev/zero >"$files/disk.dsk"
while read -r name type; do
  got=$(gio info -a standard::content-type "$files/$name" | sed -n 's/^ *standard::content-type: //p')
  [ "$got" = "$type" ] || fail "$name is $got, not $type"
done <<'TABLE'
program.cas application/x-tvc-cas
program application/x-tvc-cas
saved.tvs application/x-tvc-snapshot
saved application/x-tvc-snapshot
server.crt application/x-x509-ca-cert
disk.dsk application/x-tvc-disk-image
TABLE
for type in application/x-tvc-cas application/x-tvc-snapshot application/x-tvc-cartridge application/x-tvc-disk-image; do
  gio mime "$type" 2>/dev/null | grep -q 'lumidrax\.desktop' || fail "LUMIDRAX is not offered for $type"
done
exit $failed
