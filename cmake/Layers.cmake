# The layers' headers, reached only through the targets that own them. Every file includes a
# project header by its path from the project's root ("platform/window.h", "core/poison.h"), and
# that path resolves only through the include folder of the target that owns the header: a folder
# in the build tree that holds links to that target's own headers and nothing else. A target that
# does not link a layer, directly or through a PUBLIC dependency, so has no path to its headers,
# and a backend, which links the seam, res and core but not the class library, cannot include the
# class library: the compiler fails to find the file.

# Gives `target` the headers of the calling folder (or of FOLDER, relative to the project's root),
# under their path from the project's root. A header the build writes goes into the same folder
# (quelmire_layer_include_dir names it).
function(quelmire_expose_headers target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "FOLDER" "")
  if(arg_FOLDER)
    set(folder ${PROJECT_SOURCE_DIR}/${arg_FOLDER})
  else()
    set(folder ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR} ${folder})
  quelmire_layer_include_dir(${target} root)
  set(dir ${root}/${relative})
  file(MAKE_DIRECTORY ${dir})
  file(GLOB headers CONFIGURE_DEPENDS ${folder}/*.h)
  set(names "")
  foreach(header IN LISTS headers)
    get_filename_component(name ${header} NAME)
    list(APPEND names ${name})
    file(CREATE_LINK ${header} ${dir}/${name} SYMBOLIC)
  endforeach()
  # Links to headers that have gone since the last configuration go too; generated files stay.
  file(GLOB present ${dir}/*.h)
  foreach(link IN LISTS present)
    get_filename_component(name ${link} NAME)
    if(IS_SYMLINK ${link} AND NOT name IN_LIST names)
      file(REMOVE ${link})
    endif()
  endforeach()
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()

# The include folder of `target`'s own headers, in `out`.
function(quelmire_layer_include_dir target out)
  set(${out} ${PROJECT_BINARY_DIR}/layers/${target} PARENT_SCOPE)
endfunction()

# Links `target` with the class library and the backend that implements its seam, in that order,
# so that a static linker meets the class library's calls before the backend that answers them.
function(quelmire_link_backend target scope backend)
  target_link_libraries(${target} ${scope} quelmire_platform ${backend})
endfunction()
