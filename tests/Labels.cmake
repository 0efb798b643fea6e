# Read by CTest after the test programs' own lists of cases (TEST_INCLUDE_FILES): every case of a
# test program is labelled `unit` where it is discovered; the cases below do more than a unit
# test and get the label of what they are instead, so that `ctest -L unit` stays quick.
#   fault        the game or its store killed, or started on damaged files
#   fuzz-replay  a fuzzer's corpus replayed through its parser
foreach(program engine_tests game_tests headless_tests desktop_tests game_kill_tests)
  foreach(t IN LISTS ${program}_TESTS)
    if(t MATCHES "KillTest\\.|BadFilesStartTest\\.|BadWalkableMeshStartTest\\.")
      set_tests_properties("${t}" PROPERTIES LABELS fault)
    elseif(t MATCHES "FuzzCorpusTest\\.")
      set_tests_properties("${t}" PROPERTIES LABELS fuzz-replay)
    endif()
  endforeach()
endforeach()
