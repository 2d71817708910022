# The Debian package of the tools (scripts/package.sh: cpack in build/ writes
# quiltmark_<version>_<architecture>.deb):
#   /usr/bin/quiltmark-pack, /usr/bin/quiltmark-make-font   the commands
#   /usr/lib/quiltmark/quiltmark, quiltmark-starter          the player and the portable
#                                                            disk's starter the packer uses
#   /usr/lib/quiltmark/bassmod.so                            the music library (the packer's
#                                                            starter kit carries it as bassmod.dll)
#   /usr/lib/quiltmark/windows/quiltmark.exe, bassmod.dll    the Windows player and its music
#                                                            library, when scripts/build-windows.sh
#                                                            has made them (build/windows/) before
#   /usr/share/doc/quiltmark/README.md
# The starter kit of --init is built into the packer. No tests, no benchmarks.
# Dependencies: the Debian packages of the libraries the programs link
# (dpkg-shlibdeps), and binutils, whose strip the packer runs on every disk.
if(NOT TARGET quiltmark OR NOT TARGET quiltmark-pack OR NOT TARGET bassmod)
  return()
endif()

# Installing (and so packing) takes the programs as built: it does not build every
# target of the project, tests and benchmarks included, first. scripts/package.sh
# builds package_contents (the installed programs), then runs cpack.
set(CMAKE_SKIP_INSTALL_ALL_DEPENDENCY ON)
add_custom_target(package_contents)
add_dependencies(package_contents quiltmark-pack quiltmark-make-font quiltmark quiltmark-starter bassmod)

install(TARGETS quiltmark-pack quiltmark-make-font RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(TARGETS quiltmark quiltmark-starter RUNTIME DESTINATION ${QUILTMARK_PRIVATE_DIR})
install(TARGETS bassmod LIBRARY DESTINATION ${QUILTMARK_PRIVATE_DIR})
# The Windows player and its library, where the Windows build has made them:
# quiltmark-pack --windows of the installed package takes them from there. A
# package built without them makes Linux disks only.
install(FILES ${CMAKE_BINARY_DIR}/windows/quiltmark.exe ${CMAKE_BINARY_DIR}/windows/bassmod.dll
        DESTINATION ${QUILTMARK_PRIVATE_DIR}/windows OPTIONAL)
install(FILES ${CMAKE_SOURCE_DIR}/README.md DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/quiltmark)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quiltmark)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Quiltmark maintainers <maintainers@users.noreply.c-seed-cf974dca.example>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "makes self-contained music disks from tracker modules")
set(CPACK_PACKAGE_DESCRIPTION "quiltmark-pack packs a skinned music player, its skins, settings\n\
and tracker modules into one executable music disk, checks a disk's resources\n\
and writes a starter kit. quiltmark-make-font makes the DOS font of a disk's\n\
NFO text.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_DEPENDS binutils)
include(CPack)
