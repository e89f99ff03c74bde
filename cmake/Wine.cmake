# How programs built for Windows run under Wine on the build machine: headless, quiet, and in a
# private prefix (the Windows folder tree and registry) rather than the user's ~/.wine. Sets
# QUELMIRE_WINE_ENVIRONMENT, a list for the ENVIRONMENT property of tests, and defines
# quelmire_add_wine_test.
set(QUELMIRE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix
    CACHE PATH "The Wine prefix that tests run in (made by the tests' fixture, cmake/WinePrefix.cmake)")

include(${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
set(QUELMIRE_WINE_ENVIRONMENT WINEPREFIX=${QUELMIRE_WINEPREFIX} ${QUELMIRE_WINE_SETTINGS})

# Every test under Wine runs on a private X screen of the build's, whatever display the caller
# has: the window tests need one, and their windows take the keyboard. Two fixtures give them the
# screen and the prefix: the screen started first and stopped last, the prefix made once on it
# (wineboot opens windows) and its server ended after the last test.
set(screen ${CMAKE_CURRENT_LIST_DIR}/xvfb-screen.sh)
set(screen_folder ${CMAKE_BINARY_DIR}/screen)
set(prefix_script -DWINEPREFIX=${QUELMIRE_WINEPREFIX} -P ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
set(QUELMIRE_ON_SCREEN sh ${screen} run ${screen_folder})

add_test(NAME wine_screen_start COMMAND sh ${screen} start ${screen_folder})
add_test(NAME wine_screen_stop COMMAND sh ${screen} stop ${screen_folder})
set_tests_properties(wine_screen_start PROPERTIES FIXTURES_SETUP quelmire_screen)
set_tests_properties(wine_screen_stop PROPERTIES FIXTURES_CLEANUP quelmire_screen)

add_test(NAME wine_prefix_make COMMAND ${QUELMIRE_ON_SCREEN} ${CMAKE_COMMAND} ${prefix_script})
add_test(NAME wine_prefix_stop COMMAND ${CMAKE_COMMAND} -DSTOP=ON ${prefix_script})
set_tests_properties(wine_prefix_make PROPERTIES FIXTURES_SETUP quelmire_wine
                     FIXTURES_REQUIRED quelmire_screen TIMEOUT 300)
# Ended while the screen is still there, so that no Wine program loses its display.
set_tests_properties(wine_prefix_stop PROPERTIES FIXTURES_CLEANUP quelmire_wine
                     FIXTURES_REQUIRED quelmire_screen)

# Adds a test that runs the program `target` (with the arguments after it) under Wine, on the
# screen and in the prefix.
function(quelmire_add_wine_test name target)
  add_test(NAME ${name} COMMAND ${QUELMIRE_ON_SCREEN} ${CMAKE_CROSSCOMPILING_EMULATOR}
                                $<TARGET_FILE:${target}> ${ARGN})
  set_tests_properties(${name} PROPERTIES ENVIRONMENT "${QUELMIRE_WINE_ENVIRONMENT}"
                       FIXTURES_REQUIRED "quelmire_screen;quelmire_wine")
endfunction()
