cmake_minimum_required(VERSION 3.25)
# The include rules of the layers, checked over the sources in SOURCE_DIR; writes STAMP on success.
#
# Each layer is a folder and may include, by "name", only files of the folders (or the single
# files) it lists; by <name>, only the C++ standard library, unless it is a backend, which may
# include its toolkit. Dependencies so point one way: app -> ui -> class library (platform) ->
# core, with res as data that the class library reads; a backend sits beneath the class library
# and sees of it only backend.h. Across all layers, no file may reach itself through its includes.
set(layers core res platform platform/qt platform/win32 ui app)
set(uses_core core)
set(uses_res res core platform/types.h)
set(uses_platform platform core res)
set(uses_platform/qt platform/qt platform core res)
set(uses_platform/win32 platform/win32 platform/backend.h res core)
set(uses_ui ui platform core res)
set(uses_app app ui platform core res)
# backend.h sits between the class library and the backends, which include it beside their
# toolkit's headers: it may use nothing of the class library, whose names a toolkit may define too.
set(uses_platform/backend.h res)
set(toolkit_layers platform/qt platform/win32)
# Files the build makes, by the folder they belong to.
set(generated_res version.h)

set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits clocale cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime cwchar exception
  functional initializer_list iomanip ios iosfwd iostream istream iterator limits locale map memory
  numbers numeric optional ostream random ranges ratio set span sstream stdexcept string
  string_view system_error tuple type_traits unordered_map unordered_set utility variant vector)

set(failures "")
set(all_files "")

# Sets `out` to the project file that `name`, included from `file` of `layer`, names; empty when
# none of the folders or files the file may use has it.
function(resolve layer file name out)
  set(found "")
  set(uses ${uses_${layer}})
  if(DEFINED uses_${file})
    set(uses ${uses_${file}})
  endif()
  foreach(use IN LISTS uses)
    if(IS_DIRECTORY ${SOURCE_DIR}/${use})
      if(EXISTS ${SOURCE_DIR}/${use}/${name} AND NOT IS_DIRECTORY ${SOURCE_DIR}/${use}/${name})
        set(found ${use}/${name})
        break()
      endif()
      if(name IN_LIST generated_${use})
        set(found ${use}/${name})
        break()
      endif()
    elseif(use MATCHES "/${name}$" OR use STREQUAL name)
      set(found ${use})
      break()
    endif()
  endforeach()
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
        if(NOT CMAKE_MATCH_1 IN_LIST standard_headers AND NOT layer IN_LIST toolkit_layers)
          list(APPEND failures "${file}: <${CMAKE_MATCH_1}> is not a standard library header")
        endif()
      elseif(line MATCHES "\"([^\"]+)\"")
        resolve(${layer} ${file} ${CMAKE_MATCH_1} target)
        if(target STREQUAL "")
          list(APPEND failures "${file}: \"${CMAKE_MATCH_1}\" is not a file that it may use")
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
