# dravik_module(<target> [LIBS <libs>...] [DEFINES <defs>...])
# A static library from every .cpp/.h in the calling folder. Headers are included as
# "core/db/database.h" and so on, relative to src/.
function(dravik_module target)
  cmake_parse_arguments(ARG "" "" "LIBS;DEFINES" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${ARG_LIBS})
    target_compile_definitions(${target} PUBLIC ${ARG_DEFINES})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${ARG_LIBS})
    target_compile_definitions(${target} INTERFACE ${ARG_DEFINES})
  endif()
endfunction()

# dravik_test(<target> [OWN_MAIN] [LIBS <libs>...])
# A GoogleTest program from every .cpp in the calling folder, each test a CTest test.
# Without OWN_MAIN it gets a main() that runs the tests under a QCoreApplication.
function(dravik_test target)
  cmake_parse_arguments(ARG "OWN_MAIN" "" "LIBS;ENV" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  if(NOT sources)
    return()
  endif()
  add_executable(${target} ${sources} ${PROJECT_SOURCE_DIR}/tests/support/sanitizer_defaults.cpp)
  target_link_libraries(${target} PRIVATE dravik_test_support ${ARG_LIBS} GTest::gtest GTest::gmock)
  if(NOT ARG_OWN_MAIN)
    target_link_libraries(${target} PRIVATE dravik_test_main)
  endif()
  gtest_discover_tests(${target}
    DISCOVERY_MODE PRE_TEST
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 120)
endfunction()
