#!/usr/bin/env bash
# Installs what is needed, builds everything and runs every test.
# Exits non-zero on any failure.
#   ./test.sh             the normal build in build/, then the Windows part: the
#                         Windows toolchain (built once into its cache), the
#                         Windows player and library (scripts/build-windows.sh),
#                         the Windows demo disk and the tests of the Windows disk
#                         under Wine, with a time of its own
#   ./test.sh --sanitize  the same Linux tests built with AddressSanitizer and
#                         UndefinedBehaviorSanitizer (leak detection on) in
#                         build-asan/; any report fails the run
set -euo pipefail
cd "$(dirname "$0")"
# Includes point down the layers (see docs/ARCHITECTURE.md).
scripts/check-layers.sh
mode=normal
for arg in "$@"; do
  case "$arg" in
    --sanitize) mode=sanitize ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
if [ "$mode" = normal ]; then
  scripts/build.sh
  build_dir=build
else
  flags="-fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=all"
  cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DCMAKE_C_FLAGS="$flags" -DCMAKE_CXX_FLAGS="$flags" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DCMAKE_SHARED_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
  cmake --build build-asan -j"$(nproc)"
  build_dir=build-asan
  # Every child process (the player, the packer, the benchmarks) reports too.
  # Every process (tests, and the player, packer and benchmarks they start)
  # writes its reports to reports/<name>.<pid>, also where a test does not
  # look at a child's exit status.
  reports="$PWD/build-asan/sanitizer-reports"
  rm -rf "$reports" && mkdir -p "$reports"
  # intercept_tls_get_addr=0: the leak checker's own record of libraries' thread
  # storage goes stale when a library is unloaded (the music library is, at
  # every ending) and the checker then crashes at exit; without the record it
  # scans the static thread storage only.
  # Libraries stay mapped to the end, so that every report names its library
  # (tests/sanitizer/keep_libraries_mapped.c); the preload comes before the
  # sanitizer's runtime, which is told not to mind.
  preload="$PWD/build-asan/keep_libraries_mapped.so"
  cc -shared -fPIC -O2 -o "$preload" tests/sanitizer/keep_libraries_mapped.c
  export LD_PRELOAD="$preload${LD_PRELOAD:+:$LD_PRELOAD}"
  export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=1:check_initialization_order=1:intercept_tls_get_addr=0:verify_asan_link_order=0:log_path=$reports/asan"
  export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1:log_path=$reports/ubsan"
  export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
  # Without a session bus, libdbus starts one through X11 autolaunch: the player
  # forks, and under the sanitizers a child forked while another thread holds the
  # sanitizer allocator's lock can hang before its exec, and the player's start
  # with it. A bus address that fails at once spares the fork; the tests that need
  # a bus start their own (dbus-run-session).
  if [ -z "${DBUS_SESSION_BUS_ADDRESS:-}" ]; then
    export DBUS_SESSION_BUS_ADDRESS="unix:path=$PWD/build-asan/no-session-bus"
  fi
fi
# Whole-program tests need a real X server; widget tests choose offscreen themselves.
# Two X servers: the tests that use one run on both, one test per server at a time.
# The Windows disk's tests (label "wine") come in the Windows part below.
status=0
linux_started=$SECONDS
scripts/test-displays.sh 2 "$PWD/$build_dir/test-displays.json" \
  ctest --test-dir "$build_dir" --output-on-failure -j2 --timeout 300 -LE wine \
  --resource-spec-file "$PWD/$build_dir/test-displays.json" || status=$?
echo "Linux tests: $((SECONDS - linux_started)) s"
if [ "$mode" = normal ]; then
  # The Windows part. Its tests run one at a time on an X server of their own, in
  # one Wine prefix (tests/windows).
  windows_started=$SECONDS
  windows_status=0
  {
    scripts/build-windows.sh &&
      cmake --build build --target windows_demo_disk >/dev/null &&
      scripts/test-displays.sh 1 "$PWD/build/wine-displays.json" \
        ctest --test-dir build --output-on-failure --timeout 900 -L wine \
        --resource-spec-file "$PWD/build/wine-displays.json"
  } || windows_status=$?
  echo "Windows part: $((SECONDS - windows_started)) s (toolchain, Windows build, Windows demo disk, tests under Wine)"
  [ "$windows_status" = 0 ] || status=$windows_status
fi
if [ "$mode" = sanitize ] && [ -n "$(ls -A "$reports")" ]; then
  for report in "$reports"/*; do
    echo "==== $report"
    cat "$report"
  done
  echo "Sanitizer reports: $(ls "$reports" | wc -l)" >&2
  status=1
fi
exit "$status"
