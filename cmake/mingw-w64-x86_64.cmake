# Cross build for 64-bit Windows with Debian's MinGW-w64 compilers (the posix
# thread model, which gives std::thread).
#
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
#         -DQUILTMARK_WINDOWS_PREFIX=<prefix> ...
#
# <prefix> holds the Windows libraries (scripts/windows-toolchain.sh builds them and
# prints its path). Libraries, headers, CMake packages and pkg-config files are
# looked up there (and in MinGW-w64's own folder) only; programs on the build machine
# (moc, pkg-config, ...) are looked up on the build machine only.

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(QUILTMARK_WINDOWS_TRIPLE x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${QUILTMARK_WINDOWS_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUILTMARK_WINDOWS_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER ${QUILTMARK_WINDOWS_TRIPLE}-windres)
# ar, ranlib, strip, objdump...: CMake takes x86_64-w64-mingw32-<tool> from the
# compiler's name.

set(QUILTMARK_WINDOWS_PREFIX "" CACHE PATH
  "Folder of the Windows libraries (lib/, include/, lib/cmake/, lib/pkgconfig/)")
# try_compile() projects read this file again: hand them the prefix.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES QUILTMARK_WINDOWS_PREFIX)

set(CMAKE_FIND_ROOT_PATH /usr/${QUILTMARK_WINDOWS_TRIPLE})
if(QUILTMARK_WINDOWS_PREFIX)
  list(PREPEND CMAKE_FIND_ROOT_PATH "${QUILTMARK_WINDOWS_PREFIX}")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# pkg-config (the build machine's) reads the prefix's .pc files, never the build
# machine's own.
if(QUILTMARK_WINDOWS_PREFIX)
  set(ENV{PKG_CONFIG_LIBDIR} "${QUILTMARK_WINDOWS_PREFIX}/lib/pkgconfig")
else()
  set(ENV{PKG_CONFIG_LIBDIR} "/usr/${QUILTMARK_WINDOWS_TRIPLE}/lib/pkgconfig")
endif()
set(ENV{PKG_CONFIG_PATH} "")
set(ENV{PKG_CONFIG_SYSROOT_DIR} "")
