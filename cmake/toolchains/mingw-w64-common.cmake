# Shared by the two mingw-w64 toolchain files, which set QUELMIRE_MINGW_TRIPLET and
# CMAKE_SYSTEM_PROCESSOR first: Debian's cross compilers for Windows, their resource compiler,
# where to look for the target's headers and libraries, and Wine to run what they build.
set(CMAKE_SYSTEM_NAME Windows)

# The -posix variants: their libstdc++ has std::thread and std::mutex, which GoogleTest uses.
set(CMAKE_C_COMPILER ${QUELMIRE_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUELMIRE_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${QUELMIRE_MINGW_TRIPLET}-windres)

# Libraries and headers come from the target's tree only; programs (Wine, code generators) from
# the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${QUELMIRE_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# libgcc, libstdc++ and winpthread linked in, so that a program needs only the DLLs that come with
# Windows (KERNEL32, msvcrt, USER32, ...) and runs from any folder.
set(CMAKE_EXE_LINKER_FLAGS_INIT -static)
set(CMAKE_SHARED_LINKER_FLAGS_INIT -static)
set(CMAKE_MODULE_LINKER_FLAGS_INIT -static)
