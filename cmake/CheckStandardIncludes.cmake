cmake_minimum_required(VERSION 3.25)
# Fails unless every #include in the .h and .cpp files of DIR names either a header of the C++
# standard library or a file of DIR itself. Writes STAMP on success.
set(standard_headers
  algorithm any array atomic bit bitset cassert cctype cerrno cfenv cfloat charconv chrono cinttypes
  climits cmath compare concepts cstddef cstdint cstdio cstdlib cstring ctime cwchar exception
  functional initializer_list iomanip ios iosfwd iostream istream iterator limits locale map memory
  numbers numeric optional ostream random ranges ratio set span sstream stdexcept string
  string_view system_error tuple type_traits unordered_map unordered_set utility variant vector)
file(GLOB files ${DIR}/*.h ${DIR}/*.cpp)
foreach(file IN LISTS files)
  file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(line MATCHES "<([^>]+)>")
      if(NOT CMAKE_MATCH_1 IN_LIST standard_headers)
        message(FATAL_ERROR "${file}: <${CMAKE_MATCH_1}> is not a standard library header")
      endif()
    elseif(line MATCHES "\"([^\"]+)\"")
      if(NOT EXISTS ${DIR}/${CMAKE_MATCH_1} OR CMAKE_MATCH_1 MATCHES "/")
        message(FATAL_ERROR "${file}: \"${CMAKE_MATCH_1}\" is not a file of the core")
      endif()
    else()
      message(FATAL_ERROR "${file}: unrecognised include: ${line}")
    endif()
  endforeach()
endforeach()
file(TOUCH ${STAMP})
