# The game's web page (Emscripten): WebGL2 through the same OpenGL ES 3.0 renderer, sound
# through Emscripten's OpenAL, saves in IndexedDB, and the content with a font cut down to
# the characters the game shows, packed into a folder any static web server can serve:
#   <build>/site/        the page as shipped
#   <build>/site-test/   the same page with the test hook (Module.tatamiTest)
# Included from app/CMakeLists.txt in Emscripten builds.

set(web_source "${PROJECT_SOURCE_DIR}/app/web")
set(web_build "${CMAKE_BINARY_DIR}/page-assets")  # the font subset, the icons
file(MAKE_DIRECTORY "${web_build}")

# Tools the packing needs, found at configure time so a missing one is said at once.
find_program(TATAMI_PYTHON NAMES python3 REQUIRED)
find_program(TATAMI_PYFTSUBSET pyftsubset)
if(NOT TATAMI_PYFTSUBSET)
  message(FATAL_ERROR "The web page needs pyftsubset to cut the font down to the game's characters. "
                      "Install it with: scripts/install-deps.sh --web (Debian package fonttools)")
endif()
find_program(TATAMI_CONVERT convert)
if(NOT TATAMI_CONVERT)
  message(FATAL_ERROR "The web page needs ImageMagick's convert to draw its icons. "
                      "Install it with: scripts/install-deps.sh --web (Debian package imagemagick)")
endif()
set(TATAMI_WEB_FONT "/usr/share/fonts/opentype/ipafont-gothic/ipagp.ttf" CACHE FILEPATH
    "The font the web page's subset is cut from")
if(NOT EXISTS "${TATAMI_WEB_FONT}")
  message(FATAL_ERROR "The web page's font ${TATAMI_WEB_FONT} is missing. "
                      "Install it with: scripts/install-deps.sh (Debian package fonts-ipafont-gothic)")
endif()

