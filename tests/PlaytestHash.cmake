# Plays one playtest and fails unless it passes and ends in the state hash recorded for it in
# tests/playtests/hashes.txt, so that a change of what a playtest leaves behind (an object moved,
# a key written, an event sent) shows in review as a changed line there. scripts/update-hashes
# writes the file anew (docs/testing.md "Recorded state hashes").
#   cmake -DGAME=<gloamwick> -DSCRIPT=<file.play> -DNAME=<name> -DHASHES=<hashes.txt>
#         [-DEXTRA=<args;...>] -P PlaytestHash.cmake
execute_process(COMMAND ${GAME} --headless --hash --play ${SCRIPT} ${EXTRA}
                OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
# What the game printed, as if it had been run on its own.
message("${out}${err}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the playtest failed (${rc})")
endif()
string(REGEX MATCH "\nhash [^ ]+ ([^\n]*)" line "\n${out}")
if(NOT line)
  message(FATAL_ERROR "the game printed no state hash")
endif()
set(got "${CMAKE_MATCH_1}")
file(STRINGS ${HASHES} recorded REGEX "^${NAME} ")
if(NOT recorded)
  message(FATAL_ERROR "${HASHES} has no line for ${NAME}: run scripts/update-hashes")
endif()
string(REGEX REPLACE "^${NAME} " "" want "${recorded}")
if(NOT got STREQUAL want)
  message(FATAL_ERROR "${NAME} ended in another state than the recorded one:\n"
                      "  recorded ${want}\n  now      ${got}\n"
                      "If the change is meant, run scripts/update-hashes and say why in the commit.")
endif()
