#!/usr/bin/env bash
# Builds the libraries of the Windows build (64-bit, MinGW-w64 with the posix thread
# model) from Debian 12's own source packages, static and release, into a cache folder
# outside the checkout: zlib, libjpeg-turbo, libzip, SDL2, libopenmpt and Qt's qtbase
# (Core, Gui, Widgets and the Windows platform plugin; Qt's moc, rcc and uic are the
# build machine's, so qtbase is the version of qt6-base-dev-tools).
#
#   scripts/windows-toolchain.sh               builds what is missing, then prints the
#                                              cache's path (the last line on stdout)
#   scripts/windows-toolchain.sh --print-path  prints the cache's path, builds nothing
#
# The cache: ${QUILTMARK_WINDOWS_CACHE:-/var/cache/quiltmark}/windows-toolchain-<Qt
# version>-<hash of this script and cmake/mingw-w64-x86_64.cmake>. It is the install
# prefix (include/, lib/, lib/cmake/, lib/pkgconfig/, plugins/ ...) and is complete once
# its file .complete exists; from then on the script only prints its path. The built Qt
# holds absolute paths: use the cache where it was built. A run that fails resumes with
# the first library not built. Build logs: <cache>/log/. Scratch (sources, build
# folders): <cache>.build, deleted after success.
#
# Using it from CMake:
#   cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
#     -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#     -DQUILTMARK_WINDOWS_PREFIX=<cache> -DCMAKE_PREFIX_PATH=<cache> \
#     -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
# Everything in the prefix is static, so its pkg-config files name the libraries a
# static link needs in Libs itself (their Libs.private and Requires.private are merged
# in), and SDL2's names no SDL_main. A static Qt program links its platform plugin
# itself: qt_import_plugins(<target> INCLUDE Qt6::QWindowsIntegrationPlugin).
#
# Runs as root on Debian 12: it installs the packages it needs (scripts/install-deps.sh),
# adds a deb-src entry for Debian's archive if there is none, and fetches the sources
# with apt-get source. Nothing is fetched from anywhere else.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
self=$here/scripts/windows-toolchain.sh
toolchain=$here/cmake/mingw-w64-x86_64.cmake
checks=$here/scripts/windows-toolchain/check

qt_version=6.4.2
qt_debian_version=6.4.2+dfsg-10   # must be the build machine's qt6-base-dev-tools
triple=x86_64-w64-mingw32
suite=bookworm
archive=http://deb.debian.org/debian

hash=$(cat "$self" "$toolchain" | sha256sum | cut -c1-12)
cache=${QUILTMARK_WINDOWS_CACHE:-/var/cache/quiltmark}/windows-toolchain-$qt_version-$hash
scratch=$cache.build

usage() {
  echo "usage: scripts/windows-toolchain.sh [--print-path]" >&2
  exit 2
}

case $# in
  0) ;;
  1) [ "$1" = --print-path ] || usage; echo "$cache"; exit 0 ;;
  *) usage ;;
esac

if [ -e "$cache/.complete" ]; then
  echo "$cache"
  exit 0
fi

# Progress goes to stderr (fd 3 stays stderr where a step's output goes to its log);
# stdout carries only the cache's path at the end.
exec 3>&2
note() { echo "windows-toolchain: $*" >&3; }
die() {
  echo "windows-toolchain: error: $*" >&3
  exit 1
}
duration() { printf '%dm%02ds' $(($1 / 60)) $(($1 % 60)); }

[ "$(id -u)" = 0 ] ||
  die "building the Windows libraries needs root (it installs packages and adds Debian's source index); run it as root"
[ -r /etc/os-release ] && . /etc/os-release
[ "${VERSION_CODENAME:-}" = "$suite" ] || die "this builds from Debian 12 ($suite) source packages; this machine is ${PRETTY_NAME:-not Debian 12}"

mkdir -p "$(dirname "$cache")"
exec 9>"$cache.lock"
flock -n 9 || {
  note "another run builds $cache; waiting for it"
  flock 9
}
if [ -e "$cache/.complete" ]; then
  echo "$cache"
  exit 0
fi

free_gb=$(df --output=avail -BG "$(dirname "$cache")" | tail -n1 | tr -dc 0-9)
((free_gb >= 4)) || [ -d "$scratch" ] ||
  die "$(dirname "$cache") has ${free_gb} GB free; the build needs about 4 GB (QUILTMARK_WINDOWS_CACHE chooses another place)"

mkdir -p "$cache/log" "$cache/.stamps"
# run_logged LOG COMMAND...: runs the command with its output in LOG; on failure shows
# the log's tail and stops.
run_logged() {
  local log=$1
  shift
  "$@" >"$log" 2>&1 || {
    echo "--- last lines of $log:" >&3
    tail -n 20 "$log" >&3
    die "$* failed (whole log: $log)"
  }
}

