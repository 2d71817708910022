#!/bin/sh
# Runs a test program that uses the X server (real windows, the pointer, the
# screen's pixels) on the display ctest gave it. ./test.sh starts several X
# servers and names them to ctest as the resource "displays", each by its
# number; a test that asks for one gets CTEST_RESOURCE_GROUP_0_DISPLAYS set to
# "id:<number>,slots:1". Without that (ctest run by hand, or the build listing a
# program's tests) the program runs on $DISPLAY.
# Programs on the same display run one at a time, whoever started them: each
# holds a lock on the server's lock file (/tmp/.X<number>-lock) while it runs.
set -eu
group="${CTEST_RESOURCE_GROUP_0_DISPLAYS:-}"
if [ -n "$group" ]; then
  number="${group#id:}"
  number="${number%%,*}"
  DISPLAY=":$number"
  export DISPLAY
fi
# ":12" or ":12.0": the local server number 12.
number="${DISPLAY:-}"
number="${number#:}"
number="${number%%.*}"
case "$number" in
  '' | *[!0-9]*) exec "$@" ;;
esac
if [ -f "/tmp/.X$number-lock" ]; then
  exec flock "/tmp/.X$number-lock" "$@"
fi
exec "$@"
