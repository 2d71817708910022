#!/usr/bin/env bash
# Makes a Windows demo disk folder from a build with quiltmark-pack --windows: the
# Windows player with the demo disk's archive appended (build/demo/resources, its
# bassmod.dll the Windows one of build/windows/), beside the demo's Files/ and
# Quiltmark.nfo.
#   tests/windows/make_disk.sh BUILD_DIR OUTPUT_FOLDER
# Needs the Linux build (its packer and demo content) and scripts/build-windows.sh's
# outputs in BUILD_DIR/windows/.
set -euo pipefail
build=$(cd "$1" && pwd)
out=$2

for needed in "$build/windows/quiltmark.exe" "$build/windows/bassmod.dll" "$build/bin/quiltmark-pack" \
  "$build/demo/resources" "$build/demo/Files"; do
  [ -e "$needed" ] || {
    echo "make_disk: $needed is missing (build with scripts/build.sh and scripts/build-windows.sh)" >&2
    exit 1
  }
done

rm -rf "$out"
mkdir -p "$out"
# Songs and NFO first: the packer checks them beside the disk. It puts the Windows
# bassmod.dll beside the Windows player in place of the folder's Linux one.
cp -r "$build/demo/Files" "$out/Files"
[ -e "$build/demo/Quiltmark.nfo" ] && cp "$build/demo/Quiltmark.nfo" "$out/Quiltmark.nfo"
"$build/bin/quiltmark-pack" --windows "$build/demo/resources" "$out/quiltmark.exe" \
  --player "$build/windows/quiltmark.exe" >/dev/null
echo "$out/quiltmark.exe"
