# The further checks that scripts/check runs after the release and sanitize workflows, each a
# script of scripts/ that also runs alone, as the CTest tests of a build folder of their own (the
# checks preset: `cmake --workflow --preset checks`), which builds nothing itself. They run one at a
# time, as each builds and tests on every processor, in the order below, each with a label for
# what it checks and a time limit against a hang; the PASS and FAIL lines are their own.
enable_testing()

# Each check: the script's name, its labels (comma-separated), its time limit in seconds.
set(checks
    "static-analysis|analysis|3600"
    "fuzz|fuzz|1200"
    "window-e2e|window,x11|1200"
    "environment-check|window,startup|900"
    "wayland-check|window,wayland|900"
    "apt-lock-check|setup|900"
    "install-check|install|2400"
    "windows-check|windows|3600"
    "windows-package-check|windows,install|2400"
    "wasm-check|web|3600")
set(previous "")
foreach(check IN LISTS checks)
  string(REPLACE "|" ";" fields "${check}")
  list(GET fields 0 name)
  list(GET fields 1 labels)
  list(GET fields 2 seconds)
  string(REPLACE "," ";" labels "${labels}")
  add_test(NAME ${name} COMMAND ${PROJECT_SOURCE_DIR}/scripts/${name}
           WORKING_DIRECTORY ${PROJECT_SOURCE_DIR})
  set_tests_properties(${name} PROPERTIES LABELS "${labels}" TIMEOUT ${seconds} RUN_SERIAL ON)
  if(previous)
    set_tests_properties(${name} PROPERTIES DEPENDS ${previous})  # the order above, not a guess
  endif()
  set(previous ${name})
endforeach()
