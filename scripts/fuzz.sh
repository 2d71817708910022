#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ (every library
# instrumented, AddressSanitizer and UndefinedBehaviorSanitizer on) and runs
# each one after the other for the given number of seconds (default 60),
# starting from its seed corpus in tests/fuzz_*/corpus/<name>. Prints the
# executions and findings of every target; findings (crash-*, timeout-*,
# leak-*, oom-*) are kept in build-fuzz/findings/<name>/. Exits non-zero when
# any target found something.
#   scripts/fuzz.sh [-j JOBS] [seconds] [target...]
# -j runs up to JOBS targets side by side (default 1: one after the other), each
# on one core; the summary is the same.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=1
if [ "${1:-}" = -j ]; then
  jobs="${2:?-j needs a number}"
  shift 2
fi
seconds="${1:-60}"
shift || true

# clang and its libFuzzer runtime, installed here: the normal build needs neither.
scripts/install-deps.sh clang libclang-rt-14-dev

targets=("$@")
if ((${#targets[@]} == 0)); then
  targets=(fuzz_ini_file fuzz_general_settings fuzz_skin_description fuzz_resource_archive fuzz_nfo_text
           fuzz_remembered_state fuzz_music fuzz_bmp_reader fuzz_jpeg_reader fuzz_region fuzz_windows_image)
fi

cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILTMARK_FUZZ=ON -DQUILTMARK_BENCH=OFF -DQUILTMARK_PCH=OFF >/dev/null
cmake --build build-fuzz -j"$(nproc)" --target "${targets[@]}"

export QT_QPA_PLATFORM=offscreen
# An allocation's record keeps two frames: the system libraries (Qt's among them)
# have no frame pointers, so deeper frames read through them are noise, and every
# noisy stack was kept anew: the memory grew by about a kilobyte an input until
# libFuzzer stopped on its memory limit after some 10 minutes. A crash's own stack
# is read in full; for the deeper frames of its allocation, run a finding again
# with ASAN_OPTIONS=malloc_context_size=30 (set in the environment, it wins here).
export ASAN_OPTIONS="malloc_context_size=2${ASAN_OPTIONS:+:$ASAN_OPTIONS}"
# The same leak suppressions as the sanitizer build of the tests: memory that
# system libraries keep for the whole process.
export LSAN_OPTIONS="suppressions=$PWD/tests/sanitizer/lsan.supp:print_suppressions=0"
# run_target TARGET: fuzzes one target for the given time; its log and findings
# go to build-fuzz/findings/.
run_target() {
  local target=$1 name="${1#fuzz_}"
  local seeds=(tests/fuzz_*/corpus/"$name")
  local work="build-fuzz/corpus/$name" findings="build-fuzz/findings/$name"
  local log="build-fuzz/findings/$name.log"
  rm -rf "$findings" && mkdir -p "$work" "$findings"
  # New inputs go to the work corpus; the seeds in the repository stay as they are.
  "build-fuzz/bin/$target" -max_total_time="$seconds" -timeout=25 -rss_limit_mb=2048 \
    -print_final_stats=1 -artifact_prefix="$findings/" "$work" "${seeds[@]}" >"$log" 2>&1 || true
}

echo "== ${#targets[@]} targets, $seconds s each, $jobs at a time"
running=0
for target in "${targets[@]}"; do
  if ((running >= jobs)); then
    wait -n || true
    running=$((running - 1))
  fi
  run_target "$target" &
  running=$((running + 1))
done
wait

status=0
summary=()
for target in "${targets[@]}"; do
  name="${target#fuzz_}"
  findings="build-fuzz/findings/$name"
  log="build-fuzz/findings/$name.log"
  executions=$(awk '/stat::number_of_executed_units/ {print $2}' "$log" | tail -n 1)
  found=$(find "$findings" -type f | wc -l)
  line=$(printf '%-24s executions %12s  findings %d' "$target" "${executions:-?}" "$found")
  summary+=("$line")
  if ((found > 0)) || [ -z "$executions" ]; then
    status=1
    echo "== $line"
    tail -n 40 "$log"
  fi
done
echo "== summary ($seconds s per target)"
printf '%s\n' "${summary[@]}"
exit "$status"
