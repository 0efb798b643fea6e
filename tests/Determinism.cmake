# Plays one playtest twice, each time in a fresh process, with the same seed, and fails unless
# both runs pass and end in the same state hash (gloamwick --hash). Separate processes, so that
# nothing that differs between runs (addresses, the heap's layout) can go unnoticed.
#   cmake -DGAME=<gloamwick> -DSCRIPT=<file.play> [-DEXTRA=<args;...>] -P Determinism.cmake
foreach(run 1 2)
  execute_process(COMMAND ${GAME} --headless --hash --seed 7 --play ${SCRIPT} ${EXTRA}
                  OUTPUT_VARIABLE out${run} ERROR_VARIABLE err${run} RESULT_VARIABLE rc${run})
  if(NOT rc${run} EQUAL 0)
    message(FATAL_ERROR "run ${run} failed (${rc${run}}):\n${out${run}}\n${err${run}}")
  endif()
  string(REGEX MATCH "hash [^\n]*" hash${run} "${out${run}}")
  if(NOT hash${run})
    message(FATAL_ERROR "run ${run} printed no state hash:\n${out${run}}")
  endif()
endforeach()
if(NOT hash1 STREQUAL hash2)
  message(FATAL_ERROR "the two runs ended in different states:\n  ${hash1}\n  ${hash2}")
endif()
message(STATUS "${hash1}")
