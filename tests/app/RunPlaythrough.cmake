# Runs a playthrough script through the game on an empty data folder, then compares the flag
# arrays of the save file it leaves with the expected ones.
#   DRIVER, ARGS, DATA_DIR   as RunFresh.cmake
#   SCRIPT                   the script
#   SPLIT                    ON: leave the game at every "#-- step N done" line (menu, back to the
#                            title, yes) and continue it from the save file before going on
#   WRONG                    ON: also run the lines that begin "#~ " (the player who errs)
#   EXIT, FRAMES             at every "#-- opening:" line, FRAMES frames into the opening's wait:
#                            back  - tap the close-up's back button, wait a second, check the
#                                    "#-- closed:" lines and open it again ("#-- reopen:")
#                            menu  - open the menu and close it again
#                            turn  - the turning arrows are out of reach (hidden) then
#   EXPECT_SAVE              a save file holding the flags expected at the end
include("${CMAKE_CURRENT_LIST_DIR}/RunDriver.cmake")
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")

file(READ "${SCRIPT}" text)
if(WRONG)
  string(REGEX REPLACE "\n#~ " "\n" text "${text}")
endif()
if(SPLIT)
  set(leave [=[
# -- the game is left here and continued from its save file
tap MenuButton
tap TitleButton
tap ButtonYes
wait 3
expect-scene TitleScene
expect-shown ContinueButton
tap ContinueButton
wait 3
expect-scene GameScene
expect-hidden BackArrow
]=])
  string(REGEX MATCHALL "\n#-- step [0-9]+ done" markers "${text}")
  list(LENGTH markers count)
  if(NOT count EQUAL 12)
    message(FATAL_ERROR "${SCRIPT} marks ${count} step ends, not 12")
  endif()
  string(REGEX REPLACE "(\n#-- step [0-9]+ done)" "\\1\n${leave}" text "${text}")
endif()
if(EXIT)
  string(REGEX MATCHALL "\n#-- opening: " openings "${text}")
  list(LENGTH openings count)
  if(NOT count EQUAL 10)
    message(FATAL_ERROR "${SCRIPT} marks ${count} openings, not 10")
  endif()
  if(EXIT STREQUAL "back")
    string(REGEX REPLACE "\n#-- opening: back ([^\n]*)" "\nframes ${FRAMES}\ntap \\1\nwait 1" text "${text}")
    string(REPLACE "\n#-- closed: " "\n" text "${text}")
    string(REPLACE "\n#-- reopen: " "\n" text "${text}")
  elseif(EXIT STREQUAL "menu")
    string(REGEX REPLACE "\n#-- opening: back [^\n]*" "\nframes ${FRAMES}\ntap MenuButton\nexpect-shown MenuPanel\ntap MenuButton\nexpect-hidden MenuPanel" text "${text}")
  elseif(EXIT STREQUAL "turn")
    string(REGEX REPLACE "\n#-- opening: back [^\n]*" "\nframes ${FRAMES}\nexpect-hidden LeftArrow\nexpect-hidden RightArrow" text "${text}")
  else()
    message(FATAL_ERROR "EXIT is back, menu or turn, not ${EXIT}")
  endif()
endif()
set(script "${DATA_DIR}/../run.script")
file(WRITE "${script}" "${text}")

run_driver(--script "${script}")

if(NOT EXISTS "${DATA_DIR}/SaveData.json")
  message(FATAL_ERROR "no save file in ${DATA_DIR}")
endif()
file(READ "${DATA_DIR}/SaveData.json" actual)
file(READ "${EXPECT_SAVE}" expected)
set(differences "")
foreach(array getItems usedItems gimmick)
  string(JSON expectedLength ERROR_VARIABLE error LENGTH "${expected}" ${array})
  if(error)
    message(FATAL_ERROR "${EXPECT_SAVE}: ${error}")
  endif()
  string(JSON actualLength ERROR_VARIABLE error LENGTH "${actual}" ${array})
  if(error)
    message(FATAL_ERROR "the save file: ${error}\n${actual}")
  endif()
  if(NOT actualLength EQUAL expectedLength)
    string(APPEND differences "\n  ${array} has ${actualLength} flags, expected ${expectedLength}")
    continue()
  endif()
  math(EXPR last "${expectedLength} - 1")
  foreach(i RANGE ${last})
    string(JSON want GET "${expected}" ${array} ${i})
    string(JSON got GET "${actual}" ${array} ${i})
    if(NOT want STREQUAL got)
      # CMake reads JSON booleans as ON / OFF
      string(REPLACE "ON" "true" got "${got}")
      string(REPLACE "OFF" "false" got "${got}")
      string(REPLACE "ON" "true" want "${want}")
      string(REPLACE "OFF" "false" want "${want}")
      string(APPEND differences "\n  ${array}[${i}] is ${got}, expected ${want}")
    endif()
  endforeach()
endforeach()
if(differences)
  message(FATAL_ERROR "the save file differs from ${EXPECT_SAVE}:${differences}")
endif()
