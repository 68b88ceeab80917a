# A platform library is an object library (linked whole into its unit tests)
# plus a shared library whose dynamic symbol table is exactly the export list.
# The export list is a text file of "ordinal name" lines; the build turns it
# into the linker's version script and into the ordinal table.

set(KZM_EXPORTS_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/exports.cmake)

# Most of a test program's or a library's compile time is spent on the same
# headers again for every file, so every target made after this point
# compiles its sources in batches (one translation unit per batch). A file
# that cannot share a unit with its neighbours (clashing names in anonymous
# namespaces, macros left defined) is compiled alone:
#   kzm_unity_exclude(<target> <file>...)   files alone, the rest batched
#   set_target_properties(<target> PROPERTIES UNITY_BUILD OFF)   whole target
# Configure with -DKZM_UNITY_BUILD=OFF to compile every file on its own.
if(KZM_UNITY_BUILD)
  set(CMAKE_UNITY_BUILD ON)
  set(CMAKE_UNITY_BUILD_BATCH_SIZE ${KZM_UNITY_BATCH_SIZE})
  # GCC takes a batched source for a header and warns about test fixtures in
  # anonymous namespaces, which in a source file are what they should be.
  add_compile_options($<$<COMPILE_LANG_AND_ID:CXX,GNU>:-Wno-subobject-linkage>)
endif()
# Relative file names are taken from the calling CMakeLists.txt's folder.
function(kzm_unity_exclude target)
  set_source_files_properties(${ARGN} TARGET_DIRECTORY ${target}
    PROPERTIES SKIP_UNITY_BUILD_INCLUSION ON)
endfunction()

#   kzm_add_library(name EXPORTS list SOURCES src... INCLUDES public-dir...
#                   [PRIVATE_INCLUDES internal-dir...] [LIBS lib...])
# INCLUDES are the public headers, seen by every user of the library.
# PRIVATE_INCLUDES (the module folders under src/, whose internal headers sit
# beside the sources) are seen only by the library itself and by targets
# that link `<name>-internal`, which is meant for the library's own tests,
# fuzz targets and benchmarks; nothing installs them.
function(kzm_add_library name)
  cmake_parse_arguments(ARG "" "EXPORTS;VERSION_NODE" "SOURCES;INCLUDES;PRIVATE_INCLUDES;LIBS" ${ARGN})
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  set(ordinals ${CMAKE_CURRENT_BINARY_DIR}/${name}-ordinals.c)
  add_custom_command(
    OUTPUT ${map} ${ordinals}
    COMMAND ${CMAKE_COMMAND} -DEXPORTS=${ARG_EXPORTS} -DMAP=${map}
            -DORDINALS=${ordinals} -DLIBNAME=${name} -P ${KZM_EXPORTS_SCRIPT}
    DEPENDS ${ARG_EXPORTS} ${KZM_EXPORTS_SCRIPT}
    COMMENT "Export list of ${name}")

  add_library(${name}-obj OBJECT ${ARG_SOURCES})
  target_include_directories(${name}-obj PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${name}-obj PUBLIC Threads::Threads ${ARG_LIBS})
  if(ARG_PRIVATE_INCLUDES)
    target_include_directories(${name}-obj PRIVATE ${ARG_PRIVATE_INCLUDES})
    add_library(${name}-internal INTERFACE)
    target_include_directories(${name}-internal INTERFACE ${ARG_PRIVATE_INCLUDES})
    target_link_libraries(${name}-internal INTERFACE ${name}-obj)
  endif()

  add_custom_target(${name}-exports DEPENDS ${map})
  add_library(${name} SHARED $<TARGET_OBJECTS:${name}-obj> ${ordinals})
  target_include_directories(${name} PUBLIC ${ARG_INCLUDES})
  target_link_libraries(${name} PUBLIC Threads::Threads ${ARG_LIBS})
  kzm_link_export_list(${name} ${name})
  set_property(TARGET ${name} PROPERTY KZM_EXPORTS ${ARG_EXPORTS})
