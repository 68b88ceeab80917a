# Runs the launcher once (MODE full or mini) in the working folder WORK,
# made afresh, and checks its exit code and log. OV3_CONFIG is the tests'
# online-service configuration, put in the working folder.
set(args --heap-size 16 --boot-only)
if(MODE STREQUAL "mini")
  list(APPEND args --mini)
endif()
# The device folders of the boot's mount table: the log folder and the
# stored settings the online-service client needs (its coin settings).
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/raw ${WORK}/nvram/a ${WORK}/nvram/b ${WORK}/prop)
configure_file(${OV3_CONFIG} ${WORK}/prop/ov3-config-JA.xml COPYONLY)
execute_process(COMMAND ${LAUNCHER} ${args} WORKING_DIRECTORY ${WORK}
  RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 100)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kzm-launcher ${args} exited with ${rc}\n${err}")
endif()
string(TOUPPER "${MODE}" type)
foreach(expected "I:boot: boot type = ${type}" "I:boot: finish" "I:shutdown: sysdep")
  string(FIND "${err}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "no '${expected}' in the log of kzm-launcher ${args}:\n${err}")
  endif()
endforeach()
if(NOT out MATCHES "booted ${type}")
  message(FATAL_ERROR "no boot report from kzm-launcher ${args}:\n${out}")
endif()
