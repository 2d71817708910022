#!/usr/bin/env bash
# A first run of the Windows demo disk under Wine (Debian's wine64) in a virtual X
# server with openbox:
#   - it starts and shows its main window, cut to the skin's shape;
#   - it plays the first song: with SDL's disk driver the captured sound is not
#     silence;
#   - minimised, a second start of the disk brings it up and ends, with no folder
#     or sound of its own;
#   - "n" shows the NFO window, its close button closes it;
#   - its quit button shows the goodbye window, a press closes that, the process
#     ends and its QTX folder is gone from Wine's temporary folder;
#   - a disk killed with kill -9 leaves its folder, and the next start sweeps it.
#
#   tests/windows/smoke.sh [BUILD_DIR]       (default: build)
#
# Needs the Linux build and scripts/build-windows.sh's outputs in BUILD_DIR, and
# wine64, xvfb, openbox, xdotool and x11-utils (scripts/install-deps.sh). The Wine
# prefix is BUILD_DIR/wine-prefix (made at the first run, about 10 s); the disk and
# what a run captures go to BUILD_DIR/windows-smoke/. Prints one line per check;
# exit status 1 at the first that fails.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:-$here/../../build}" && pwd)

if [ -z "${QUILTMARK_SMOKE_DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" env QUILTMARK_SMOKE_DISPLAY=1 "$0" "$build"
fi

out=$build/windows-smoke
export WINEPREFIX=$build/wine-prefix
export WINEDEBUG=-all
# No Mono or Gecko installer at the prefix's first start.
export WINEDLLOVERRIDES="mscoree,mshtml="

fail() {
  echo "FAIL: $*"
  exit 1
}
pass() { echo "ok: $*"; }

# Waits up to $1 seconds for the command that follows to succeed.
wait_for() {
  local seconds=$1
  shift
  local deadline=$((SECONDS + seconds))
  until "$@"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

openbox >/dev/null 2>&1 &
openbox_pid=$!
finish() {
  wineserver -k 2>/dev/null || true
  kill "$openbox_pid" 2>/dev/null || true
}
trap finish EXIT
wait_for 20 xprop -root _NET_SUPPORTING_WM_CHECK >/dev/null 2>&1 || fail "openbox did not start"

# A server of an earlier run may still hold another display.
wineserver -k 2>/dev/null || true
if [ ! -e "$WINEPREFIX/system.reg" ]; then
  wine wineboot --init >/dev/null 2>&1
  wineserver -w
fi
temp=$WINEPREFIX/drive_c/users/$(id -un)/Temp
[ -d "$temp" ] || temp=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/Temp
[ -d "$temp" ] || fail "no temporary folder in $WINEPREFIX"

"$here/make_disk.sh" "$build" "$out/disk" >/dev/null
rm -rf "$temp"/QTX*

# The player's process of this prefix (Wine names it after the program).
player_pid() {
  local pid
  for pid in $(pgrep -x quiltmark.exe); do
    if { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qxF "WINEPREFIX=$WINEPREFIX"; then
      echo "$pid"
      return 0
    fi
  done
  return 1
}
main_window() { xdotool search --onlyvisible --name '^Quiltmark Demo Disk' 2>/dev/null | head -n 1; }
has_main_window() { [ -n "$(main_window)" ]; }
qtx_folders() { find "$temp" -mindepth 1 -maxdepth 1 -name 'QTX*' -printf '%f\n' | sort; }
no_player() { ! player_pid >/dev/null; }

start_disk() {
  # (The shell's note of a killed job goes to /dev/null, the player's output to its log.)
  (cd "$out/disk" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/sound.raw" wine quiltmark.exe >"$out/player.log" 2>&1 &) 2>/dev/null
}

# Root mean square of the last second of the captured sound (44100 Hz, stereo,
# 16-bit).
loudness() {
  tail -c 176400 "$out/sound.raw" | od -An -v -td2 -w2 | awk '{ s += $1 * $1; n++ } END { if (n) printf "%d\n", sqrt(s / n); else print 0 }'
}
has_seconds_of_sound() { [ -f "$out/sound.raw" ] && (($(stat -c %s "$out/sound.raw") >= $1 * 176400)); }

# --- start, shape, sound ---------------------------------------------------------
rm -f "$out/sound.raw"
started=$(date +%s%N)
start_disk
wait_for 60 has_main_window || fail "no main window within 60 s (player log: $out/player.log)"
pass "main window shown $((($(date +%s%N) - started) / 1000000)) ms after the start"
window=$(main_window)
xwininfo -shape -id "$window" | grep -q 'Window shape extents' || fail "the main window has no shape"
import -window root "$out/main.png" 2>/dev/null || true
pass "the main window is cut to its shape"
wait_for 30 has_seconds_of_sound 3 || fail "less than 3 s of sound captured"
level=$(loudness)
((level > 100)) || fail "the first song is silent (level $level)"
pass "the first song plays (level $level)"
folder=$(qtx_folders)
[ -n "$folder" ] || fail "no QTX folder in $temp"

# --- one player per disk ------------------------------------------------------------
# A second start while the first player is minimised brings that one up and ends:
# no second folder, no sound of its own.
# (Minimised by its own button: Wine does not minimise a window without a
# minimise box, as the skinned windows are, when the window manager iconifies it.)
iconic() { xprop -id "$window" WM_STATE 2>/dev/null | grep -q Iconic; }
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 328)) $((Y + 20)) click 1 # BUTTON_MIN of the demo skin
wait_for 10 iconic || fail "the minimise button did not minimise the main window"
rm -f "$out/second.raw"
second_started=$(date +%s%N)
(cd "$out/disk" && SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE="$out/second.raw" timeout 30 wine quiltmark.exe \
  >"$out/second.log" 2>&1) || fail "a second start did not end well (log: $out/second.log)"
second_ms=$((($(date +%s%N) - second_started) / 1000000))
[ "$(qtx_folders)" = "$folder" ] || fail "a second start made a folder of its own: $(qtx_folders | tr '\n' ' ')"
[ ! -e "$out/second.raw" ] || fail "a second start opened the sound"
wait_for 10 eval '! iconic' || fail "the first player's window stays minimised"
pass "a second start ended after $second_ms ms and brought the first player's window up"

# --- the NFO window -----------------------------------------------------------------
xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
xdotool key n
# The NFO and goodbye windows are both named as the program.
other_window() { xdotool search --onlyvisible --name '^Quiltmark$' 2>/dev/null | head -n 1; }
has_other_window() { [ -n "$(other_window)" ]; }
wait_for 10 has_other_window || fail "no NFO window after n"
import -window root "$out/nfo.png" 2>/dev/null || true
pass "n shows the NFO window"
eval "$(xdotool getwindowgeometry --shell "$(other_window)")"
xdotool mousemove $((X + 676)) $((Y + 17)) click 1 # BUTTON_EXIT of the demo skin's NFO window
wait_for 10 eval '! has_other_window' || fail "the NFO window's close button left it open"
pass "its close button closes it"

# --- close: goodbye window, the end, the folder gone -----------------------------------
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove $((X + 351)) $((Y + 20)) click 1 # BUTTON_QUIT of the demo skin
wait_for 10 has_other_window || fail "no goodbye window after the quit button"
import -window root "$out/goodbye.png" 2>/dev/null || true
pass "the quit button shows the goodbye window"
eval "$(xdotool getwindowgeometry --shell "$(other_window)")"
xdotool mousemove $((X + WIDTH / 2)) $((Y + HEIGHT / 2)) click 1
wait_for 20 no_player || fail "the player did not end after the goodbye window"
[ -z "$(qtx_folders)" ] || fail "left behind in $temp: $(qtx_folders)"
pass "the player ends and its resource folder is gone"

# --- killed, then swept -------------------------------------------------------------
start_disk
wait_for 60 has_main_window || fail "no main window at the second start"
killed=$(qtx_folders)
kill -9 "$(player_pid)"
wait_for 20 no_player || fail "the killed player lives on"
[ "$(qtx_folders)" = "$killed" ] || fail "a killed player's folder went by itself"
start_disk
swept() { [ -n "$(qtx_folders)" ] && ! qtx_folders | grep -qxF "$killed"; }
wait_for 60 swept || fail "the killed player's folder $killed was not swept at the next start"
pass "a killed player's folder stays until the next start sweeps it"
