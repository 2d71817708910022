#!/usr/bin/env bash
# Formats the project's C and C++ sources in place with clang-format and the
# style in .clang-format. Blocks between "// clang-format off" and "on" (tables
# laid out by hand) stay as they are. Not part of the test run.
#   scripts/format.sh            every tracked source
#   scripts/format.sh FILE...    just these (other files among them, such as a
#                                CMakeLists.txt, are left alone)
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh clang-format
if (($#)); then
  files=()
  for file in "$@"; do
    case "$file" in *.cpp | *.h | *.c) files+=("$file") ;; esac
  done
  ((${#files[@]})) || exit 0
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h' '*.c')
fi
clang-format -i --style=file "${files[@]}"
