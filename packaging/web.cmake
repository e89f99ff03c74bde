# The site: a folder of static files that any web server can serve (index.html, the program's .js
# and .wasm, the favicon), in site/, and a zip of it made by CPack,
# quelmire-<version>-web.zip. The same program is also linked with emscripten's run-time
# assertions, into site-assertions/, for the browser tests: there a missing asynchronous import
# fails loudly instead of misbehaving.
set(site_dir ${CMAKE_BINARY_DIR}/site)

# The program with assertions: the same objects, its own link.
add_executable(quelmire_assertions ${PROJECT_SOURCE_DIR}/app/quelmire_app.cpp)
quelmire_layer_include_dir(quelmire app_headers)
target_include_directories(quelmire_assertions PRIVATE ${app_headers})
target_link_libraries(quelmire_assertions PRIVATE quelmire_ui quelmire_entry)
target_link_options(quelmire_assertions PRIVATE -sASSERTIONS=1)

# The favicon (16 and 32 pixels) from the icon's images, written by the Windows resource generator
# built for the build machine.
find_program(QUELMIRE_HOST_CXX NAMES c++ g++ clang++ NO_CMAKE_FIND_ROOT_PATH REQUIRED
             DOC "The build machine's C++ compiler, for the icon writer")
include(ExternalProject)
quelmire_layer_include_dir(quelmire_res res_binary_dir)  # where res/version.h is
set(host_dir ${CMAKE_CURRENT_BINARY_DIR}/icon-writer)
set(generator ${host_dir}/quelmire_make_resources${CMAKE_HOST_EXECUTABLE_SUFFIX})
ExternalProject_Add(quelmire_host_icon_writer
  SOURCE_DIR ${PROJECT_SOURCE_DIR}/res/win32/generator
  BINARY_DIR ${host_dir}
  CMAKE_ARGS -DCMAKE_CXX_COMPILER=${QUELMIRE_HOST_CXX} -DCMAKE_BUILD_TYPE=Release
             -DQUELMIRE_WERROR=${QUELMIRE_WERROR} -DQUELMIRE_VERSION_DIR=${res_binary_dir}
  BUILD_COMMAND ${CMAKE_COMMAND} --build <BINARY_DIR> --target quelmire_make_resources
  INSTALL_COMMAND ""
  BUILD_ALWAYS ON
  BUILD_BYPRODUCTS ${generator})
set(icon_dir ${CMAKE_CURRENT_BINARY_DIR}/icon)
add_custom_command(
  OUTPUT ${icon_dir}/quelmire.ico
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  COMMAND ${generator} ${icon_dir}
  DEPENDS quelmire_host_icon_writer ${generator}
  COMMENT "Writing the favicon from the icon's images")
add_custom_target(quelmire_favicon DEPENDS ${icon_dir}/quelmire.ico)
set(QUELMIRE_WEB_FAVICON ${icon_dir}/quelmire.ico CACHE INTERNAL "The site's favicon")

# Each site: the page, naming its script, the script, its .wasm and the favicon (for the
# benchmarks' pages too).
function(quelmire_site target dir)
  set(page ${CMAKE_CURRENT_BINARY_DIR}/${target}.html)
  set(QUELMIRE_WEB_SCRIPT ${target}.js)
  configure_file(${QUELMIRE_WEB_PAGE} ${page} @ONLY)
  add_custom_command(
    OUTPUT ${dir}/index.html ${dir}/${target}.js ${dir}/${target}.wasm ${dir}/favicon.ico
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${page} ${dir}/index.html
    COMMAND ${CMAKE_COMMAND} -E copy $<TARGET_FILE:${target}>
            $<TARGET_FILE_DIR:${target}>/${target}.wasm ${dir}
    COMMAND ${CMAKE_COMMAND} -E copy ${QUELMIRE_WEB_FAVICON} ${dir}/favicon.ico
    DEPENDS ${target} ${page} quelmire_favicon ${QUELMIRE_WEB_FAVICON}
    COMMENT "Making the site in ${dir}")
  add_custom_target(${target}_site ALL DEPENDS ${dir}/index.html)
endfunction()
quelmire_site(quelmire ${site_dir})
quelmire_site(quelmire_assertions ${CMAKE_BINARY_DIR}/site-assertions)

install(DIRECTORY ${site_dir}/ DESTINATION . COMPONENT quelmire)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quelmire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quelmire developers")
set(CPACK_PACKAGE_FILE_NAME quelmire-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};quelmire;/")
include(CPack)
