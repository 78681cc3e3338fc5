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
  cmake_parse_arguments(ARG "OWN_MAIN" "TIMEOUT;FIXTURES" "LIBS;ENV" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  set(fixtures)
  if(ARG_FIXTURES)
    set(fixtures FIXTURES_REQUIRED ${ARG_FIXTURES})
  endif()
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
    PROPERTIES TIMEOUT ${ARG_TIMEOUT} ${fixtures})
endfunction()

# dravik_qml_module(<target> URI <uri> [SOURCES <cpp/h>...] [QML_FILES <qml>...]
#                   [SINGLETONS <qml>...] [LIBS <libs>...] [DEPENDS <uris>...])
# One feature: a static library with its C++ and its QML module, reached from QML as
# `import <uri>` and from C++ as "<folder>/<file>.h" relative to src/. Files are listed, not
# globbed, so a new file is a reviewed change. SINGLETONS are QML files with
# "pragma Singleton". The App library links the module's plugin (see app/qml_modules.cpp).
function(dravik_qml_module target)
  cmake_parse_arguments(ARG "" "URI" "SOURCES;QML_FILES;SINGLETONS;LIBS;DEPENDS" ${ARGN})
  qt_add_library(${target} STATIC)
  set_source_files_properties(${ARG_SINGLETONS} PROPERTIES QT_QML_SINGLETON_TYPE TRUE)
  qt_add_qml_module(${target}
    URI ${ARG_URI}
    VERSION 1.0
    RESOURCE_PREFIX /qt/qml
    SOURCES ${ARG_SOURCES}
    QML_FILES ${ARG_QML_FILES} ${ARG_SINGLETONS}
    DEPENDENCIES QtQuick ${ARG_DEPENDS})
  dravik_generated_qml_quiet(${target} ${ARG_QML_FILES} ${ARG_SINGLETONS})
  # The type registrar includes each QML_ELEMENT header by its bare name.
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src
    PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  target_link_libraries(${target} PUBLIC Qt6::Core Qt6::Gui Qt6::Qml Qt6::Quick ${ARG_LIBS})
endfunction()

# dravik_generated_qml_quiet(<target> <qml>...)
# The C++ that the QML compiler generates for <target>'s files shadows names freely; our
# stricter warnings, and warnings as errors, are for our own code.
function(dravik_generated_qml_quiet target)
  foreach(f ${ARGN})
    get_filename_component(base ${f} NAME_WE)
    set_source_files_properties(
      ${CMAKE_CURRENT_BINARY_DIR}/.rcc/qmlcache/${target}_${base}_qml.cpp
      PROPERTIES COMPILE_OPTIONS "-Wno-shadow;-Wno-error")
  endforeach()
endfunction()
