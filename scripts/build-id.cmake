# Writes the game's build id (its version and source revision) into OUT, touching the file only
# when the id changed, so a build that changed nothing relinks nothing.
#   cmake -DSOURCE_DIR=... -DVERSION=... -DOUT=... -P build-id.cmake
execute_process(COMMAND git -C "${SOURCE_DIR}" rev-parse --short=12 HEAD
                OUTPUT_VARIABLE rev OUTPUT_STRIP_TRAILING_WHITESPACE
                RESULT_VARIABLE rc ERROR_QUIET)
if(NOT rc EQUAL 0 OR rev STREQUAL "")
  set(rev "unknown")
else()
  execute_process(COMMAND git -C "${SOURCE_DIR}" status --porcelain --untracked-files=no
                  OUTPUT_VARIABLE dirty OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
  if(NOT dirty STREQUAL "")
    set(rev "${rev}-modified")
  endif()
endif()
set(id "${VERSION}-${rev}")
set(text "// Written by scripts/build-id.cmake at build time.\nnamespace gw::play {\nconst char* GameBuildId() { return \"${id}\"; }\n}  // namespace gw::play\n")
if(EXISTS "${OUT}")
  file(READ "${OUT}" old)
  if(old STREQUAL text)
    return()
  endif()
endif()
file(WRITE "${OUT}" "${text}")
