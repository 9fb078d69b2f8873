#!/usr/bin/env bash
# Installs the Debian 12 packages LUMIDRAX needs, only those missing.
# Runs apt-get through sudo when not root.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config
  qt6-base-dev qt6-tools-dev qt6-l10n-tools qt6-translations-l10n libsdl2-dev libpng-dev
  libgtest-dev libgmock-dev libbenchmark-dev libz80ex-dev pasmo sox poppler-utils
  xvfb xauth xdotool x11-utils desktop-file-utils
  dpkg-dev file lintian appstream shared-mime-info libglib2.0-bin bash-completion man-db
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update
$SUDO apt-get install -y --no-install-recommends "${missing[@]}"
