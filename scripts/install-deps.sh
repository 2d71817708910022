#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the demo need, skipping
# those already present. Runs as root on Debian 12.
#   scripts/install-deps.sh              the packages below
#   scripts/install-deps.sh PACKAGE...   just these (scripts/fuzz.sh: clang)
set -euo pipefail

packages=(
  cmake g++ make ninja-build pkg-config
  qt6-base-dev libopenmpt-dev libsdl2-dev libzip-dev libjpeg62-turbo-dev libx11-dev libxcb1-dev libxext-dev
  libxrender-dev
  libfontconfig-dev
  fonts-wine fontconfig
  libgtest-dev libgmock-dev
  xvfb xauth xdotool x11-utils xclip imagemagick
  dbus playerctl weston xwayland qt6-wayland openbox picom xcompmgr
  heroes-sound-tracks circuslinux-data console-data
  zlib1g-dev libfreetype-dev fonts-dejavu-core
  liblzma-dev libc6-dev binutils util-linux mount
  dpkg-dev file
  wine64 wine
)
if (($#)); then
  packages=("$@")
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if ((${#missing[@]})); then
  if [ "$(id -u)" != 0 ]; then
    echo "Missing Debian packages: ${missing[*]}" >&2
    echo "Run this script as root, or install them with apt-get." >&2
    exit 1
  fi
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update
  apt-get install -y --no-install-recommends "${missing[@]}"
fi
