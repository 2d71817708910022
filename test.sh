#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh
# Whole-program tests need a real X server; widget tests choose offscreen themselves.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j2 --timeout 300
