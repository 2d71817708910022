#!/bin/sh
# Runs a test program on an X server of its own with a screen large enough for
# the player's windows at a scale of 3 (Xvfb, 2560 x 1600, 24 bits), started
# first and ended afterwards. The program's exit status is this script's.
set -eu
# Listing a program's tests (the build does it) needs none.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
ready=$(mktemp)
# The server writes its number once it takes connections; it picks a free one.
Xvfb -displayfd 3 -screen 0 2560x1600x24 -nolisten tcp 3>"$ready" 2>/dev/null &
server=$!
stop() { kill "$server" 2>/dev/null || true; wait "$server" 2>/dev/null || true; rm -f "$ready"; }
trap stop EXIT
tries=0
until [ -s "$ready" ]; do
  tries=$((tries + 1))
  if [ "$tries" -gt 100 ] || ! kill -0 "$server" 2>/dev/null; then
    echo "on_large_display: Xvfb did not start" >&2
    exit 1
  fi
  sleep 0.1
done
DISPLAY=":$(tr -d '[:space:]' <"$ready")"
export DISPLAY
status=0
"$@" || status=$?
exit "$status"
