#!/usr/bin/env bash
# Configures and builds into build/ (shared by test.sh and demo.sh), with Ninja.
set -euo pipefail
cd "$(dirname "$0")/.."
# A build folder made by another generator (an earlier Makefile build) is
# configured afresh: CMake cannot switch a folder's generator.
if [ -f build/CMakeCache.txt ] && ! grep -q '^CMAKE_GENERATOR:INTERNAL=Ninja$' build/CMakeCache.txt; then
  rm -rf build/CMakeCache.txt build/CMakeFiles
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
cmake --build build -j"$(nproc)"
