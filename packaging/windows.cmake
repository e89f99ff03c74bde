# The Windows package: a zip of the program, the console program quelmire-convert, the licence and
# a short readme, made by CPack as quelmire-<version>-win64.zip or -win32.zip. The programs need no
# installation and nothing beside them, so the zip holds these four files at its top and nothing
# else.
if(TARGET quelmire)
  install(TARGETS quelmire RUNTIME DESTINATION . COMPONENT quelmire)
endif()
if(TARGET quelmire-convert)
  install(TARGETS quelmire-convert RUNTIME DESTINATION . COMPONENT quelmire)
endif()
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION . RENAME LICENSE.txt COMPONENT quelmire)
install(FILES windows-readme.txt DESTINATION . RENAME README.txt COMPONENT quelmire)

if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(QUELMIRE_PACKAGE_SYSTEM win64)
else()
  set(QUELMIRE_PACKAGE_SYSTEM win32)
endif()

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quelmire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quelmire developers")
set(CPACK_PACKAGE_FILE_NAME quelmire-${PROJECT_VERSION}-${QUELMIRE_PACKAGE_SYSTEM})
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};quelmire;/")
set(CPACK_STRIP_FILES ON)

include(CPack)
