# Tests of the demo disk's content as the build makes it (build/demo/).
add_executable(test_demo_content test_nfo.cpp test_resources.cpp test_settings.cpp test_skins.cpp demo_paths.cpp demo_paths.h)
target_link_libraries(test_demo_content PRIVATE qm_skin qm_platform Qt6::Gui GTest::gtest GTest::gtest_main)
target_compile_definitions(test_demo_content PRIVATE
  QUILTMARK_DEMO_FOLDER="${CMAKE_BINARY_DIR}/demo"
  QUILTMARK_DEMO_SOURCE="${CMAKE_SOURCE_DIR}/demo"
  QUILTMARK_MAKE_SKINS="$<TARGET_FILE:quiltmark-make-skins>"
  QUILTMARK_HAVE_BASSMOD=$<BOOL:$<TARGET_EXISTS:bassmod>>)
set_target_properties(test_demo_content PROPERTIES AUTOMOC OFF)
if(TARGET demo_resources)
  add_dependencies(test_demo_content demo_resources)
endif()
gtest_discover_tests(test_demo_content PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