endfunction()

# The shared library `target` exports exactly the list of library `name`.
function(kzm_link_export_list target name)
  set(map ${CMAKE_CURRENT_BINARY_DIR}/${name}.map)
  target_link_options(${target} PRIVATE -Wl,--version-script=${map} -Wl,--no-undefined)
  # Clang leaves the sanitizer runtimes out of shared libraries: the program
  # that loads the library brings them.
  if(CMAKE_CXX_COMPILER_ID MATCHES "Clang" AND (KZM_SANITIZE OR KZM_TSAN))
    target_link_options(${target} PRIVATE -Wl,-z,undefs)
  endif()
  set_target_properties(${target} PROPERTIES LINK_DEPENDS ${map})
  add_dependencies(${target} ${name}-exports)
endfunction()

#   kzm_add_library_variant(name variant SOURCES src... LIBS lib...)
# Another shared library of the same objects and export list, with more
# sources and libraries: a test variant with its test support, which the
# tests load where the library itself would be loaded. Called in the
# library's own folder.
function(kzm_add_library_variant name variant)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  # Its own sources are objects of their own, as the library's are: the
  # C ordinal table stays the only source the link compiles.
  add_library(${variant}-obj OBJECT ${ARG_SOURCES})
  target_link_libraries(${variant}-obj PRIVATE ${ARG_LIBS})
  add_library(${variant} SHARED $<TARGET_OBJECTS:${variant}-obj> ${CMAKE_CURRENT_BINARY_DIR}/${name}-ordinals.c)
  target_link_libraries(${variant} PRIVATE ${name}-obj ${ARG_LIBS})
  kzm_link_export_list(${variant} ${name})
endfunction()

# The shared library exports exactly its list: nothing more, nothing missing.
function(kzm_add_export_test name)
  get_property(exports TARGET ${name} PROPERTY KZM_EXPORTS)
  add_test(NAME ${name}.exports
    COMMAND ${CMAKE_COMMAND} -DLIB=$<TARGET_FILE:${name}> -DEXPORTS=${exports}
            -P ${CMAKE_SOURCE_DIR}/cmake/check-exports.cmake)
endfunction()

# A test program whose cases are many and quick is run one suite a process
# rather than one case a process: starting a sanitised program costs more
# than most of its cases. The suites are listed after each build, like
# gtest_discover_tests does for cases; a suite's ctest name is the prefix
# and the suite's name.
#   kzm_discover_suites(<target> PREFIX <prefix> [TIMEOUT <seconds>])
# In a folder that sets KZM_MEMORY_HEAVY_TESTS, the suites take a heavy
# test's share of the memory pool (see kzm_memory_heavy_test).
set(KZM_SUITE_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/kzm-suite-tests.cmake)
function(kzm_discover_suites target)
  cmake_parse_arguments(ARG "" "PREFIX;TIMEOUT" "" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 600)
  endif()
  set(resources "")
  if(KZM_MEMORY_HEAVY_TESTS)
    set(resources ${KZM_HEAVY_TEST_MEMORY})
  endif()
  set(list_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-suites.cmake)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -D EXE=$<TARGET_FILE:${target}> -D PREFIX=${ARG_PREFIX}
            -D TIMEOUT=${ARG_TIMEOUT} -D WORKDIR=${CMAKE_CURRENT_BINARY_DIR} -D OUT=${list_file}
            -D RESOURCES=${resources} -P ${KZM_SUITE_SCRIPT}
    BYPRODUCTS ${list_file}
    VERBATIM)
  # ctest reads the list once the program exists.
  set(include_file ${CMAKE_CURRENT_BINARY_DIR}/${target}-suites-include.cmake)
  file(WRITE ${include_file} "if(EXISTS \"${list_file}\")\n  include(\"${list_file}\")\nendif()\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${include_file})
endfunction()

# scripts/test runs KZM_TESTS_PER_CORE tests per core at once, since most
# of them wait on sockets, threads and timers. A test that keeps a core
# busy all the way through takes that many slots, so no more such tests
# run at once than there are cores:
#   kzm_cpu_heavy_test(<test>...)     tests added with add_test
#   kzm_cpu_heavy_gtests(<test>...)   tests gtest_discover_tests finds, by
#                                     their ctest names, after that call
set(KZM_TESTS_PER_CORE 4 CACHE STRING "ctest jobs per core in scripts/test")
function(kzm_cpu_heavy_test)
  set_tests_properties(${ARGN} PROPERTIES PROCESSORS ${KZM_TESTS_PER_CORE})
endfunction()
# Discovered tests exist only once ctest reads the discovery's list, so
# their properties are set by a script ctest reads after it:
#   kzm_discovered_tests_properties(<property> <value> <test>...)
function(kzm_discovered_tests_properties property value)
  string(MD5 id "${property}${value}${ARGN}")
  set(script ${CMAKE_CURRENT_BINARY_DIR}/test-properties-${id}.cmake)
  file(WRITE ${script} "set_tests_properties(${ARGN} PROPERTIES ${property} ${value})\n")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${script})
