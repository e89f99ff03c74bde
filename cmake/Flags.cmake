# Compiler settings shared by every target: warnings, and the floating-point model that the
# arithmetic's exact results rest on (binary64, each operation rounded, no fused or reordered
# operations).
add_compile_options(-Wall -Wextra -Wpedantic -Wconversion -Wsign-conversion -Wshadow)
if(QUELMIRE_WERROR)
  add_compile_options(-Werror)
endif()

add_compile_options(-ffp-contract=off -fno-fast-math)
if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(i.86|x86)$" OR
   (CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64" AND CMAKE_SIZEOF_VOID_P EQUAL 4))
  # 32-bit x86 would otherwise use the x87 unit and its extended precision.
  add_compile_options(-msse2 -mfpmath=sse)
endif()

if(QUELMIRE_SANITIZE)
  set(sanitizers -fsanitize=address,undefined,float-cast-overflow,float-divide-by-zero
                 -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_compile_options(${sanitizers})
  add_link_options(${sanitizers})
endif()

# libFuzzer's coverage instrumentation in every target, so that the fuzzers see the branches of the
# code they drive; the fuzzers themselves link libFuzzer (fuzz/). Only clang has it.
if(QUELMIRE_FUZZ AND CMAKE_CXX_COMPILER_ID STREQUAL "Clang")
  add_compile_options(-fsanitize=fuzzer-no-link)
endif()
