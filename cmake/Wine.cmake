# How programs built for Windows run under Wine on the build machine: headless, quiet, and in a
# private prefix (the Windows folder tree and registry) rather than the user's ~/.wine. Sets
# QUELMIRE_WINE_ENVIRONMENT, a list for the ENVIRONMENT property of tests.
set(QUELMIRE_WINEPREFIX ${CMAKE_BINARY_DIR}/wine-prefix
    CACHE PATH "The Wine prefix that tests run in (made by wineboot --init, or by Wine's first start)")

# WINEDLLOVERRIDES turns off the .NET and HTML engines, whose absence would otherwise bring up
# an install dialog when Wine makes the prefix itself.
set(QUELMIRE_WINE_ENVIRONMENT WINEPREFIX=${QUELMIRE_WINEPREFIX} WINEDEBUG=-all
                              "WINEDLLOVERRIDES=mscoree,mshtml=")
