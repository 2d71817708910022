#!/bin/sh
# Runs a test program under a window manager (openbox) on $DISPLAY, as a
# listener's desktop has one: started first, the program run once the manager
# has taken the screen, ended afterwards, and the screen waited for until the
# server has let the manager go. The program's exit status is this
# script's. The manager has taken the screen when the window its
# _NET_SUPPORTING_WM_CHECK names exists (a manager that ended before leaves the
# property behind on a server that did not reset).
set -eu
# Listing a program's tests (the build does it) needs none.
case " $* " in
  *" --gtest_list_tests "*) exec "$@" ;;
esac
managing() {
  check=$(xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | sed -n 's/.*window id # \(0x[0-9a-fA-F]*\).*/\1/p')
  [ -n "$check" ] && xprop -id "$check" _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1
}
manager=
start_manager() {
  openbox --sm-disable >/dev/null 2>&1 &
  manager=$!
}
# Ended, the manager still holds the screen until the server has seen its
# connection go, and that is when its check window goes: waited for, so that
# the next program's manager finds the screen free.
stop() {
  kill "$manager" 2>/dev/null || true
  wait "$manager" 2>/dev/null || true
  tries=0
  while managing && [ "$tries" -lt 100 ]; do
    tries=$((tries + 1))
    sleep 0.05
  done
}
trap stop EXIT
start_manager
tries=0
until managing; do
  tries=$((tries + 1))
  if [ "$tries" -gt 200 ]; then
    echo "under_window_manager: openbox did not take the screen" >&2
    exit 1
  fi
  # openbox ends at once while another manager holds the screen; one that has
  # just ended (killed, its clean-up not run) holds it a moment longer.
  if ! kill -0 "$manager" 2>/dev/null; then
    wait "$manager" 2>/dev/null || true
    start_manager
  fi
  sleep 0.05
done
status=0
"$@" || status=$?
exit "$status"
