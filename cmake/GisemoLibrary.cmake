# Unity build (GISEMO_UNITY, what scripts/build uses): a target's sources compiled eight
# to a unit, grouped so that no two files of a unit share a name of internal linkage.
function(gisemo_unity name)
  if(NOT GISEMO_UNITY)
    return()
  endif()
  set(cpp ${ARGN})
  list(FILTER cpp INCLUDE REGEX "\\.cpp$")
  execute_process(COMMAND ${Python3_EXECUTABLE} ${PROJECT_SOURCE_DIR}/cmake/unity_groups.py 8 ${PROJECT_SOURCE_DIR}
                          ${CMAKE_BINARY_DIR}/unity_header_types.txt ${cpp}
                  OUTPUT_VARIABLE lines OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REPLACE "\n" ";" lines "${lines}")
  foreach(line IN LISTS lines)
    string(REPLACE "\t" ";" pair "${line}")
    list(GET pair 0 group)
    list(GET pair 1 file)
    set_source_files_properties(${file} TARGET_DIRECTORY ${name} PROPERTIES UNITY_GROUP "${name}_${group}")
  endforeach()
  set_target_properties(${name} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  # the file lists come from the sources themselves: group anew when one changes
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${cpp})
endfunction()

# One static library per top folder; sources are picked up by glob so that adding a
# class means adding its two files.
function(gisemo_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/main\\.cpp$")
  # A module/ folder holds a shared module of its own, opened at run time.
  list(FILTER srcs EXCLUDE REGEX "/module/")
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
  target_precompile_headers(${name} PRIVATE
    <QtCore/QString> <QtCore/QStringList> <QtCore/QVariant> <QtCore/QHash>
    <QtCore/QDateTime> <QtCore/QObject> <memory> <vector> <functional>)
  gisemo_unity(${name} ${srcs})
endfunction()

function(gisemo_test name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} gisemo_testsupport GTest::gtest Qt6::Test)
  target_precompile_headers(${name} REUSE_FROM gisemo_testsupport)
  gisemo_unity(${name} ${srcs})
  gtest_discover_tests(${name}
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen"
    DISCOVERY_TIMEOUT 60)
endfunction()
