# Shaders live in .glsl files beside the renderer and are compiled into it as string
# constants: tatami_embed_shaders(target header.h file.glsl...) writes header.h (in the
# build folder, on the target's include path) with one `inline constexpr const char*
# kShader<Name>` for each file (Mesh.frag.glsl -> kShaderMeshFrag), and remakes it when a
# file changes. The same header serves the native and the Emscripten builds.
function(tatami_embed_shaders target header)
  set(output "${CMAKE_BINARY_DIR}/generated/${header}")
  string(REPLACE ";" "," inputs "${ARGN}")
  add_custom_command(
    OUTPUT "${output}"
    COMMAND "${CMAKE_COMMAND}" "-DOUTPUT=${output}" "-DINPUTS=${inputs}" -P "${PROJECT_SOURCE_DIR}/cmake/EmbedShaders.cmake"
    DEPENDS ${ARGN} "${PROJECT_SOURCE_DIR}/cmake/EmbedShaders.cmake"
    COMMENT "Embedding the shaders into ${header}"
    VERBATIM)
  target_sources(${target} PRIVATE "${output}")
  target_include_directories(${target} PRIVATE "${CMAKE_BINARY_DIR}/generated")
endfunction()

# Run as a script (cmake -P): writes OUTPUT from the files in INPUTS.
if(CMAKE_SCRIPT_MODE_FILE AND DEFINED OUTPUT)
  set(text "// Made by cmake/EmbedShaders.cmake from the renderer's .glsl files; do not edit.\n#pragma once\n\nnamespace engine::shaders {\n")
  string(REPLACE "," ";" inputs "${INPUTS}")
  foreach(input ${inputs})
    get_filename_component(name "${input}" NAME)
    string(REGEX REPLACE "\\.glsl$" "" name "${name}")
    string(REPLACE "." ";" parts "${name}")
    list(GET parts 0 stem)
    list(GET parts 1 stage)
    string(SUBSTRING "${stage}" 0 1 first)
    string(TOUPPER "${first}" first)
    string(SUBSTRING "${stage}" 1 -1 rest)
    file(READ "${input}" source)
    if(source MATCHES "\\)glsl\"")
      message(FATAL_ERROR "${input} holds the raw-string end )glsl\"")
    endif()
    string(APPEND text "\ninline constexpr const char* kShader${stem}${first}${rest} = R\"glsl(${source})glsl\";\n")
  endforeach()
  string(APPEND text "\n}  // namespace engine::shaders\n")
  # Written only when it changes, so a touched .glsl file with the same text rebuilds nothing.
  set(old "")
  if(EXISTS "${OUTPUT}")
    file(READ "${OUTPUT}" old)
  endif()
  if(NOT old STREQUAL text)
    file(WRITE "${OUTPUT}" "${text}")
  endif()
endif()
