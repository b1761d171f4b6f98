# Sources are collected by directory so that a new class is picked up
# without editing the build files; CONFIGURE_DEPENDS re-globs on build.
function(rk_sources out)
  set(all)
  foreach(dir IN LISTS ARGN)
    file(GLOB_RECURSE found CONFIGURE_DEPENDS "${CMAKE_SOURCE_DIR}/${dir}/*.cpp")
    list(APPEND all ${found})
  endforeach()
  set(${out} ${all} PARENT_SCOPE)
endfunction()

# One GoogleTest binary per test directory; each test runs with the
# asset root as working directory.
function(rk_test_binary name)
  cmake_parse_arguments(T "" "" "DIRS;LIBS" ${ARGN})
  rk_sources(srcs ${T_DIRS})
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main GTest::gmock)
  target_compile_definitions(${name} PRIVATE RK_RES_DIR="${RK_RES_DIR}" RK_SOURCE_DIR="${CMAKE_SOURCE_DIR}")
  gtest_discover_tests(${name} WORKING_DIRECTORY ${RK_RES_DIR} DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "TZ=UTC;ASAN_OPTIONS=detect_leaks=1")
endfunction()
