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
# The two texts with Windows' line ends (CR LF), which every editor there shows as lines; they are
# written again whenever their source changes.
foreach(text "${PROJECT_SOURCE_DIR}/LICENSE;LICENSE.txt"
             "${CMAKE_CURRENT_SOURCE_DIR}/windows-readme.txt;README.txt")
  list(GET text 0 source)
  list(GET text 1 name)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${source})
  file(READ ${source} content)
  string(REPLACE "\r\n" "\n" content "${content}")
  string(REPLACE "\n" "\r\n" content "${content}")
  set(crlf ${CMAKE_CURRENT_BINARY_DIR}/windows-package/${name})
  file(WRITE ${crlf} "${content}")
  install(FILES ${crlf} DESTINATION . COMPONENT quelmire)
endforeach()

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