endfunction()
function(kzm_cpu_heavy_gtests)
  kzm_discovered_tests_properties(PROCESSORS ${KZM_TESTS_PER_CORE} ${ARGN})
endfunction()

# Under the sanitizers a test that boots the module or draws its screens
# holds 0.5 to 1 GB, and the machine's memory, not its cores, bounds how
# many of them can run at once: past it the page cache of the programs
# themselves is evicted and every test slows to a crawl. scripts/test hands
# ctest a pool of the memory it can spare, the resource "memory" in slots of
# 100 MB, and such a test takes KZM_HEAVY_TEST_MEMORY of it. ctest run
# without the pool (no --resource-spec-file) ignores the share.
#   kzm_memory_heavy_test(<test>...)     tests added with add_test
set(KZM_HEAVY_TEST_MEMORY "memory:8")
function(kzm_memory_heavy_test)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_GROUPS ${KZM_HEAVY_TEST_MEMORY})
endfunction()

# ctest starts the costliest tests first, by the seconds of each in the
# runs before; a fresh checkout takes them from scripts/test-costs.txt,
# which scripts/test hands ctest (see scripts/test-costs).

# In product mode the file share's peer server binds its fixed port 5703,
# which no debug node changes there, and retries while it is taken; tests
# that boot it so take one lock, so two of them never wait out each other's
# bind in one run. Every other test gives it port 0, the system's pick (the
# launcher's runs: the tests' copy of the online-service configuration), a
# port the test holds, or no server.
function(kzm_share_port_test)
  set_tests_properties(${ARGN} PROPERTIES RESOURCE_LOCK share-port)
endfunction()
function(kzm_share_port_gtests)
  kzm_discovered_tests_properties(RESOURCE_LOCK share-port ${ARGN})
endfunction()

# Threaded code also runs under ThreadSanitizer, in a build of its own
# (KZM_TSAN). Only what is registered here is built and run there:
# `cmake --build <dir> --target tsan-tests` then `ctest -L tsan`.
#   kzm_add_tsan_test(NAME test-name TARGET test-program [ARGS arg...])
# The program runs as `<test-program>.tsan`: the same program built from
# only the test files whose tests some of its --gtest_filter patterns
# select, and every file without tests (fixtures, helpers), so the
# sanitizer build does not compile every test of a big program once more.
# scripts/tsan-subset-check compares both programs' test lists.
if(NOT TARGET tsan-tests)
  add_custom_target(tsan-tests)
