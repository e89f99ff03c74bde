# Makes a Wine prefix ready for the project's Windows programs, in script mode:
#   cmake -DQUELMIRE_WINEPREFIX=<folder> [-DQUELMIRE_WINE_FONTS=<folder>] -P cmake/WinePrefix.cmake
# Used by scripts/windows-package-check and bench/startup-wine.sh, and as the CTest fixture of the
# Windows tests (cmake/Wine.cmake). Each step is done only where it is missing:
# - the prefix itself (wineboot --init; it may open windows while it works, so run it on a
#   screen, a private Xvfb for the scripts);
# - Wine's X11 driver with its windows unmanaged: the tests' screen has no window manager, and
#   Wine would wait for one each time a managed window is hidden (about two seconds a window);
# - "MS Sans Serif", the dialogs' font: Debian's Wine does not find its own copy (fonts-wine) in a
#   new prefix and lays the dialogs out in a substitute whose wider text is cut off in the labels.
#   Its bitmap files go into the prefix's C:\windows\Fonts: sserife.fon, which Wine takes at
#   96 DPI, and sseriff.fon, which it takes above.
if(NOT QUELMIRE_WINEPREFIX)
  message(FATAL_ERROR "QUELMIRE_WINEPREFIX names no prefix")
endif()
if(NOT QUELMIRE_WINE_FONTS)
  set(QUELMIRE_WINE_FONTS /usr/share/wine/fonts)
endif()
set(ENV{WINEPREFIX} ${QUELMIRE_WINEPREFIX})
set(ENV{WINEDEBUG} -all)
set(ENV{WINEDLLOVERRIDES} "mscoree,mshtml=")  # no install dialog for .NET or the HTML engine

function(run)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE status OUTPUT_QUIET ERROR_QUIET)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${ARGN}: ${status}")
  endif()
endfunction()

# A prefix is whole once wineboot has ended; one it left half made (interrupted) is made again.
set(made ${QUELMIRE_WINEPREFIX}/.quelmire-prefix-made)
if(NOT EXISTS ${made})
  message(STATUS "Making the Wine prefix ${QUELMIRE_WINEPREFIX}")
  file(REMOVE_RECURSE ${QUELMIRE_WINEPREFIX})
  run(wineboot --init)
  run(wineserver -w)
  file(TOUCH ${made})
endif()

file(STRINGS ${QUELMIRE_WINEPREFIX}/user.reg unmanaged REGEX "^\"Managed\"=\"N\"")
if(NOT unmanaged)
  run(wine reg add "HKCU\\Software\\Wine\\X11 Driver" /v Managed /d N /f)
  run(wineserver -w)
endif()

foreach(font sserife.fon sseriff.fon)
  set(installed ${QUELMIRE_WINEPREFIX}/drive_c/windows/Fonts/${font})
  if(NOT EXISTS ${installed})
    if(NOT EXISTS ${QUELMIRE_WINE_FONTS}/${font})
      message(FATAL_ERROR "${QUELMIRE_WINE_FONTS}/${font} is missing: install fonts-wine")
    endif()
    file(COPY ${QUELMIRE_WINE_FONTS}/${font} DESTINATION ${QUELMIRE_WINEPREFIX}/drive_c/windows/Fonts)
  endif()
endforeach()
