# Run after a test program is built (see kzm_discover_suites): lists its
# test suites and writes a ctest file with one test per suite.
#   -D EXE=program -D PREFIX=name-prefix -D TIMEOUT=seconds -D WORKDIR=dir
#   -D OUT=ctest-file [-D RESOURCES=resource-groups]
execute_process(COMMAND "${EXE}" --gtest_list_tests WORKING_DIRECTORY "${WORKDIR}"
  OUTPUT_VARIABLE listing RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${EXE} --gtest_list_tests failed (${rc})")
endif()
string(REPLACE "\n" ";" lines "${listing}")
set(script "")
foreach(line IN LISTS lines)
  # A suite line is "Suite." or "Prefix/Suite.  # TypeParam = ..."; its
  # cases follow, indented.
  if(NOT line MATCHES "^([^ #][^ ]*)\\.( .*)?$")
    continue()
  endif()
  set(suite "${CMAKE_MATCH_1}")
  if(suite MATCHES "(^|/)DISABLED_")
    continue()
  endif()
  set(name "${PREFIX}${suite}")
  set(resources "")
  if(RESOURCES)
    set(resources " RESOURCE_GROUPS [==[${RESOURCES}]==]")
  endif()
  string(APPEND script "add_test([==[${name}]==] [==[${EXE}]==] [==[--gtest_filter=${suite}.*]==])\n"
    "set_tests_properties([==[${name}]==] PROPERTIES TIMEOUT ${TIMEOUT} WORKING_DIRECTORY [==[${WORKDIR}]==]"
    "${resources})\n")
endforeach()
file(WRITE "${OUT}" "${script}")
