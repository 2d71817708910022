#!/usr/bin/env bash
# Makes a Windows demo disk folder from a build: the Windows player with the demo
# disk's archive appended (build/demo/resources, with bassmod.dll taken from
# build/windows/), beside the demo's Files/ and Quiltmark.nfo.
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

resources=$(mktemp -d)
trap 'rm -rf "$resources"' EXIT
cp -r "$build/demo/resources/." "$resources/"
cp "$build/windows/bassmod.dll" "$resources/bassmod.dll"

rm -rf "$out"
mkdir -p "$out"
# The packer's check and strip are the Linux disk's: the Windows player is
# stripped already, and its library is not one Linux loads.
"$build/bin/quiltmark-pack" "$resources" "$out/quiltmark.exe" --player "$build/windows/quiltmark.exe" \
  --keep-symbols --no-check >/dev/null
cp -r "$build/demo/Files" "$out/Files"
[ -e "$build/demo/Quiltmark.nfo" ] && cp "$build/demo/Quiltmark.nfo" "$out/Quiltmark.nfo"
echo "$out/quiltmark.exe"
