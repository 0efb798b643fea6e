# gloamwick-headless against the full program:
#   CHECK=libraries  it loads no window, graphics or sound library (ldd lists none);
#   CHECK=hash       its whole-game autoplay ends in the same state hash as
#                    `gloamwick --headless --autoplay --hash`.
#
#   cmake -DCHECK=libraries|hash -DHEADLESS=<gloamwick-headless> [-DGAME=<gloamwick>] -P ...
cmake_minimum_required(VERSION 3.25)
if(CHECK STREQUAL "libraries")
  execute_process(COMMAND ldd ${HEADLESS} RESULT_VARIABLE rc OUTPUT_VARIABLE libs
                  ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "ldd ${HEADLESS} failed (${rc}): ${err}")
  endif()
  # SDL, OpenGL and its loaders, the window systems, the sound servers, the text and image
  # libraries the desktop draws with.
  set(forbidden "SDL|libGL|libEGL|libGLX|libOpenGL|epoxy|vulkan|libX11|libxcb|wayland|libdrm|gbm"
                "|asound|pulse|openal|jack|pipewire|freetype|libpng")
  string(JOIN "" forbidden ${forbidden})
  string(REPLACE "\n" ";" lines "${libs}")
  set(bad)
  foreach(l IN LISTS lines)
    if(l MATCHES "(${forbidden})")
      list(APPEND bad "${l}")
    endif()
  endforeach()
  list(LENGTH lines n)
  if(bad)
    string(REPLACE ";" "\n" bad "${bad}")
    message(FATAL_ERROR "gloamwick-headless loads window, graphics or sound libraries:\n${bad}")
  endif()
  if(NOT libs MATCHES "libc\\.so")
    message(FATAL_ERROR "ldd listed no C library, so it did not read the program:\n${libs}")
  endif()
  message("gloamwick-headless loads ${n} libraries, none of a window, graphics or sound")
elseif(CHECK STREQUAL "hash")
  foreach(run headless game)
    if(run STREQUAL "headless")
      set(cmd ${HEADLESS} --autoplay --hash)
    else()
      set(cmd ${GAME} --headless --autoplay --hash)
    endif()
    execute_process(COMMAND ${cmd} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
    string(REGEX MATCH "hash autoplay [^\n]+" line_${run} "${out}")
    if(NOT rc EQUAL 0 OR NOT line_${run})
      message(FATAL_ERROR "${cmd} failed (${rc}) or printed no hash:\n${out}\n${err}")
    endif()
  endforeach()
  if(NOT line_headless STREQUAL line_game)
    message(FATAL_ERROR "the two programs end the game in different states:\n"
                        "gloamwick-headless:   ${line_headless}\n"
                        "gloamwick --headless: ${line_game}")
  endif()
  message("both programs: ${line_headless}")
else()
  message(FATAL_ERROR "CHECK is libraries or hash")
endif()
