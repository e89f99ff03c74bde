# Cross-builds for 32-bit Windows with Debian's mingw-w64 (g++-mingw-w64-i686-posix); programs and
# tests run under Wine's 32-bit loader (Debian: wine32:i386).
set(CMAKE_SYSTEM_PROCESSOR i686)
set(QUELMIRE_MINGW_TRIPLET i686-w64-mingw32)
include(${CMAKE_CURRENT_LIST_DIR}/mingw-w64-common.cmake)

find_program(QUELMIRE_WINE32 NAMES wine PATHS /usr/lib/wine NO_DEFAULT_PATH)
find_program(QUELMIRE_WINE32 NAMES wine)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUELMIRE_WINE32})
