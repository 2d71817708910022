# Tests of quiltmark-make-font, of the demo disk's dos_font.fon as Qt and FreeType see it,
# and of reading it back into the program's font table.
pkg_check_modules(FREETYPE REQUIRED IMPORTED_TARGET freetype2)
add_executable(test_demo_font test_dos_font_file.cpp test_fon_writer.cpp test_psf_font.cpp test_raster_font.cpp gui_test.h)
target_link_libraries(test_demo_font PRIVATE qm_make_font Qt6::Gui PkgConfig::FREETYPE
                      GTest::gtest GTest::gtest_main)
target_compile_definitions(test_demo_font PRIVATE
  QUILTMARK_DEMO_FONT="${CMAKE_BINARY_DIR}/demo/resources/dos_font.fon"
  QUILTMARK_CONSOLE_FONT_FILE="/usr/share/consolefonts/default8x16.psf.gz")
set_target_properties(test_demo_font PROPERTIES AUTOMOC OFF)
if(TARGET demo_resources)
  add_dependencies(test_demo_font demo_resources)
endif()
gtest_discover_tests(test_demo_font PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
