# The layering check on a copy of src/ with one bad include planted at a time: the clean copy
# passes, and each planted include fails the check with its reason. Shows that `layering` would
# catch each kind of edge the layers forbid.
#
#   cmake -DSOURCE_DIR=<the source tree> -DWORK_DIR=<a scratch folder> -P PlantedIncludes.cmake
cmake_minimum_required(VERSION 3.25)
set(checker ${CMAKE_CURRENT_LIST_DIR}/CheckLayering.cmake)
file(REMOVE_RECURSE ${WORK_DIR})
file(MAKE_DIRECTORY ${WORK_DIR})
file(COPY ${SOURCE_DIR}/src DESTINATION ${WORK_DIR})

function(run_check out_rc out_text)
  execute_process(COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${WORK_DIR} -P ${checker}
                  RESULT_VARIABLE rc OUTPUT_VARIABLE o ERROR_VARIABLE e)
  set(${out_rc} ${rc} PARENT_SCOPE)
  set(${out_text} "${o}${e}" PARENT_SCOPE)
endfunction()

run_check(rc text)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "the unchanged copy should pass:\n${text}")
endif()

# file | include planted into it | words the failure must say
set(cases
  "engine/core/Log.cpp|scenes/Game.h|the engine uses only itself"
  "engine/physics/Physics.cpp|engine/ui/Text.h|physics may not use ui"
  "engine/core/Engine.cpp|engine/input/Input.h|core may not use input"
  "engine/ui/Text.cpp|engine/services/Services.h|ui may not use services"
  "engine/render/Camera.cpp|engine/navigation/detail/Planted.h|a detail header of navigation"
  "level/GameController.cpp|engine/physics/detail/Planted.h|a detail header of the engine"
  "engine/audio/AudioSource.cpp|engine/Planted.h|lies in no module"
  "level/GameController.cpp|headless/ScriptRunner.h|the game's layers do not use headless"
  "player/PlayerMovement.cpp|desktop/DesktopApp.h|the game's layers do not use desktop"
  "boot/SaveGame.cpp|scenes/Game.h|the game's layers do not use scenes"
  "scenes/Game.cpp|app/RunGuarded.h|the scenes do not use app"
  "headless/Soak.cpp|desktop/DesktopApp.h|the headless front end does not use desktop"
  "scenes/Game.cpp|testing/TestRuntime.h|only tests and benchmarks use the test harness"
  "engine/core/Scene.cpp|testing/TestRuntime.h|the engine uses only itself"
)
set(failures 0)
foreach(c IN LISTS cases)
  string(REPLACE "|" ";" parts "${c}")
  list(GET parts 0 target)
  list(GET parts 1 inc)
  list(GET parts 2 words)
  set(path ${WORK_DIR}/src/${target})
  if(NOT EXISTS ${path})
    message(SEND_ERROR "no file src/${target} to plant an include into")
    math(EXPR failures "${failures} + 1")
    continue()
  endif()
  file(READ ${path} original)
  file(APPEND ${path} "\n#include \"${inc}\"\n")
  run_check(rc text)
  file(WRITE ${path} "${original}")
  string(FIND "${text}" "src/${target}: #include \"${inc}\": ${words}" at)
  if(rc EQUAL 0 OR at EQUAL -1)
    message(SEND_ERROR "src/${target} including ${inc} should fail with \"${words}\":\n${text}")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()

# A module edge the list does not give, allowed once the list gives it.
file(APPEND ${WORK_DIR}/src/engine/audio/AudioSource.cpp "\n#include \"engine/physics/Physics.h\"\n")
run_check(rc text)
if(rc EQUAL 0)
  message(SEND_ERROR "audio using physics should fail without an edge:\n${text}")
  math(EXPR failures "${failures} + 1")
endif()
file(APPEND ${WORK_DIR}/src/engine/MODULES.txt "edge audio physics a planted reason\n")
run_check(rc text)
if(NOT rc EQUAL 0)
  message(SEND_ERROR "audio using physics should pass with its edge listed:\n${text}")
  math(EXPR failures "${failures} + 1")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
if(failures GREATER 0)
  message(FATAL_ERROR "${failures} planted include(s) were not caught as they should be")
endif()
list(LENGTH cases n)
message("every planted include failed the layering check (${n} kinds), and a listed edge passes")
