# Compiler settings shared by every target: warnings, sanitizers, the web toolchain's flags.
add_library(tatami_options INTERFACE)
target_compile_options(tatami_options INTERFACE -Wall -Wextra -Wpedantic -Wshadow -Wconversion
  -Wno-sign-conversion)
if(TATAMI_WARNINGS_AS_ERRORS)
  target_compile_options(tatami_options INTERFACE -Werror)
endif()
if(TATAMI_SANITIZE)
  target_compile_options(tatami_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(tatami_options INTERFACE -fsanitize=address,undefined)
endif()
if(TATAMI_FUZZ)
  # Coverage for libFuzzer in every library; only the fuzz targets link its main.
  target_compile_options(tatami_options INTERFACE -fsanitize=fuzzer-no-link)
  target_link_options(tatami_options INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(EMSCRIPTEN)
  # Exceptions stay on: the JSON parser reports bad data through them.
  target_compile_options(tatami_options INTERFACE -fexceptions)
  target_link_options(tatami_options INTERFACE -fexceptions -sALLOW_MEMORY_GROWTH=1
    -sWASM_ASYNC_COMPILATION=0 -sEXIT_RUNTIME=1)
endif()
