# The site, in site/ and in its zip made by CPack, quelmire-<version>-web.zip: quelmire.html, one
# page that holds the whole program (its script, its WebAssembly, its favicon) and so opens from
# disk as well as from any static host, in one request; beside it what a served page adds, the
# manifest, the icons it names and the service worker that keeps the page for offline use; an
# index.html that leads to quelmire.html; the README and the licence.
#
# The same page as a split site (index.html, the program's .js and .wasm) in
# site-split/, for the benchmarks' comparison, and, linked with emscripten's run-time assertions, in
# site-assertions/ for the browser tests: there a missing asynchronous import fails loudly instead
# of misbehaving, and a file missing beside the page can be tried.
set(site_dir ${CMAKE_BINARY_DIR}/site)
find_program(QUELMIRE_NODE NAMES node nodejs NO_CMAKE_FIND_ROOT_PATH REQUIRED)
set(page_maker ${CMAKE_CURRENT_SOURCE_DIR}/web_page.js)
set(site_sources ${PROJECT_SOURCE_DIR}/platform/backends/web/site)
set(web_manifest ${site_sources}/manifest.webmanifest)
set(web_icon_sizes 192 512)

# The program with assertions: the same objects, its own link.
add_executable(quelmire_assertions ${PROJECT_SOURCE_DIR}/app/quelmire_app.cpp)
quelmire_layer_include_dir(quelmire app_headers)
target_include_directories(quelmire_assertions PRIVATE ${app_headers})
target_link_libraries(quelmire_assertions PRIVATE quelmire_ui quelmire_entry)
target_link_options(quelmire_assertions PRIVATE -sASSERTIONS=1)

# The favicon (16 and 32 pixels) from the icon's images, written by the Windows resource generator
# built for the build machine; the manifest's PNG icons, at the sizes a phone asks for, rendered
# from the icon's scalable drawing by librsvg.
find_program(QUELMIRE_RSVG rsvg-convert NO_CMAKE_FIND_ROOT_PATH REQUIRED
             DOC "librsvg's converter (Debian: librsvg2-bin), for the manifest's icons")
set(icon_drawing ${PROJECT_SOURCE_DIR}/res/icon/quelmire.svg)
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
set(web_icons "")
foreach(size IN LISTS web_icon_sizes)
  list(APPEND web_icons ${icon_dir}/icon-${size}.png)
endforeach()
set(render_icons "")
foreach(size IN LISTS web_icon_sizes)
  list(APPEND render_icons COMMAND ${QUELMIRE_RSVG} --width ${size} --height ${size}
       --output ${icon_dir}/icon-${size}.png ${icon_drawing})
endforeach()
add_custom_command(
  OUTPUT ${web_icons}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${icon_dir}
  ${render_icons}
  DEPENDS ${icon_drawing}
  COMMENT "Rendering the manifest's icons from the icon's drawing")
add_custom_target(quelmire_favicon DEPENDS ${icon_dir}/quelmire.ico ${web_icons})
set(QUELMIRE_WEB_FAVICON ${icon_dir}/quelmire.ico CACHE INTERNAL "The site's favicon")