# The characters the game shows, and the font cut down to them.
file(GLOB_RECURSE web_content CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/content/*")
file(GLOB_RECURSE web_text_sources CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/Scripts/*.cpp"
     "${PROJECT_SOURCE_DIR}/Scripts/*.h" "${PROJECT_SOURCE_DIR}/engine/*.cpp")
add_custom_command(
  OUTPUT "${web_build}/game-characters.txt"
  COMMAND "${TATAMI_PYTHON}" "${web_source}/GameCharacters.py" "${web_build}/game-characters.txt"
          "${PROJECT_SOURCE_DIR}/content" "${PROJECT_SOURCE_DIR}/Scripts" "${PROJECT_SOURCE_DIR}/engine"
  DEPENDS "${web_source}/GameCharacters.py" ${web_content} ${web_text_sources}
  COMMENT "Collecting the characters the game shows")
add_custom_command(
  OUTPUT "${web_build}/game.ttf"
  COMMAND "${TATAMI_PYFTSUBSET}" "${TATAMI_WEB_FONT}" "--text-file=${web_build}/game-characters.txt"
          "--output-file=${web_build}/game.ttf" --no-hinting --desubroutinize --notdef-outline
  DEPENDS "${web_build}/game-characters.txt" "${TATAMI_WEB_FONT}"
  COMMENT "Cutting the font down to the game's characters")
add_custom_command(
  OUTPUT "${web_build}/icon-192.png" "${web_build}/icon-512.png"
  COMMAND sh "${web_source}/Icon.sh" 192 "${web_build}/icon-192.png"
  COMMAND sh "${web_source}/Icon.sh" 512 "${web_build}/icon-512.png"
  DEPENDS "${web_source}/Icon.sh"
  COMMENT "Drawing the page's icons")
add_custom_target(tatami_web_assets DEPENDS "${web_build}/game.ttf" "${web_build}/icon-192.png"
                                            "${web_build}/icon-512.png")

# tatami_web_page(target folder [TEST_HOOK]): the page linked into <build>/<folder>.
function(tatami_web_page target folder)
  cmake_parse_arguments(PAGE "TEST_HOOK" "" "" ${ARGN})
  set(site "${CMAKE_BINARY_DIR}/${folder}")
  add_executable(${target} "${web_source}/WebMain.cpp")
  set_target_properties(${target} PROPERTIES OUTPUT_NAME tatami SUFFIX ".js" RUNTIME_OUTPUT_DIRECTORY "${site}")
  add_dependencies(${target} tatami_web_assets)
  set(page_js "${PROJECT_SOURCE_DIR}/engine/platform/web/BrowserStorage.js")
  target_link_options(${target} PRIVATE
    -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sFORCE_FILESYSTEM=1 -sENVIRONMENT=web
    -sEXPORTED_RUNTIME_METHODS=ccall
    "SHELL:--pre-js ${page_js}"
    "SHELL:--preload-file ${PROJECT_SOURCE_DIR}/content@/content"
    "SHELL:--exclude-file README.md"
    "SHELL:--preload-file ${web_build}/game.ttf@/content/fonts/game.ttf")
  if(PAGE_TEST_HOOK)
    target_compile_definitions(${target} PRIVATE TATAMI_WEB_TEST_HOOK)
    target_link_options(${target} PRIVATE "SHELL:--post-js ${web_source}/TestHook.js")
    list(APPEND page_js "${web_source}/TestHook.js")
  endif()
  # The shared options compile wasm synchronously and end the runtime after main, as the
  # tests under node need; a browser refuses the first on its main thread and the page
  # lives on after main. Settings given last win, and libraries come last on the line.
  target_link_libraries(${target} PRIVATE game engine_web engine_openal tatami_driver -lopenal -lidbfs.js
                                          -sWASM_ASYNC_COMPILATION=1 -sEXIT_RUNTIME=0)
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${page_js} ${web_content} "${web_build}/game.ttf"
               "${web_source}/index.html" "${web_source}/sw.js.in" "${web_source}/PackageSite.cmake")
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND "${CMAKE_COMMAND}" "-DSITE=${site}" "-DPAGE_SOURCE=${web_source}" "-DICONS=${web_build}"
            "-DCONTENT=${PROJECT_SOURCE_DIR}/content"
            -P "${web_source}/PackageSite.cmake"
    COMMENT "Packing the page into ${site}")
endfunction()

tatami_web_page(tatami_web site)
tatami_web_page(tatami_web_test site-test TEST_HOOK)

# The browser tests, run by the web preset's ctest (tests/web).
if(TATAMI_BUILD_TESTS)
  enable_testing()
  find_program(TATAMI_NODE NAMES node nodejs REQUIRED)
  set(web_tests "${PROJECT_SOURCE_DIR}/tests/web")
  add_test(NAME web.payload_budget
           COMMAND "${TATAMI_NODE}" "${web_tests}/payload-budget.mjs" "${CMAKE_BINARY_DIR}/site")
  # The parity test compares the page with the headless game of the dev preset.
  set(TATAMI_NATIVE_GAME "${PROJECT_SOURCE_DIR}/build/dev/app/tatami" CACHE FILEPATH
      "The headless game the page's pictures are compared with (web.parity)")
  foreach(suite page screen playthrough parity update hostile-save help rewarded-ad)
    add_test(NAME web.${suite} COMMAND "${TATAMI_NODE}" --test "${web_tests}/${suite}.test.mjs")
    set_tests_properties(web.${suite} PROPERTIES
      ENVIRONMENT "TATAMI_SITE=${CMAKE_BINARY_DIR}/site-test;TATAMI_SCREENSHOTS=${PROJECT_SOURCE_DIR}/build/web-screenshots;TATAMI_SCRIPTS=${PROJECT_SOURCE_DIR}/tests/app/data/content;TATAMI_NATIVE=${TATAMI_NATIVE_GAME};LP_NUM_THREADS=2;TATAMI_PACKAGE=${CMAKE_COMMAND}|${web_source}|${web_build}|${PROJECT_SOURCE_DIR}/content"
      # One browser at a time: the page test times the start-up.
      TIMEOUT 300 RESOURCE_LOCK tatami_browser)
  endforeach()
endif()