endif()
function(kzm_add_tsan_test)
  cmake_parse_arguments(ARG "" "NAME;TARGET" "ARGS" ${ARGN})
  if(NOT KZM_TSAN)
    return()
  endif()
  set(program ${ARG_TARGET}.tsan)
  if(NOT TARGET ${program})
    add_executable(${program})
    # A deferred call reads its arguments when it runs: bind the name now.
    cmake_language(EVAL CODE "cmake_language(DEFER CALL kzm_fill_tsan_program [[${ARG_TARGET}]])")
    add_dependencies(tsan-tests ${program})
  endif()
  set(filter "*")
  foreach(arg IN LISTS ARG_ARGS)
    if(arg MATCHES "^--gtest_filter=(.*)$")
      set(filter "${CMAKE_MATCH_1}")
    endif()
  endforeach()
  string(REPLACE ";" "," filter "${filter}")
  set_property(GLOBAL APPEND PROPERTY KZM_TSAN_FILTERS_${ARG_TARGET} "${filter}")
  add_test(NAME ${ARG_NAME} COMMAND $<TARGET_FILE:${program}> ${ARG_ARGS})
  set_tests_properties(${ARG_NAME} PROPERTIES LABELS tsan TIMEOUT 900)
endfunction()

# The positive patterns of gtest filters as anchored regular expressions.
function(kzm_gtest_filter_regexes out)
  set(regexes "")
  foreach(filter IN LISTS ARGN)
    string(REPLACE "," ";" filter "${filter}")
    string(REGEX REPLACE "-.*$" "" positive "${filter}")
    if(positive STREQUAL "")
      set(positive "*")
    endif()
    string(REPLACE ":" ";" patterns "${positive}")
    foreach(pattern IN LISTS patterns)
      string(REPLACE "." "\\." regex "${pattern}")
      string(REPLACE "*" ".*" regex "${regex}")
      string(REPLACE "?" "." regex "${regex}")
      list(APPEND regexes "^${regex}$")
    endforeach()
  endforeach()
  set(${out} "${regexes}" PARENT_SCOPE)
endfunction()

# Whether a test file defines a test that one of the regexes selects; a
# file that defines no test at all is always wanted.
function(kzm_test_file_wanted out file)
  set(${out} TRUE PARENT_SCOPE)
  if(NOT EXISTS "${file}" OR NOT file MATCHES "\\.(cpp|cc|cxx)$")
    return()
  endif()
  file(STRINGS "${file}" lines REGEX "^[ \t]*(TYPED_)?TEST(_F|_P)?[ \t]*\\(")
  if(NOT lines)
    return()
  endif()
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "TEST(_F|_P)?[ \t]*\\([ \t]*([A-Za-z0-9_]+)[ \t]*,[ \t]*([A-Za-z0-9_]+)")
      return()
    endif()
    set(name "${CMAKE_MATCH_2}.${CMAKE_MATCH_3}")
    foreach(regex IN LISTS ARGN)
      if(name MATCHES "${regex}" OR "x/${name}/0" MATCHES "${regex}")
        return()
      endif()
    endforeach()
  endforeach()
  set(${out} FALSE PARENT_SCOPE)
endfunction()

function(kzm_fill_tsan_program target)
  set(program ${target}.tsan)
  get_property(filters GLOBAL PROPERTY KZM_TSAN_FILTERS_${target})
  kzm_gtest_filter_regexes(regexes ${filters})
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE file)
    kzm_test_file_wanted(wanted "${file}" ${regexes})
    if(wanted)
      target_sources(${program} PRIVATE "${source}")
    endif()
  endforeach()
  foreach(property LINK_LIBRARIES INCLUDE_DIRECTORIES COMPILE_DEFINITIONS COMPILE_OPTIONS
                   LINK_OPTIONS)
    get_target_property(value ${target} ${property})
    if(value)
      set_property(TARGET ${program} PROPERTY ${property} "${value}")
    endif()
  endforeach()
  get_target_property(depends ${target} MANUALLY_ADDED_DEPENDENCIES)
  if(depends)
    add_dependencies(${program} ${depends})
  endif()
endfunction()

