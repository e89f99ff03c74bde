cmake_minimum_required(VERSION 3.25)
# The include rules that the targets' include folders leave to a script, checked over the sources
# in SOURCE_DIR; writes STAMP on success.
#
# Which layer may include which is the build's business: each header is reached only through the
# include folder of the target that owns it (cmake/Layers.cmake), so a file that includes a layer
# its target does not link fails to compile. What remains is checked here: a project header is
# named by its path from the project's root, never with "..", so that only the include folders
# decide; by <name>, a layer includes only the C++ standard library, unless it is a backend, which
# may include its toolkit; and no file reaches itself through its includes.
set(layers core cli res platform platform/seam platform/backends/qt platform/backends/win32
    platform/backends/headless platform/backends/web ui app)
set(toolkit_layers platform/backends/qt platform/backends/win32 platform/backends/web)
# Files that may include their system's C runtime headers too: quelmire-convert's entry, which sets
# the standard streams to binary on Windows, and its files opened by name (modes, owners, signals).
set(system_files cli/main.cpp cli/output_file.cpp)
# Files the build makes, by their path from the root.
set(generated res/version.h res/quelmire_svg.h cli/convert_version.h)

set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime cwchar exception
  filesystem functional initializer_list iomanip ios iosfwd iostream istream iterator limits locale map memory
  numbers numeric optional ostream random ranges ratio set span sstream stdexcept string
  string_view system_error tuple type_traits unordered_map unordered_set utility variant vector)

set(failures "")
set(all_files "")

# Sets `out` to the project file that `name`, included from `file`, names: a path from the root,
# or a file beside the includer (the xpm images beside res/resources.cpp); empty when there is none.
function(resolve file name out)
  get_filename_component(folder ${file} DIRECTORY)
  set(found "")
  if(name MATCHES "(^|/)\\.\\.(/|$)")
    set(found "")
  elseif(EXISTS ${SOURCE_DIR}/${name} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${name})
    set(found ${name})
  elseif(name IN_LIST generated)
    set(found ${name})
  elseif(EXISTS ${SOURCE_DIR}/${folder}/${name} AND NOT name MATCHES "\\.h$")
    set(found ${folder}/${name})
  endif()
  set(${out} "${found}" PARENT_SCOPE)
endfunction()

foreach(layer IN LISTS layers)
  if(NOT IS_DIRECTORY ${SOURCE_DIR}/${layer})
    continue()
  endif()
  file(GLOB files RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/${layer}/*.h ${SOURCE_DIR}/${layer}/*.cpp)
  foreach(file IN LISTS files)
    list(APPEND all_files ${file})
    set(edges_${file} "")
    file(STRINGS ${SOURCE_DIR}/${file} lines REGEX "^[ \t]*#[ \t]*include")
    foreach(line IN LISTS lines)
      if(line MATCHES "<([^>]+)>")
        if(NOT CMAKE_MATCH_1 IN_LIST standard_headers AND NOT layer IN_LIST toolkit_layers
           AND NOT file IN_LIST system_files)
          list(APPEND failures "${file}: <${CMAKE_MATCH_1}> is not a standard library header")
        endif()
      elseif(line MATCHES "\"([^\"]+)\"")
        resolve(${file} ${CMAKE_MATCH_1} target)
        if(target STREQUAL "")
          list(APPEND failures
               "${file}: \"${CMAKE_MATCH_1}\" names no project file by its path from the root")
        else()
          list(APPEND edges_${file} ${target})
        endif()
      else()
        list(APPEND failures "${file}: unrecognised include: ${line}")
      endif()
    endforeach()
  endforeach()
endforeach()

# Depth-first search for a cycle; `state_<file>` is 1 while on the path, 2 when done.
function(visit file path)
  if(state_${file} EQUAL 1)
    message(FATAL_ERROR "include cycle: ${path}${file}")
  elseif(state_${file} EQUAL 2)
    return()
  endif()
  set(state_${file} 1)
  foreach(next IN LISTS edges_${file})
    visit(${next} "${path}${file} -> ")
    set(state_${next} 2)
  endforeach()
  set(state_${file} 2 PARENT_SCOPE)
endfunction()

if(failures)
  list(JOIN failures "\n" text)
  message(FATAL_ERROR "${text}")
endif()
foreach(file IN LISTS all_files)
  visit(${file} "")
endforeach()
file(TOUCH ${STAMP})
