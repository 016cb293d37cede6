# Header-only libraries from Debian. The web build cannot add /usr/include (it would pull
# in glibc's headers), so it sees them through a folder of symlinks.
add_library(tatami_third_party INTERFACE)
target_compile_definitions(tatami_third_party INTERFACE FMT_HEADER_ONLY GLM_FORCE_XYZW_ONLY
  GLM_ENABLE_EXPERIMENTAL)
if(EMSCRIPTEN)
  set(web_include "${CMAKE_BINARY_DIR}/web-include")
  file(MAKE_DIRECTORY "${web_include}")
  foreach(dir glm fmt nlohmann stb)
    if(NOT EXISTS "${web_include}/${dir}")
      file(CREATE_LINK "/usr/include/${dir}" "${web_include}/${dir}" SYMBOLIC)
    endif()
  endforeach()
  target_include_directories(tatami_third_party SYSTEM INTERFACE "${web_include}")
else()
  find_package(glm REQUIRED)
  find_package(fmt REQUIRED)
  find_package(nlohmann_json 3.11 REQUIRED)
  target_link_libraries(tatami_third_party INTERFACE glm::glm fmt::fmt-header-only
    nlohmann_json::nlohmann_json)
  target_include_directories(tatami_third_party SYSTEM INTERFACE /usr/include/stb)
endif()
