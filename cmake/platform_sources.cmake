# Where a service differs per platform, its header has one meaning and a file per
# platform stands behind it, picked here by the end of its name:
#   *_posix.*    POSIX system calls (files, locks, signals, dlopen): Linux
#   *_x11.*      the X server through Qt's X11 connection: Linux
#   *_linux.*    the Linux desktop's own parts (glibc's allocator, fontconfig,
#                D-Bus): Linux
#   *_windows.*  the Win32 API: Windows
# Every other file is built on both.

# Leaves in the list named `list_name` only the files of the platform being built.
function(quiltmark_platform_sources list_name)
  set(quiltmark_kept)
  foreach(source IN LISTS ${list_name})
    get_filename_component(name ${source} NAME_WE)
    if(WIN32 AND name MATCHES "_(posix|x11|linux)$")
      continue()
    elseif(NOT WIN32 AND name MATCHES "_windows$")
      continue()
    endif()
    list(APPEND quiltmark_kept ${source})
  endforeach()
  set(${list_name} ${quiltmark_kept} PARENT_SCOPE)
endfunction()
