# clang-tidy on every project source as it is compiled (CMAKE_CXX_CLANG_TIDY), with the checks of
# the nearest .clang-tidy and every warning an error, so that a finding fails the build and Ninja
# checks again only what changed. The findings in project headers count too: those reached by
# their path in the source tree, and those reached through the targets' include folders
# (layers/<target>/..., cmake/Layers.cmake); system headers and generated code do not.
find_program(QUELMIRE_CLANG_TIDY_PROGRAM NAMES clang-tidy clang-tidy-14 REQUIRED)

# Every folder of the project's own code, as a regular expression's alternatives.
file(GLOB children LIST_DIRECTORIES true RELATIVE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/*)
set(project_folders "")
foreach(child IN LISTS children)
  if(IS_DIRECTORY ${PROJECT_SOURCE_DIR}/${child} AND NOT child MATCHES "^(build|\\..*)$")
    list(APPEND project_folders ${child})
  endif()
endforeach()
list(JOIN project_folders "|" project_folders)

function(quelmire_regex_quote out text)
  string(REGEX REPLACE "([][+.*()^$?|\\\\{}])" "\\\\\\1" quoted "${text}")
  set(${out} "${quoted}" PARENT_SCOPE)
endfunction()
quelmire_regex_quote(source_dir ${PROJECT_SOURCE_DIR})
quelmire_regex_quote(layers_dir ${PROJECT_BINARY_DIR}/layers)

set(CMAKE_CXX_CLANG_TIDY ${QUELMIRE_CLANG_TIDY_PROGRAM} --quiet
    "--header-filter=^(${source_dir}|${layers_dir}/[^/]+)/(${project_folders})/")
