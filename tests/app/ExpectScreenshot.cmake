# Runs the driver on a fresh data folder with a script that saves the frame, then checks the
# file is a PNG of the expected size (the PNG header holds it at bytes 16 to 23).
file(REMOVE_RECURSE "${DATA_DIR}")
file(MAKE_DIRECTORY "${DATA_DIR}")
set(shot "${DATA_DIR}/shot.png")
file(WRITE "${DATA_DIR}/shot.script" "frames 2\nscreenshot ${shot}\n")
execute_process(COMMAND ${DRIVER} ${ARGS} --data-dir "${DATA_DIR}" --script "${DATA_DIR}/shot.script"
                RESULT_VARIABLE status)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "the driver exited with ${status}")
endif()
if(NOT EXISTS "${shot}")
  message(FATAL_ERROR "no screenshot was written")
endif()
file(READ "${shot}" signature LIMIT 8 HEX)
file(READ "${shot}" size OFFSET 16 LIMIT 8 HEX)
if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT size STREQUAL "${EXPECT_SIZE_HEX}")
  message(FATAL_ERROR "not a PNG of the expected size: signature ${signature}, size ${size}")
endif()
