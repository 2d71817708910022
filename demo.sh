#!/usr/bin/env bash
# Builds the demo disk and plays it: installs what is needed, builds, packs the
# demo resource folder into a disk with quiltmark-pack, lays it out beside its
# Files/ folder and NFO text, and starts it from there.
#   ./demo.sh             the Linux disk (build/demo-disk/quiltmark)
#   ./demo.sh --windows   the Windows disk (build/windows/demo/quiltmark.exe): builds
#                         the Windows player and library first (scripts/build-windows.sh,
#                         which builds the Windows toolchain once, as root), and plays it
#                         under Wine in a prefix of its own (build/wine-demo, made at the
#                         first start, some 10 s)
set -euo pipefail
cd "$(dirname "$0")"
windows=0
for arg in "$@"; do
  case "$arg" in
    --windows) windows=1 ;;
    *) echo "usage: $0 [--windows]" >&2; exit 2 ;;
  esac
done
scripts/install-deps.sh
scripts/build.sh

no_display() {
  echo "No display found (DISPLAY is not set): cannot open the player's window." >&2
  echo "Run it on a desktop, or under a virtual X server:" >&2
  echo "  $1" >&2
  exit 1
}

if [ "$windows" = 1 ]; then
  scripts/build-windows.sh
  cmake --build build --target windows_demo_disk
  disk_folder="$PWD/build/windows/demo"
  echo "The Windows demo disk is in $disk_folder"
  wine64=$(command -v wine64 || echo /usr/lib/wine/wine64)
  export WINEPREFIX="$PWD/build/wine-demo" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
  [ -n "${DISPLAY:-}" ] || no_display "cd $disk_folder && WINEPREFIX=$WINEPREFIX xvfb-run -a $wine64 quiltmark.exe"
  cd "$disk_folder"
  exec "$wine64" quiltmark.exe
fi

disk_folder="$PWD/build/demo-disk"
rm -rf "$disk_folder"
mkdir -p "$disk_folder"
# Songs and NFO first: the packer checks them beside the disk.
cp -r build/demo/Files "$disk_folder/Files"
cp build/demo/Quiltmark.nfo "$disk_folder/Quiltmark.nfo"
build/bin/quiltmark-pack build/demo/resources "$disk_folder/quiltmark" --player build/bin/quiltmark
echo "The demo disk is in $disk_folder"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  no_display "cd $disk_folder && xvfb-run -a ./quiltmark"
fi
cd "$disk_folder"
exec ./quiltmark
