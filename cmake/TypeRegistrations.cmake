# The list of a library's ENGINE_REGISTRATION blocks (engine/scene/Registration.h), made at
# build time from its sources, so that a class registers itself in its own file and no list
# is kept by hand.
#
#   tatami_type_registrations(TARGET NAMESPACE FUNCTION SOURCES...)
#
# adds to TARGET a generated source that defines `void NAMESPACE::FUNCTION(engine::Registry&)`,
# calling every block found in SOURCES, in the order of their names.

if(NOT CMAKE_SCRIPT_MODE_FILE)
  set(TATAMI_TYPE_REGISTRATIONS_SCRIPT "${CMAKE_CURRENT_LIST_FILE}")

  function(tatami_type_registrations target namespace function)
    set(list_file "${CMAKE_CURRENT_BINARY_DIR}/${target}_registrations.txt")
    set(output "${CMAKE_CURRENT_BINARY_DIR}/${target}_registrations.cpp")
    list(JOIN ARGN "\n" sources_text)
    file(CONFIGURE OUTPUT "${list_file}" CONTENT "${sources_text}\n" @ONLY)
    add_custom_command(
      OUTPUT "${output}"
      COMMAND "${CMAKE_COMMAND}" "-DSOURCES_FILE=${list_file}" "-DOUTPUT=${output}" "-DNAMESPACE=${namespace}"
              "-DFUNCTION=${function}" -P "${TATAMI_TYPE_REGISTRATIONS_SCRIPT}"
      DEPENDS ${ARGN} "${list_file}" "${TATAMI_TYPE_REGISTRATIONS_SCRIPT}"
      COMMENT "Listing the type registrations of ${target}"
      VERBATIM)
    target_sources(${target} PRIVATE "${output}")
  endfunction()
  return()
endif()

# Script mode: scan the sources, write the list (only when it changed, so nothing rebuilds
# after an edit that adds or removes no block).
file(STRINGS "${SOURCES_FILE}" sources)
set(names)
foreach(source IN LISTS sources)
  file(STRINGS "${source}" lines REGEX "ENGINE_REGISTRATION\\(")
  foreach(line IN LISTS lines)
    if(line MATCHES "^ *//")
      continue()
    endif()
    if(NOT line MATCHES "^ENGINE_REGISTRATION\\(([A-Za-z_][A-Za-z0-9_]*), *[A-Za-z_][A-Za-z0-9_]*\\)")
      message(FATAL_ERROR "${source}: begin the line with ENGINE_REGISTRATION(Name, registry) {, at namespace scope; found: ${line}")
    endif()
    list(APPEND names "${CMAKE_MATCH_1}")
  endforeach()
endforeach()
list(SORT names)
set(declarations "")
set(calls "")
foreach(name IN LISTS names)
  string(APPEND declarations "void EngineRegistration_${name}(engine::Registry& registry);\n")
  string(APPEND calls "        &EngineRegistration_${name},\n")
endforeach()
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "// Made by the build from the ENGINE_REGISTRATION blocks of the library's sources.
#include \"engine/scene/Registry.h\"

namespace ${NAMESPACE} {

${declarations}
void ${FUNCTION}(engine::Registry& registry) {
    static constexpr void (*const kRegistrations[])(engine::Registry&) = {
${calls}    };
    for (auto* registerTypes : kRegistrations) registerTypes(registry);
}

}  // namespace ${NAMESPACE}
" @ONLY)
