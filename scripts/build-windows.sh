#!/usr/bin/env bash
# Builds the Windows player and its music library from this tree with MinGW-w64,
# against the static libraries of scripts/windows-toolchain.sh (built first when
# its cache is missing), with Ninja:
#   build/windows/quiltmark.exe   the player: 64-bit, a window program, everything
#                                 static (Qt with its Windows platform, the C++
#                                 runtime, libgcc, winpthread), stripped
#   build/windows/bassmod.dll     the music library (libopenmpt and SDL2 inside),
#                                 exporting the BASSMOD_* entry points only
#   build/windows/bench_bare_window.exe   a bare frameless Qt window built as the
#                                 player is: the start-up benchmark's baseline
#                                 (bench/windows)
# The CMake tree is build/windows-build/. Arguments go to CMake's configure step.
# Needs root only when the toolchain's cache has to be built.
set -euo pipefail
cd "$(dirname "$0")/.."

jobs=${QUILTMARK_JOBS:-$(nproc)}
if ! prefix=$(scripts/windows-toolchain.sh --print-path) || [ ! -e "$prefix/.complete" ]; then
  prefix=$(scripts/windows-toolchain.sh | tail -n 1)
fi

tree=build/windows-build
cmake -S . -B "$tree" -G Ninja --no-warn-unused-cli -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQUILTMARK_WINDOWS_PREFIX="$prefix" -DCMAKE_PREFIX_PATH="$prefix" \
  -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
  -DQUILTMARK_WINDOWS_OUTPUT="$PWD/build/windows" "$@" >/dev/null
cmake --build "$tree" -j"$jobs" --target quiltmark bassmod bench_bare_window
