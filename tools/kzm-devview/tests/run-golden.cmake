# Runs kzm-devview on SCRIPT for 8 frames in test mode and compares its
# output with GOLDEN; the script's broken lines 4 and 6 must be reported.
# EXTRA adds options (a ;-list), BROKEN replaces the broken lines. No
# display folder, so the monitor reads the same on every machine.
if(NOT DEFINED BROKEN)
  set(BROKEN 4 6)
endif()
execute_process(
  COMMAND ${TOOL} --script ${SCRIPT} --frames 8 --test-mode --drm /nonexistent/drm ${EXTRA}
  OUTPUT_FILE ${OUT}
  ERROR_VARIABLE errors
  RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "kzm-devview ended with ${rc}: ${errors}")
endif()
foreach(line IN LISTS BROKEN)
  if(NOT errors MATCHES "script line ${line}: malformed, skipped")
    message(FATAL_ERROR "broken line ${line} not reported: ${errors}")
  endif()
endforeach()
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${OUT} ${GOLDEN} RESULT_VARIABLE differ)
if(differ)
  file(READ ${OUT} got)
  message(FATAL_ERROR "the view differs from ${GOLDEN}:\n${got}")
endif()
