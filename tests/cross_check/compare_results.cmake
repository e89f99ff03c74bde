# Runs core_results natively (NATIVE) and for WebAssembly (WASM, a command list with its emulator)
# on the same inputs, both at once, and fails on the first block whose digests differ, naming the
# command that prints its results one by one.
cmake_minimum_required(VERSION 3.25)
set(seed 1)
if(DEFINED ENV{QUELMIRE_CROSS_SEED})
  set(seed $ENV{QUELMIRE_CROSS_SEED})
endif()
if(DEFINED ENV{QUELMIRE_CROSS_SCALE})
  math(EXPR COUNT "${COUNT} * $ENV{QUELMIRE_CROSS_SCALE}")
endif()

# The two run side by side: each writes its digest to a file of its own through a shell.
string(RANDOM LENGTH 8 tag)
set(out ${CMAKE_CURRENT_BINARY_DIR}/core_results.${tag})
list(JOIN WASM " " wasm_command)
execute_process(
  COMMAND sh -c "\"$0\" $1 $2 > \"$3.native\" & n=$!; $4 $1 $2 > \"$3.wasm\"; w=$?; wait $n && exit $w"
          ${NATIVE} ${seed} ${COUNT} ${out} ${wasm_command}
  RESULT_VARIABLE status)
file(READ ${out}.native native)
file(READ ${out}.wasm wasm)
file(REMOVE ${out}.native ${out}.wasm)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "core_results failed (${status})")
endif()

string(REPLACE "\n" ";" native_lines "${native}")
string(REPLACE "\n" ";" wasm_lines "${wasm}")
list(LENGTH native_lines blocks)
if(blocks LESS 5)
  message(FATAL_ERROR "the native core_results printed no digest")
endif()
foreach(native_line wasm_line IN ZIP_LISTS native_lines wasm_lines)
  if(NOT native_line STREQUAL wasm_line)
    string(REGEX MATCH "^[^ ]+ [0-9]+" block "${native_line}")
    message(FATAL_ERROR "WebAssembly and native results differ:\n  native: ${native_line}\n"
                        "  wasm:   ${wasm_line}\nCompare their results one by one with "
                        "core_results ${seed} ${COUNT} --each ${block}")
  endif()
endforeach()
math(EXPR inputs "${COUNT} * 5")
message(STATUS "${inputs} inputs (seed ${seed}): WebAssembly and native results match, 0 mismatches")