# Much of a file's compiling is parsing the standard headers and, in a test
# program, the test framework. In the sanitised builds they are parsed once
# for all the targets of a kind: each kind has a precompiled copy, made by a
# small target of its own (its donor) with the kind's options and only the
# macros every target of the kind has, so that any of them can take it
# (clang refuses a copy made with a macro the file lacks). A kind is the test programs, the other programs or the
# libraries, together with the target's own options, which change what
# the headers parse to (sanitizers, position independence, optimisation);
# warnings change nothing. A target or file with an optimisation of its own
# parses its own headers, as does a target with a language standard of its
# own or a precompiled header of its own.
#
# GCC takes a copy only where the macros its headers test are the same: the
# threads library and SDL's flags define _REENTRANT for some targets, so
# every one that shares defines it (it changes nothing in today's C
# library). The copy includes no C header: a target's C files parse theirs.
set(KZM_SHARED_HEADERS <algorithm> <atomic> <chrono> <cstdint> <cstdio> <cstring> <filesystem>
  <fstream> <functional> <map> <memory> <mutex> <set> <sstream> <string> <thread>
  <unordered_map> <vector>)
set(KZM_SHARED_TEST_HEADERS <gtest/gtest.h> <gmock/gmock.h>)

# A target compiled file by file whose files include hardly any of the
# shared headers parses its own: GCC spends longer loading the copy (some
# 80 MB) than compiling such a file, and clang no less than it saves.
#   kzm_parse_own_headers(<target>...)
function(kzm_parse_own_headers)
  set_target_properties(${ARGN} PROPERTIES KZM_PARSES_OWN_HEADERS ON)
endfunction()

# The kind of a target that may share, or "" for one that parses its own.
function(kzm_parse_kind target out)
  set(${out} "" PARENT_SCOPE)
  get_target_property(type ${target} TYPE)
  get_target_property(imported ${target} IMPORTED)
  get_target_property(sources ${target} SOURCES)
  get_target_property(standard ${target} CXX_STANDARD)
  get_target_property(own ${target} PRECOMPILE_HEADERS)
  get_target_property(reused ${target} PRECOMPILE_HEADERS_REUSE_FROM)
  get_target_property(alone ${target} KZM_PARSES_OWN_HEADERS)
  if(imported OR NOT type MATCHES "^(EXECUTABLE|STATIC_LIBRARY|SHARED_LIBRARY|MODULE_LIBRARY|OBJECT_LIBRARY)$"
     OR NOT "${sources}" MATCHES "\\.(cpp|cc|cxx)(;|$)" OR own OR reused OR alone
     OR (standard AND NOT standard EQUAL CMAKE_CXX_STANDARD))
    return()
  endif()
  get_target_property(options ${target} COMPILE_OPTIONS)
  if(NOT options)
    set(options "")
  endif()
  get_property(everyones DIRECTORY ${CMAKE_SOURCE_DIR} PROPERTY COMPILE_OPTIONS)
  if(everyones)
    list(REMOVE_ITEM options ${everyones})
  endif()
  list(FILTER options EXCLUDE REGEX "^-W")
  list(REMOVE_DUPLICATES options)
  if("${options}" MATCHES "(^|;)-O")
    return()
  endif()
  get_target_property(libraries ${target} LINK_LIBRARIES)
  if(NOT type STREQUAL "EXECUTABLE")
    set(kind library)
  elseif("${libraries}" MATCHES "GTest::(gtest|gmock)")
    set(kind test)
  else()
    set(kind program)
  endif()
  string(JOIN "|" kind ${kind} ${options})
  set(${out} "${kind}" PARENT_SCOPE)
endfunction()

