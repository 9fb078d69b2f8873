#!/usr/bin/env bash
# Builds the Debian package lumidrax_VERSION_ARCH.deb in build-deb/ (a
# release build for the prefix /usr, without tests and benchmarks) and
# checks it with lintian, which fails the script on an error.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# Debian's build flags, with every hardening feature.
export DEB_BUILD_MAINT_OPTIONS=hardening=+all
CXXFLAGS="$(dpkg-buildflags --get CPPFLAGS) $(dpkg-buildflags --get CXXFLAGS)"
LDFLAGS="$(dpkg-buildflags --get LDFLAGS)"
export CXXFLAGS LDFLAGS
cmake -S . -B build-deb -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX=/usr \
  -DLUMIDRAX_TESTS=OFF -DLUMIDRAX_BENCH=OFF
cmake --build build-deb -j"${LUMIDRAX_JOBS:-$(nproc)}"
package=$(cd build-deb && cpack -G DEB | sed -n 's/^CPack: - package: \(.*\) generated\.$/\1/p')
echo "$package"
lintian --info "$package"