# --- packages ----------------------------------------------------------------------
note "installing the build's Debian packages where missing"
run_logged "$cache/log/install-deps.log" "$here/scripts/install-deps.sh" \
  g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 mingw-w64-tools \
  dpkg-dev cmake ninja-build make pkg-config perl nasm file util-linux \
  qt6-base-dev qt6-base-dev-tools

host_qt=$(dpkg-query -W -f='${Version}' qt6-base-dev-tools)
[ "$host_qt" = "$qt_debian_version" ] ||
  die "the build machine's Qt tools (qt6-base-dev-tools) are $host_qt; this script builds qtbase $qt_debian_version to match them and needs that version"

# --- Debian's source index -----------------------------------------------------------
have_deb_src() {
  apt-get indextargets --format '$(CREATED_BY) $(SITE) $(RELEASE) $(COMPONENT)' 2>/dev/null |
    grep -Eqx "Sources https?://deb\.debian\.org/debian/? $suite main"
}
if ! have_deb_src; then
  note "adding Debian's source index ($archive $suite main) as /etc/apt/sources.list.d/quiltmark-deb-src.sources"
  cat >/etc/apt/sources.list.d/quiltmark-deb-src.sources <<EOF
Types: deb-src
URIs: $archive
Suites: $suite
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi
if ! apt-cache showsrc --only-source qt6-base 2>/dev/null | grep -qx "Version: $qt_debian_version"; then
  note "apt-get update"
  run_logged "$cache/log/apt-update.log" apt-get update
  apt-cache showsrc --only-source qt6-base 2>/dev/null | grep -qx "Version: $qt_debian_version" ||
    die "Debian's archive offers no qt6-base source $qt_debian_version"
fi