# A site of the program `target` in `dir`: by default split, the page index.html naming the script,
# the script and its .wasm; with SINGLE_FILE, the one page <target>.html holding them
# all; INSTALLABLE, a page that offers the manifest and the service worker where it is served. The
# benchmarks' pages are made the same way.
function(quelmire_site target dir)
  cmake_parse_arguments(PARSE_ARGV 2 site "SINGLE_FILE;INSTALLABLE" "" "")
  set(installable "")
  if(site_INSTALLABLE)
    set(installable --installable)
  endif()
  # Called from other folders too: the page's sources are named from this file's folder.
  set(page_maker ${CMAKE_CURRENT_FUNCTION_LIST_DIR}/web_page.js)
  get_filename_component(site_sources ${QUELMIRE_WEB_PAGE} DIRECTORY)
  set(web_manifest ${site_sources}/manifest.webmanifest)
  set(script $<TARGET_FILE:${target}>)
  set(wasm $<TARGET_FILE_DIR:${target}>/${target}.wasm)
  set(maker ${QUELMIRE_NODE} ${page_maker} page ${QUELMIRE_WEB_PAGE} ${web_manifest})
  if(site_SINGLE_FILE)
    set(outputs ${dir}/${target}.html)
    set(commands COMMAND ${maker} ${script} ${QUELMIRE_WEB_FAVICON} ${dir}/${target}.html
                         --single-file ${wasm} ${installable})
    set(name ${target}_single_site)
  else()
    set(outputs ${dir}/index.html ${dir}/${target}.js ${dir}/${target}.wasm)
    set(commands
        COMMAND ${maker} ${script} ${QUELMIRE_WEB_FAVICON} ${dir}/index.html ${installable}
        COMMAND ${CMAKE_COMMAND} -E copy ${script} ${wasm} ${dir})
    set(name ${target}_site)
  endif()
  # The folder made anew, so that no file of an earlier build stays in it (and in the zip).
  add_custom_command(
    OUTPUT ${outputs}
    COMMAND ${CMAKE_COMMAND} -E rm -rf ${dir}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
    ${commands}
    DEPENDS ${target} ${QUELMIRE_WEB_PAGE} ${web_manifest} ${page_maker} quelmire_favicon
            ${QUELMIRE_WEB_FAVICON}
    COMMENT "Making the page of ${target} in ${dir}")
  add_custom_target(${name} ALL DEPENDS ${outputs})
endfunction()
quelmire_site(quelmire ${site_dir} SINGLE_FILE INSTALLABLE)
quelmire_site(quelmire ${CMAKE_BINARY_DIR}/site-split)
quelmire_site(quelmire_assertions ${CMAKE_BINARY_DIR}/site-assertions)

# What the served page adds beside quelmire.html, the README and the licence.
set(site_extras index.html manifest.webmanifest)
foreach(size IN LISTS web_icon_sizes)
  list(APPEND site_extras icon-${size}.png)
endforeach()
add_custom_command(
  OUTPUT ${site_dir}/sw.js ${site_dir}/index.html ${site_dir}/manifest.webmanifest
         ${site_dir}/README.txt ${site_dir}/LICENSE.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${site_sources}/redirect.html ${site_dir}/index.html
  COMMAND ${CMAKE_COMMAND} -E copy ${web_manifest} ${web_icons} ${site_dir}
  COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/web-readme.txt
          ${site_dir}/README.txt
  COMMAND ${CMAKE_COMMAND} -E copy ${PROJECT_SOURCE_DIR}/LICENSE ${site_dir}/LICENSE.txt
  COMMAND ${QUELMIRE_NODE} ${page_maker} worker ${site_sources}/sw.js ${site_dir}/sw.js
          quelmire.html ${site_extras}
  DEPENDS ${site_dir}/quelmire.html ${site_sources}/sw.js ${site_sources}/redirect.html
          ${web_manifest} ${web_icons} ${icon_drawing} ${page_maker} ${CMAKE_CURRENT_SOURCE_DIR}/web-readme.txt
          ${PROJECT_SOURCE_DIR}/LICENSE
  COMMENT "Adding the manifest, its icons, the service worker, the README and the licence")
add_custom_target(quelmire_site_extras ALL DEPENDS ${site_dir}/sw.js)

install(DIRECTORY ${site_dir}/ DESTINATION . COMPONENT quelmire)
set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME quelmire)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Quelmire developers")
set(CPACK_PACKAGE_FILE_NAME quelmire-${PROJECT_VERSION}-web)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
set(CPACK_INSTALL_CMAKE_PROJECTS "${CMAKE_BINARY_DIR};${PROJECT_NAME};quelmire;/")
include(CPack)
