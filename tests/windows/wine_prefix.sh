#!/bin/sh
# The Wine prefix the Windows disk's tests run in, made afresh once per test run:
#   wine_prefix.sh WINE64 PREFIX create   a new prefix (some 10 s and 700 MB), with a
#                                         wineserver that stays up for the tests
#   wine_prefix.sh WINE64 PREFIX end      ends that server and every program of the prefix
# Quiet: no Wine notes, and no offer to install Mono or Gecko. Runs on $DISPLAY, the
# display the tests use (tests/support/on_test_display.sh puts it there).
set -eu
wine64="$1"
export WINEPREFIX="$2"
action="$3"
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
wineserver="$(dirname "$wine64")/wineserver"
[ -x "$wineserver" ] || wineserver=wineserver

case "$action" in
  create)
    # A server left from an earlier run would keep the old prefix's files open.
    "$wineserver" -k 2>/dev/null || true
    rm -rf "$WINEPREFIX"
    mkdir -p "$WINEPREFIX"
    # A persistent server first: the prefix's set-up and every test start use it,
    # so no start waits for a new one. It outlives this script: it must not hold
    # the test's output open (ctest waits for its end).
    "$wineserver" -p </dev/null >/dev/null 2>&1
    "$wine64" wineboot --init </dev/null >/dev/null 2>&1
    [ -d "$WINEPREFIX/drive_c/windows/system32" ] || { echo "wine_prefix: wineboot made no prefix at $WINEPREFIX" >&2; exit 1; }
    ;;
  end)
    "$wineserver" -k 2>/dev/null || true
    ;;
  *)
    echo "usage: wine_prefix.sh WINE64 PREFIX create|end" >&2
    exit 2
    ;;
esac