# Makes the donor of a kind; it builds only for the targets that share.
function(kzm_add_parse_donor donor kind)
  string(REPLACE "|" ";" parts "${kind}")
  list(POP_FRONT parts type)
  set(source ${CMAKE_BINARY_DIR}/kzm-shared-headers.cpp)
  if(NOT EXISTS ${source})
    file(WRITE ${source} "int main() { return 0; }\n")
  endif()
  set(headers ${KZM_SHARED_HEADERS})
  if(type STREQUAL "library")
    add_library(${donor} OBJECT EXCLUDE_FROM_ALL ${source})
  else()
    add_executable(${donor} EXCLUDE_FROM_ALL ${source})
  endif()
  if(type STREQUAL "test")
    target_link_libraries(${donor} PRIVATE GTest::gmock GTest::gtest)
    list(PREPEND headers ${KZM_SHARED_TEST_HEADERS})
  endif()
  target_compile_options(${donor} PRIVATE ${parts})
  target_compile_definitions(${donor} PRIVATE _REENTRANT)
  list(TRANSFORM headers PREPEND "$<$<COMPILE_LANGUAGE:CXX>:")
  list(TRANSFORM headers APPEND ">")
  target_precompile_headers(${donor} PRIVATE ${headers})
endfunction()

#   kzm_share_parsed_headers(folder)   the targets below the folder
function(kzm_share_parsed_headers directory)
  kzm_targets_below(${directory} targets)
  set(kinds "")
  foreach(target IN LISTS targets)
    kzm_parse_kind(${target} kind)
    if(NOT kind)
      continue()
    endif()
    list(FIND kinds "${kind}" index)
    if(index EQUAL -1)
      list(LENGTH kinds index)
      list(APPEND kinds "${kind}")
      kzm_add_parse_donor(kzm-shared-headers-${index} "${kind}")
    endif()
    target_compile_definitions(${target} PRIVATE _REENTRANT)
    target_precompile_headers(${target} REUSE_FROM kzm-shared-headers-${index})
    kzm_skip_sources_optimised_alone(${target})
  endforeach()
endfunction()

# A file that names its own optimisation parses its own headers.
function(kzm_skip_sources_optimised_alone target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "^\\$<")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}" OUTPUT_VARIABLE file)
    get_source_file_property(options "${file}" TARGET_DIRECTORY ${target} COMPILE_OPTIONS)
    if("${options}" MATCHES "(^|;)-O")
      set_source_files_properties("${file}" TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()

# The targets defined in a folder and the folders below it.
function(kzm_targets_below dir out)
  get_property(found DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(sub IN LISTS subdirs)
    kzm_targets_below(${sub} more)
    list(APPEND found ${more})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Every benchmark and tool program under one target, kzm-programs: the test
# run builds it in its GCC build, so that a program that no longer compiles
# with the default compiler fails the run though nothing runs it there.
#   kzm_add_programs_target(folder...)   the executables below the folders,
#                                        their test programs left out
function(kzm_programs_below dir out)
  kzm_targets_below(${dir} targets)
  set(found "")
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE" AND NOT target MATCHES "-tests$")
      list(APPEND found ${target})
    endif()
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()
function(kzm_add_programs_target)
  set(programs "")
  foreach(dir IN LISTS ARGN)
    kzm_programs_below(${dir} found)
    list(APPEND programs ${found})
  endforeach()
  add_custom_target(kzm-programs)
  if(programs)
    add_dependencies(kzm-programs ${programs})
  endif()
endfunction()

# The sanitised test build optimises its libraries a little: the booted runs
# spend their time in the game's code, which runs twice as fast under the
# sanitizers at -O1 as unoptimised, while the test programs' own files,
# which take most of the compiling and little of the running, stay at -O0.
# A library that names its own optimisation keeps it: the option added
# here would come after its own and overrule it.
#   kzm_optimise_sanitised_libraries(folder...)
function(kzm_optimise_sanitised_libraries)
  foreach(dir IN LISTS ARGN)
    kzm_targets_below(${dir} targets)
    foreach(target IN LISTS targets)
      get_target_property(type ${target} TYPE)
      get_target_property(options ${target} COMPILE_OPTIONS)
      if(type MATCHES "^(STATIC|SHARED|MODULE|OBJECT)_LIBRARY$" AND NOT "${options}" MATCHES "(^|;)-O")
        target_compile_options(${target} PRIVATE $<$<CONFIG:Debug>:-O1>)
      endif()
    endforeach()
  endforeach()
endfunction()
