# GoogleTest for a cross build: no package holds it built for the target, so it is built here from
# the sources Debian's googletest package installs, as static libraries linked into each test.
# Provides GTest::gtest and GTest::gtest_main like find_package(GTest) does on the build machine.
set(QUELMIRE_GOOGLETEST_SOURCE /usr/src/googletest
    CACHE PATH "GoogleTest's sources, built for the target when cross-compiling (Debian: googletest)")
if(NOT EXISTS ${QUELMIRE_GOOGLETEST_SOURCE}/googletest/CMakeLists.txt)
  message(FATAL_ERROR "GoogleTest's sources not found in ${QUELMIRE_GOOGLETEST_SOURCE} "
                      "(Debian: googletest); set QUELMIRE_GOOGLETEST_SOURCE")
endif()

set(CMAKE_POLICY_DEFAULT_CMP0077 NEW)
set(BUILD_GMOCK OFF)
set(INSTALL_GTEST OFF)
set(BUILD_SHARED_LIBS OFF)
add_subdirectory(${QUELMIRE_GOOGLETEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL
                 SYSTEM)

# Its code keeps our warnings but is not held to our -Werror.
foreach(target gtest gtest_main)
  get_target_property(options ${target} COMPILE_OPTIONS)
  list(REMOVE_ITEM options -Werror)
  set_target_properties(${target} PROPERTIES COMPILE_OPTIONS "${options}")
  if(NOT TARGET GTest::${target})
    add_library(GTest::${target} ALIAS ${target})
  endif()
endforeach()
