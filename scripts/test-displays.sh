#!/usr/bin/env bash
# Runs a command (ctest) with X servers for the tests that use one:
#   scripts/test-displays.sh N RESOURCE_SPEC_FILE COMMAND...
# starts N virtual X servers (Xvfb, 1280x1024, 24 bits), writes ctest's resource
# spec file naming them as the resource "displays" (each by its number), runs
# COMMAND with DISPLAY set to the first of them and ends the servers afterwards.
# COMMAND's exit status is this script's.
set -euo pipefail
count="$1"
spec="$2"
shift 2

servers=()
stop_servers() {
  for pid in "${servers[@]}"; do
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${servers[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
}
trap stop_servers EXIT

numbers=()
for ((i = 0; i < count; i++)); do
  ready=$(mktemp)
  # The server writes its number once it takes connections; it picks a free one.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$ready" 2>/dev/null &
  servers+=($!)
  for _ in $(seq 100); do
    [ -s "$ready" ] && break
    sleep 0.1
  done
  number=$(tr -d '[:space:]' <"$ready")
  rm -f "$ready"
  if [ -z "$number" ]; then
    echo "test-displays: Xvfb did not start" >&2
    exit 1
  fi
  numbers+=("$number")
done

entries=()
for number in "${numbers[@]}"; do
  entries+=("{\"id\": \"$number\", \"slots\": 1}")
done
joined=$(IFS=,; echo "${entries[*]}")
cat >"$spec" <<JSON
{"version": {"major": 1, "minor": 0}, "local": [{"displays": [$joined]}]}
JSON

status=0
DISPLAY=":${numbers[0]}" "$@" || status=$?
exit "$status"
