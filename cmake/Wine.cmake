# How programs built for Windows run under Wine on the build machine: headless, quiet, and in a
# private prefix (the Windows folder tree and registry) rather than the user's ~/.wine. Sets
# QUELMIRE_WINE_ENVIRONMENT, a list for the ENVIRONMENT property of tests, and the test
# quelmire_wine_prefix, the CTest fixture of that name that makes the prefix ready for them
# (cmake/WinePrefix.cmake: the prefix, its unmanaged windows and the dialogs' font).
set(QUELMIRE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix
    CACHE PATH "The Wine prefix that tests run in (made ready by cmake/WinePrefix.cmake)")

# WINEDLLOVERRIDES turns off the .NET and HTML engines, whose absence would otherwise bring up
# an install dialog when Wine makes the prefix itself.
set(QUELMIRE_WINE_ENVIRONMENT WINEPREFIX=${QUELMIRE_WINEPREFIX} WINEDEBUG=-all
                              "WINEDLLOVERRIDES=mscoree,mshtml=")

add_test(NAME quelmire_wine_prefix
         COMMAND ${CMAKE_COMMAND} -DQUELMIRE_WINEPREFIX=${QUELMIRE_WINEPREFIX}
                 -P ${CMAKE_CURRENT_LIST_DIR}/WinePrefix.cmake)
set_tests_properties(quelmire_wine_prefix PROPERTIES FIXTURES_SETUP quelmire_wine_prefix)