# --- sources -----------------------------------------------------------------------
mkdir -p "$scratch/src" "$scratch/build"
cd "$scratch"
src=$scratch/src
packages=(zlib libjpeg-turbo libzip libsdl2 libopenmpt qt6-base)
if [ ! -e "$src/.downloaded" ]; then
  note "fetching the Debian source packages: ${packages[*]}"
  (
    cd "$src"
    rm -f ./*.dsc ./*.tar.* ./*.diff.*
    # As root into a root-owned folder: no sandbox user, which could not write here.
    apt-get -o APT::Sandbox::User=root source --download-only --only-source \
      zlib libjpeg-turbo libzip libsdl2 libopenmpt "qt6-base=$qt_debian_version"
  ) >"$cache/log/download.log" 2>&1 || {
    tail -n 20 "$cache/log/download.log" >&3
    die "apt-get source failed (log: $cache/log/download.log)"
  }
  touch "$src/.downloaded"
fi

declare -A version tree
for p in "${packages[@]}"; do
  dsc=$(ls "$src/${p}"_*.dsc)
  version[$p]=$(sed -n 's/^Version: //p' "$dsc")
  tree[$p]=$src/$p
  if [ ! -e "$src/.unpacked-$p" ]; then
    rm -rf "${tree[$p]}"
    dpkg-source -x "$dsc" "${tree[$p]}" >>"$cache/log/unpack.log" 2>&1 ||
      die "unpacking $dsc failed (log: $cache/log/unpack.log)"
    touch "$src/.unpacked-$p"
  fi
done

# --- builds --------------------------------------------------------------------------
jobs=$(nproc)
prefix=$cache
# The libraries are built with a copy of the toolchain file inside the prefix, so that
# what the built Qt remembers of it stays beside it.
mkdir -p "$prefix/share/quiltmark"
cp "$toolchain" "$prefix/share/quiltmark/mingw-w64-x86_64.cmake"
cmake_common=(
  -G Ninja
  -DCMAKE_TOOLCHAIN_FILE="$prefix/share/quiltmark/mingw-w64-x86_64.cmake"
  -DQUILTMARK_WINDOWS_PREFIX="$prefix"
  -DCMAKE_INSTALL_PREFIX="$prefix"
  -DCMAKE_BUILD_TYPE=Release
  -DBUILD_SHARED_LIBS=OFF
)
export PKG_CONFIG_LIBDIR=$prefix/lib/pkgconfig PKG_CONFIG_PATH= PKG_CONFIG_SYSROOT_DIR=
cc=$triple-gcc-posix
cxx=$triple-g++-posix

build_zlib() {
  cd "${tree[zlib]}"
  CHOST=$triple CC=$cc AR=$triple-ar RANLIB=$triple-ranlib CFLAGS=-O2 \
    ./configure --static --prefix="$prefix"
  make -j"$jobs" libz.a
  make install
}

build_libjpeg_turbo() {
  local b=$scratch/build/libjpeg-turbo
  cmake -S "${tree[libjpeg-turbo]}" -B "$b" "${cmake_common[@]}" -DCMAKE_INSTALL_LIBDIR:PATH=lib \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_TURBOJPEG=OFF \
    -DWITH_SIMD=ON -DREQUIRE_SIMD=ON
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

build_libzip() {
  local b=$scratch/build/libzip
  cmake -S "${tree[libzip]}" -B "$b" "${cmake_common[@]}" -DCMAKE_INSTALL_LIBDIR:PATH=lib \
    -DENABLE_COMMONCRYPTO=OFF -DENABLE_GNUTLS=OFF -DENABLE_MBEDTLS=OFF -DENABLE_OPENSSL=OFF \
    -DENABLE_WINDOWS_CRYPTO=OFF -DENABLE_BZIP2=OFF -DENABLE_LZMA=OFF \
    -DBUILD_TOOLS=OFF -DBUILD_REGRESS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_DOC=OFF
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
}

build_libsdl2() {
  local b=$scratch/build/libsdl2
  cmake -S "${tree[libsdl2]}" -B "$b" "${cmake_common[@]}" -DCMAKE_INSTALL_LIBDIR:PATH=lib \
    -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_TESTS=OFF -DSDL_CCACHE=OFF \
    -DSDL_AUDIO=ON -DSDL_VIDEO=ON -DSDL_DISKAUDIO=ON -DSDL_DUMMYAUDIO=ON \
    -DSDL_WASAPI=ON -DSDL_DIRECTX=ON
  cmake --build "$b" -j"$jobs"
  cmake --install "$b"
  local config=$prefix/include/SDL2/SDL_config.h d
  for d in DISK DUMMY WASAPI DSOUND WINMM; do
    grep -Eq "^#define SDL_AUDIO_DRIVER_$d +1" "$config" || {
      echo "SDL2 was built without its $d audio driver"
      return 1
    }
  done
  grep -Eq "^#define SDL_VIDEO_DRIVER_WINDOWS +1" "$config" || {
    echo "SDL2 was built without its Windows video driver"
    return 1
  }
}

build_libopenmpt() {
  local b=$scratch/build/libopenmpt
  rm -rf "$b"
  mkdir -p "$b"
  cd "$b"
  # No mpg123, Ogg or Vorbis for Windows: modules with MP3 or Vorbis samples play those
  # samples silent.
  "${tree[libopenmpt]}/configure" --host=$triple --prefix="$prefix" \
    --disable-shared --enable-static \
    --disable-openmpt123 --disable-examples --disable-tests --disable-doxygen-doc \
    --with-zlib --without-mpg123 --without-ogg --without-vorbis --without-vorbisfile \
    --without-pulseaudio --without-portaudio --without-portaudiocpp --without-sdl2 \
    --without-sndfile --without-flac \
    CC=$cc CXX=$cxx CFLAGS=-O2 CXXFLAGS=-O2 CXXSTDLIB_PCLIBSPRIVATE=-lstdc++
  make -j"$jobs"
  make install
  rm -f "$prefix"/lib/libopenmpt.la
}

qt_progress() {
  local line k total last=0 start=$SECONDS
  while IFS= read -r line; do
    printf '%s\n' "$line"
    if [[ $line =~ ^\[([0-9]+)/([0-9]+)\] ]]; then
      k=${BASH_REMATCH[1]} total=${BASH_REMATCH[2]}
      if ((k - last >= 50 || k == total)); then
        last=$k
        printf '    Qt: %d/%d steps (%d%%), %s\n' "$k" "$total" $((k * 100 / total)) \
          "$(duration $((SECONDS - start)))" >&3
      fi
    fi
  done
}

build_qt6_base() {
  local s=${tree[qt6-base]} b=$scratch/build/qt6-base
  # Debian's tarball lacks the tablet (wintab) sources, so tabletevent is off; Direct2D
  # is off too. The DirectWrite 3 font database is compiled only with Direct2D, so the
  # Windows integration may use it only then.
  local f=$s/src/plugins/platforms/windows/qwindowsintegration.cpp
  sed -i 's/^#if QT_CONFIG(directwrite3)$/#if QT_CONFIG(directwrite3) \&\& QT_CONFIG(direct2d)/' "$f"
  [ "$(grep -c '^#if QT_CONFIG(directwrite3) && QT_CONFIG(direct2d)$' "$f")" = 2 ] || {
    echo "qwindowsintegration.cpp is not as expected: cannot guard its DirectWrite 3 font database"
    return 1
  }
  local off=(
    tabletevent direct2d
    network sql testlib printsupport concurrent xml dbus opengl vulkan
    icu zstd jpeg gif androiddeployqt
    system_zlib system_png system_pcre2 system_freetype system_harfbuzz
  )
  local flags=() x
  for x in "${off[@]}"; do flags+=("-DFEATURE_$x=OFF"); done
  echo "    Qt: configuring" >&3
  cmake -S "$s" -B "$b" "${cmake_common[@]}" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF \
    -DQT_BUILD_MANUAL_TESTS=OFF -DQT_BUILD_TOOLS_WHEN_CROSSCOMPILING=OFF \
    -DINPUT_opengl=no "${flags[@]}"
  echo "    Qt: building" >&3
  cmake --build "$b" -j"$jobs" 2>&1 | qt_progress
  cmake --install "$b"
}

# Nothing runs in the checkout: a relative path slipping through lands in the scratch.
cd "$scratch/build"
steps=(zlib libjpeg-turbo libzip libsdl2 libopenmpt qt6-base)
n=0
for p in "${steps[@]}"; do
  n=$((n + 1))
  stamp=$cache/.stamps/$p
  label="($n/${#steps[@]}) $p ${version[$p]}"
  if [ -e "$stamp" ]; then
    note "$label: built already"
    continue
  fi
  log=$cache/log/$p.log
  note "$label: building (log: $log)"
  start=$SECONDS
  set +e
  (
    set -e
    "build_${p//-/_}"
  ) >"$log" 2>&1
  rc=$?
  set -e
  if ((rc != 0)); then
    echo "--- last lines of $log:" >&3
    tail -n 40 "$log" >&3
    die "building $p failed (whole log: $log); running the script again resumes with it"
  fi
  touch "$stamp"
  note "$label: done in $(duration $((SECONDS - start)))"
done

# --- pkg-config files for static linking ------------------------------------------------
# Everything here is static: a library's private needs are needs of everyone linking it.
# SDL2's main replacement (SDL2main, -Dmain=SDL_main, -mwindows) is left to programs
# that want it.
for pc in "$prefix"/lib/pkgconfig/*.pc; do
  awk '
    /^Libs\.private:/     { lp = lp " " substr($0, index($0, ":") + 1); next }
    /^Requires\.private:/ { rp = rp " " substr($0, index($0, ":") + 1); next }
    { line[++n] = $0 }
    END {
      for (i = 1; i <= n; i++) {
        l = line[i]
        if (l ~ /^Libs:/) l = l lp
        if (l ~ /^Requires:/) { l = l rp; req = 1 }
        print l
      }
      if (!req && rp != "") print "Requires:" rp
    }' "$pc" >"$pc.new"
  mv "$pc.new" "$pc"
done
sed -i -e 's/ *-Dmain=SDL_main//g' -e 's/ *-lmingw32//g' -e 's/ *-lSDL2main//g' -e 's/ *-mwindows//g' \
  "$prefix/lib/pkgconfig/sdl2.pc"

# --- check -----------------------------------------------------------------------------
note "check: linking a Qt Widgets program and a program of the other libraries, statically"
check_log=$cache/log/check.log
set +e
(
  set -e
  rm -rf "$scratch/check"
  cmake -S "$checks" -B "$scratch/check" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$toolchain" -DQUILTMARK_WINDOWS_PREFIX="$prefix" \
    -DCMAKE_PREFIX_PATH="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
  cmake --build "$scratch/check" -j"$jobs"
  for exe in qt_check.exe libs_check.exe; do
    file "$scratch/check/$exe" | grep -q 'PE32+ executable.*x86-64' || {
      echo "$exe is no 64-bit Windows program"
      exit 1
    }
    # Linked statically: only Windows' own DLLs are imported.
    dlls=$($triple-objdump -p "$scratch/check/$exe" | sed -n 's/^\s*DLL Name: //p')
    echo "$exe imports: $(echo $dlls)"
    if echo "$dlls" | grep -Eiq '^(libstdc|libgcc|libwinpthread|qt6|sdl2|libopenmpt|libzip|zlib|libjpeg)'; then
      echo "$exe needs a DLL of the build"
      exit 1
    fi
  done
) >"$check_log" 2>&1
rc=$?
set -e
if ((rc != 0)); then
  echo "--- last lines of $check_log:" >&3
  tail -n 40 "$check_log" >&3
  die "the check failed (whole log: $check_log)"
fi
grep ' imports: ' "$check_log" | sed 's/^/    /' >&3

for p in "${packages[@]}"; do echo "$p ${version[$p]}"; done >"$cache/versions.txt"
cd /
rm -rf "$scratch"
touch "$cache/.complete"
note "ready: $(du -sh "$cache" | cut -f1) in $cache"
echo "$cache"
