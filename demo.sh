#!/usr/bin/env bash
# Builds the demo disk and plays it: installs what is needed, builds, packs the
# demo resource folder into a disk with quiltmark-pack, lays it out beside its
# Files/ folder and NFO text, and starts it from there.
set -euo pipefail
cd "$(dirname "$0")"
scripts/install-deps.sh
scripts/build.sh

disk_folder="$PWD/build/demo-disk"
rm -rf "$disk_folder"
mkdir -p "$disk_folder"
# Songs and NFO first: the packer checks them beside the disk.
cp -r build/demo/Files "$disk_folder/Files"
cp build/demo/Quiltmark.nfo "$disk_folder/Quiltmark.nfo"
build/bin/quiltmark-pack build/demo/resources "$disk_folder/quiltmark" --player build/bin/quiltmark
echo "The demo disk is in $disk_folder"

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found (DISPLAY is not set): cannot open the player's window." >&2
  echo "Run it on a desktop, or under a virtual X server:" >&2
  echo "  cd $disk_folder && xvfb-run -a ./quiltmark" >&2
  exit 1
fi
cd "$disk_folder"
exec ./quiltmark
