# How programs built for Windows run under Wine on the build machine: headless, quiet, and in a
# private prefix (the Windows folder tree and registry) rather than the user's ~/.wine. Sets
# QUELMIRE_WINE_ENVIRONMENT, a list for the ENVIRONMENT property of tests, and defines
# quelmire_add_wine_test, which adds a test under Wine with the fixtures below.
set(QUELMIRE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix
    CACHE PATH "The Wine prefix that tests run in (made ready by cmake/WinePrefix.cmake)")

# WINEDLLOVERRIDES turns off the .NET and HTML engines, whose absence would otherwise bring up
# an install dialog when Wine makes the prefix itself.
set(QUELMIRE_WINE_ENVIRONMENT WINEPREFIX=${QUELMIRE_WINEPREFIX} WINEDEBUG=-all
                              "WINEDLLOVERRIDES=mscoree,mshtml=")

# Every test under Wine runs on a private X screen of the build's, whatever display the caller
# has: the window tests need one, and their windows take the keyboard. Two fixtures give the tests
# the screen and the prefix: the screen (cmake/xvfb-screen.sh) started first and stopped last, the
# prefix made ready on it (wineboot opens windows), and its Wine server ended after the last test.
set(screen_script ${CMAKE_CURRENT_LIST_DIR}/xvfb-screen.sh)
set(screen_folder ${CMAKE_BINARY_DIR}/screen)
set(QUELMIRE_ON_SCREEN sh ${screen_script} run ${screen_folder})

add_test(NAME quelmire_screen_start COMMAND sh ${screen_script} start ${screen_folder})
add_test(NAME quelmire_screen_stop COMMAND sh ${screen_script} stop ${screen_folder})
set_tests_properties(quelmire_screen_start PROPERTIES FIXTURES_SETUP quelmire_screen)
set_tests_properties(quelmire_screen_stop PROPERTIES FIXTURES_CLEANUP quelmire_screen)

add_test(NAME quelmire_wine_prefix
         COMMAND ${QUELMIRE_ON_SCREEN} ${CMAKE_COMMAND} -DQUELMIRE_WINEPREFIX=${QUELMIRE_WINEPREFIX}
                 -P ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
set_tests_properties(quelmire_wine_prefix PROPERTIES FIXTURES_SETUP quelmire_wine_prefix
                     FIXTURES_REQUIRED quelmire_screen TIMEOUT 300)
# Ends the prefix's server and whatever still runs in it (none running is no failure), while the
# screen is still there.
add_test(NAME quelmire_wine_stop COMMAND sh -c "wineserver -k 2>/dev/null; exit 0")
set_tests_properties(quelmire_wine_stop PROPERTIES ENVIRONMENT "${QUELMIRE_WINE_ENVIRONMENT}"
                     FIXTURES_CLEANUP quelmire_wine_prefix FIXTURES_REQUIRED quelmire_screen)

# Adds the test `name` that runs the program `target`, with the arguments after it, under Wine on
# the screen and in the prefix.
function(quelmire_add_wine_test name target)
  add_test(NAME ${name} COMMAND ${QUELMIRE_ON_SCREEN} ${CMAKE_CROSSCOMPILING_EMULATOR}
                                $<TARGET_FILE:${target}> ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QUELMIRE_WINE_ENVIRONMENT}"
                       FIXTURES_REQUIRED "quelmire_screen;quelmire_wine_prefix")
endfunction()
