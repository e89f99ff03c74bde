# The private Wine prefix (the Windows folder tree and registry) that programs built for Windows
# run in on the build machine, and the settings they run with. Included, it only defines them
# (cmake/Wine.cmake does, for the tests). Run as a script, it makes the prefix or ends its server,
# for the tests' fixtures and for the scripts:
#   cmake -DWINEPREFIX=<folder> -P cmake/WinePrefix.cmake            made once, then set up
#   cmake -DWINEPREFIX=<folder> -DSTOP=ON -P cmake/WinePrefix.cmake  its server ended, if one runs
# Making it opens windows, so it needs an X display (DISPLAY).

# WINEDLLOVERRIDES turns off the .NET and HTML engines, whose absence would otherwise bring up an
# install dialog when Wine makes a prefix.
set(QUELMIRE_WINE_SETTINGS WINEDEBUG=-all "WINEDLLOVERRIDES=mscoree,mshtml=")

# Runs a Wine command in the prefix and fails on a non-zero status.
function(quelmire_wine_command)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()

# Makes the prefix in `prefix` if it is missing or unfinished (about 20 seconds), and sets it up.
# The screen the tests get has no window manager, and Wine would wait for one each time a managed
# window is hidden (about two seconds a window), so the prefix has its windows unmanaged.
function(quelmire_make_wine_prefix prefix)
  if(NOT EXISTS ${prefix}/system.reg)
    message(STATUS "Making the Wine prefix ${prefix}")
    file(REMOVE_RECURSE ${prefix})
    quelmire_wine_command(wineboot --init)
    quelmire_wine_command(wineserver -w)
  endif()
  file(STRINGS ${prefix}/user.reg unmanaged REGEX "^\"Managed\"=\"N\"")
  if(NOT unmanaged)
    quelmire_wine_command(wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f
                          OUTPUT_QUIET)
    quelmire_wine_command(wineserver -w)
  endif()
endfunction()

if(CMAKE_SCRIPT_MODE_FILE STREQUAL CMAKE_CURRENT_LIST_FILE)
  if(NOT WINEPREFIX)
    message(FATAL_ERROR "Give the prefix: cmake -DWINEPREFIX=<folder> -P ${CMAKE_CURRENT_LIST_FILE}")
  endif()
  set(ENV{WINEPREFIX} ${WINEPREFIX})
  foreach(setting IN LISTS QUELMIRE_WINE_SETTINGS)
    string(REGEX MATCH "^([^=]+)=(.*)$" setting "${setting}")
    set(ENV{${CMAKE_MATCH_1}} "${CMAKE_MATCH_2}")
  endforeach()
  if(STOP)
    # Ends the server and every program still running in the prefix; none running is no error.
    execute_process(COMMAND wineserver -k OUTPUT_QUIET ERROR_QUIET)
  else()
    quelmire_make_wine_prefix(${WINEPREFIX})
  endif()
endif()
