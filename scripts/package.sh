#!/usr/bin/env bash
# Builds the Debian package of the tools: build/quiltmark_<version>_<architecture>.deb
# with quiltmark-pack, quiltmark-make-font, the player, the portable disk's starter,
# the music library, the README and, when scripts/build-windows.sh has made them
# before, the Windows player and its library (see cmake/debian_package.cmake). Configures
# build/ as scripts/build.sh does, builds only what the package holds, then packs it.
# Needs dpkg-dev (dpkg-shlibdeps works out the dependencies) and file.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)" --target package_contents
cd build
cpack -G DEB
