#!/usr/bin/env bash
# Hunts for tests that fail now and then: runs the tests that start windows or the
# player (ctest label "windows": the whole-program tests, the widget tests, the
# soak; then label "wine": the Windows disk under Wine) N times, every second run
# with the machine loaded (stress-ng keeping every core busy), and lists every
# test that failed, with the run it failed in. Exits non-zero when any test
# failed in any run.
#   scripts/flake-hunt.sh [N]      N runs (default 10) of the build in build/
#   QUILTMARK_FLAKE_WINE=0         leaves the Windows disk's tests out
# The log of each run is kept in build/flake-hunt/run-<i>.log.
set -euo pipefail
cd "$(dirname "$0")/.."
runs="${1:-10}"
scripts/install-deps.sh
scripts/install-deps.sh stress-ng
scripts/build.sh
wine=${QUILTMARK_FLAKE_WINE:-1}
if [ "$wine" != 0 ]; then
  scripts/build-windows.sh >/dev/null
  cmake --build build --target windows_demo_disk >/dev/null
fi

logs=build/flake-hunt
rm -rf "$logs" && mkdir -p "$logs"
load_pid=
stop_load() {
  if [ -n "$load_pid" ]; then
    kill "$load_pid" 2>/dev/null || true
    wait "$load_pid" 2>/dev/null || true
    load_pid=
  fi
}
trap stop_load EXIT

failures=()
for ((run = 1; run <= runs; run++)); do
  how=quiet
  if ((run % 2 == 0)); then
    how=loaded
    stress-ng --cpu "$(nproc)" --quiet &
    load_pid=$!
  fi
  log="$logs/run-$run.log"
  start=$(date +%s)
  status=0
  scripts/test-displays.sh 2 "$PWD/build/test-displays.json" \
    ctest --test-dir build -L windows --output-on-failure -j2 --timeout 300 \
    --resource-spec-file "$PWD/build/test-displays.json" >"$log" 2>&1 || status=$?
  if [ "$wine" != 0 ]; then
    scripts/test-displays.sh 1 "$PWD/build/wine-displays.json" \
      ctest --test-dir build -L wine --output-on-failure --timeout 900 \
      --resource-spec-file "$PWD/build/wine-displays.json" >>"$log" 2>&1 || status=$?
  fi
  stop_load
  failed=$(sed -n 's/^[[:space:]]*[0-9]* - \(.*\) (\(Failed\|Timeout\|SEGFAULT\|Subprocess aborted\|Exception\|Not Run\)).*$/\1 (\2)/p' "$log")
  echo "run $run of $runs ($how): $(( $(date +%s) - start )) s, $( [ "$status" = 0 ] && echo passed || echo FAILED)"
  if [ -n "$failed" ]; then
    while IFS= read -r test; do
      echo "  $test"
      failures+=("run $run ($how): $test")
    done <<<"$failed"
  elif [ "$status" != 0 ]; then
    failures+=("run $run ($how): ctest failed, see $log")
  fi
done

echo "== $runs runs, $(( (runs + 1) / 2 )) quiet and $(( runs / 2 )) loaded"
if ((${#failures[@]} == 0)); then
  echo "every test passed in every run"
  exit 0
fi
printf '%s\n' "${failures[@]}"
exit 1
