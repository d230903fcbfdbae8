# kal_layer(NAME DIRS d... [EXCLUDE files...] DEPS libs...)
# One static library per layer, built from every .cpp/.c below its folders.
# A library with no sources yet gets an empty translation unit, so that the
# layers above can link it while it is being written.
function(kal_layer name)
  cmake_parse_arguments(L "" "" "DIRS;EXCLUDE;DEPS" ${ARGN})
  set(srcs)
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS
         ${CMAKE_SOURCE_DIR}/${d}/*.cpp ${CMAKE_SOURCE_DIR}/${d}/*.c)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x ${L_EXCLUDE})
    if(IS_DIRECTORY ${CMAKE_SOURCE_DIR}/${x})
      list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${x}/")
    else()
      list(REMOVE_ITEM srcs ${CMAKE_SOURCE_DIR}/${x})
    endif()
  endforeach()
  if(NOT srcs)
    set(empty ${CMAKE_BINARY_DIR}/empty/${name}.cpp)
    file(WRITE ${empty} "// layer ${name} has no sources yet\n")
    set(srcs ${empty})
  endif()
  add_library(${name} STATIC ${srcs})
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR}/generated)
  target_link_libraries(${name} PUBLIC ${L_DEPS})
  set(KAL_LAYER_TARGET ${name})
  foreach(d ${L_DIRS})
    file(GLOB_RECURSE extras CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/${d}/build.cmake)
    foreach(x ${L_EXCLUDE})
      list(FILTER extras EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/${x}/")
    endforeach()
    foreach(e ${extras})
      include(${e})
    endforeach()
  endforeach()
endfunction()

# kal_parser(TARGET prefix grammar.y scanner.l)
# Generates a bison parser and a flex scanner into the build folder and adds
# them to the layer's library.
function(kal_parser target prefix grammar scanner)
  set(out ${CMAKE_BINARY_DIR}/generated/${prefix})
  file(MAKE_DIRECTORY ${out})
  bison_target(${prefix}_parser ${grammar} ${out}/${prefix}_parser.cpp
               DEFINES_FILE ${out}/${prefix}_parser.hpp
               COMPILE_FLAGS "-Wno-deprecated -Wno-other")
  flex_target(${prefix}_scanner ${scanner} ${out}/${prefix}_scanner.cpp
              DEFINES_FILE ${out}/${prefix}_scanner.hpp)
  add_flex_bison_dependency(${prefix}_scanner ${prefix}_parser)
  target_sources(${target} PRIVATE ${BISON_${prefix}_parser_OUTPUTS} ${FLEX_${prefix}_scanner_OUTPUTS})
  target_include_directories(${target} PUBLIC ${out})
  set_source_files_properties(${BISON_${prefix}_parser_OUTPUTS} ${FLEX_${prefix}_scanner_OUTPUTS}
                              PROPERTIES COMPILE_OPTIONS "-Wno-unused-function;-Wno-unused-but-set-variable")
endfunction()

# kal_test(NAME DIRS d... [EXCLUDE d...] LIBS libs...)
# One GoogleTest program from every .cpp below the given test folders.
function(kal_test name)
  cmake_parse_arguments(T "" "" "DIRS;EXCLUDE;LIBS" ${ARGN})
  set(srcs)
  foreach(d ${T_DIRS})
    file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/tests/${d}/*.cpp)
    list(APPEND srcs ${found})
  endforeach()
  foreach(x ${T_EXCLUDE})
    list(FILTER srcs EXCLUDE REGEX "^${CMAKE_SOURCE_DIR}/tests/${x}/")
  endforeach()
  if(NOT srcs)
    return()
  endif()
  add_executable(${name} ${srcs})
  target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest GTest::gtest_main)
  target_include_directories(${name} PRIVATE ${CMAKE_SOURCE_DIR}/tests)
  # GoogleTest's header is about a quarter of a test file's compile time:
  # each test program parses it once.
  target_precompile_headers(${name} PRIVATE <gtest/gtest.h>)
  target_compile_definitions(${name} PRIVATE
      KAL_SOURCE_DIR="${CMAKE_SOURCE_DIR}" KAL_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()
