# The Windows player as it ships (scripts/build-windows.sh): quiltmark.exe and
# bassmod.dll, 64-bit, needing nothing but Windows 10 or 11 itself.
#   QUILTMARK_WINDOWS_OUTPUT  where the two land (build/windows/ from the script)
# Release builds are compiled as the Linux product is (-O2, RelWithDebInfo's level)
# and linked stripped; the C++ runtime, libgcc and winpthread are linked into
# each of them (-static at their links: app/, musiclib/).
set(QUILTMARK_WINDOWS_OUTPUT "${CMAKE_BINARY_DIR}/bin" CACHE PATH "Folder of quiltmark.exe and bassmod.dll")
set(CMAKE_RUNTIME_OUTPUT_DIRECTORY ${QUILTMARK_WINDOWS_OUTPUT})

set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
add_link_options($<$<CONFIG:Release>:-s>)

# Windows 10 is the oldest system the player is for. The system headers keep
# their min and max macros and their rarely used parts to themselves.
add_compile_definitions(_WIN32_WINNT=0x0A00 WINVER=0x0A00 NOMINMAX WIN32_LEAN_AND_MEAN)

# A window program (no console) with everything it needs inside: Qt's Windows
# platform and its style, the C++ runtime, libgcc and winpthread. The player and
# the start-up benchmark's bare window (bench/startup) are built so.
function(quiltmark_windows_program target)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON)
  qt_import_plugins(${target}
    INCLUDE_BY_TYPE platforms Qt6::QWindowsIntegrationPlugin
    INCLUDE_BY_TYPE styles Qt6::QWindowsVistaStylePlugin
    EXCLUDE_BY_TYPE imageformats)
  target_link_options(${target} PRIVATE -static)
  # Qt defines QT_NEEDS_QMAIN for a window program's main(), which the shared
  # precompiled headers were not made with.
  set_target_properties(${target} PROPERTIES DISABLE_PRECOMPILE_HEADERS ON)
endfunction()
